// The common end of every run: files closed, the screen given back with the
// frame left in view, and the run's status handed to the outermost caller.
#include "console/console.h"
#include "core/runtime_failure.h"

namespace baudstat {

void Console::ProgramExit(int exitStatus) {
  failure.trapOn = false;
  try {
    platform.textFiles.CloseAll();
  } catch (const RuntimeFailure& caught) {
    // The trap is off: the failure is not shown, but the run must not look
    // like a success.
    exitStatus = exit_status::kFatalFailure;
    if (!failure.diagnostic.empty()) failure.diagnostic += " - ";
    failure.diagnostic += "failure " + std::to_string(caught.number) + " (" +
                          FailureDescription(caught.number) + ") while closing files";
  }
  RestoreScreen();
  throw EndOfRun{exitStatus};
}

void Console::EmergencyEnd() {
  failure.trapOn = false;
  try {
    platform.textFiles.CloseAll();
  } catch (const RuntimeFailure&) {
    // Nothing more can be done about it; every file is closed regardless.
  }
  RestoreScreen();
  throw EndOfRun{exit_status::kFatalFailure};
}

void Console::RestoreScreen() {
  int16_t scratch = 0;
  keyVideo.VideoState(scratch, scratch, state.ScreenRows, scratch, state.VideoFlags);
  if (state.ScreenRows < 2) state.ScreenRows = 24;
  TextScreen& screen = platform.screen;
  screen.ResetScrollArea();
  screen.Locate(state.ScreenRows, 79);
  // Light grey on black, bypassing the display mapping.
  screen.SetColours(7, 0);
  screen.NewLine();
  platform.display.Restore();
}

}  // namespace baudstat
