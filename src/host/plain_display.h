#pragma once
// The display when standard output is not a terminal: nothing while the
// program runs, and at its end the final screen as plain UTF-8 text, one line
// per row with trailing blanks removed.
#include <signal.h>

#include <cstdio>
#include <string>

#include "console/display.h"
#include "console/text_screen.h"

namespace baudstat {

// The output of a display whose final screen is printed nowhere.
inline constexpr int kNoScreenOutput = -1;

class PlainDisplay : public Display {
 public:
  // While it lives, a reader that has gone away (`baudstat ALL | head -n 1`)
  // makes writes fail instead of ending the run by SIGPIPE: the report is
  // written by then, and the exit status must still say how the run went.
  PlainDisplay(const TextScreen& screen, int fileDescriptor);
  ~PlainDisplay() override;
  PlainDisplay(const PlainDisplay&) = delete;
  PlainDisplay& operator=(const PlainDisplay&) = delete;
  void Restore() override;
  // Why the final screen could not be printed (an errno value), 0 when it
  // was. A reader that went away (EPIPE) stopped reading by choice, and an
  // output closed before we started (EBADF) was never meant to be read:
  // neither is a failure.
  int WriteFailure() const { return writeFailure_; }

 private:
  const TextScreen& screen_;
  int fd_;
  bool printed_ = false;
  int writeFailure_ = 0;
  struct sigaction previousPipe_ {};
};

// The screen as plain UTF-8 lines; trailing blank rows are left out.
std::string PlainScreenText(const TextScreen& screen);

}  // namespace baudstat
