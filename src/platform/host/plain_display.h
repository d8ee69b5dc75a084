#pragma once
// The display when standard output is not a terminal: nothing while the
// program runs, and at its end the final screen as plain UTF-8 text, one line
// per row with trailing blanks removed.
#include <cstdio>

#include "platform/display.h"
#include "platform/text_screen.h"

namespace baudstat {

class PlainDisplay : public Display {
 public:
  PlainDisplay(const TextScreen& screen, int fileDescriptor) : screen_(screen), fd_(fileDescriptor) {}
  void Restore() override;

 private:
  const TextScreen& screen_;
  int fd_;
  bool printed_ = false;
};

// The screen as plain UTF-8 lines; trailing blank rows are left out.
std::string PlainScreenText(const TextScreen& screen);

}  // namespace baudstat
