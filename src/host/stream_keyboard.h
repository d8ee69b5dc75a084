#pragma once
// Keys from a byte stream (standard input that is not a terminal): CR or LF
// is Enter, end of input is Esc, Backspace and DEL are Backspace.
#include "console/keyboard.h"

namespace baudstat {

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(int fileDescriptor) : fd_(fileDescriptor) {}
  Key ReadKey() override;
  // Input from a pipe or file is for the prompt only: a pause never takes it.
  bool KeyWaiting() override { return false; }

 private:
  int fd_;
  bool ended_ = false;
};

}  // namespace baudstat
