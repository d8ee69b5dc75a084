#pragma once
// What the console keeps between calls: the screen's size and kind as the
// video state last gave them, and what the failure handler works with.
#include <string>

#include "core/runtime_failure.h"

namespace baudstat {

struct ConsoleState {
  int ScreenRows = 0;
  int VideoFlags = 0;
};

// What the failure handler works with. Each failure comes to it as a
// parameter; `handled` only records the one it last showed, and the ECode it
// ended on, for whoever started the run to read.
struct FailureState {
  Failure handled;
  bool trapOn = false;
  bool failurePending = false;
  // One line for standard error after a failed run (status 1 to 3).
  std::string diagnostic;
};

}  // namespace baudstat
