#pragma once
// What the console keeps between calls: the screen's size and kind as the
// video state last gave them, and what the failure handler works with.
#include <cstdint>
#include <string>

namespace baudstat {

struct ConsoleState {
  int16_t ScreenRows = 0;
  int16_t VideoFlags = 0;
};

// What the failure handler works with. A step that can fail with a message
// of its own prepares it in ErrorText; a file service's ECode is left here
// for the handler to show.
struct FailureState {
  int16_t ErrorNumber = 0;
  std::string ErrorText;
  int16_t ECode = 0;
  bool trapOn = false;
  bool failurePending = false;
  // One line for standard error after a failed run (status 1 to 3).
  std::string diagnostic;
};

}  // namespace baudstat
