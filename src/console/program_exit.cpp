// The common end of every run: files closed, the screen given back with the
// frame left in view, and the run's status handed to the outermost caller.
#include "console/console.h"
#include "console/diagnostic.h"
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
    AddToDiagnostic(failure.diagnostic, FailurePart(caught.number) + " while closing files");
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
  ReadVideoState();
  if (state.ScreenRows < 2) state.ScreenRows = layout::kFallbackRows;
  TextScreen& screen = platform.screen;
  screen.ResetScrollArea();
  screen.Locate(state.ScreenRows, layout::kFrameRightColumn);
  // Light grey on black, bypassing the display mapping.
  screen.SetColours(layout::kNormal, layout::kBlack);
  screen.NewLine();
  platform.display.Restore();
}

}  // namespace baudstat
