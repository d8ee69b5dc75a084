#pragma once
#include <cstddef>
#include <deque>

#include "console/keyboard.h"

namespace baudstat {

// Scripted keys for tests: once the script is used up every read is Esc.
class MemoryKeyboard : public Keyboard {
 public:
  void Type(Key key) { keys_.push_back(key); }
  void TypeText(const char* text);
  Key ReadKey() override;
  bool KeyWaiting() override { return !keys_.empty(); }
  size_t KeysLeft() const { return keys_.size(); }
  int ReadsPastEnd() const { return readsPastEnd_; }

 private:
  std::deque<Key> keys_;
  int readsPastEnd_ = 0;
};

}  // namespace baudstat
