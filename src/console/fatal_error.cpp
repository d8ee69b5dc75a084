// The one place where every failed run ends: the failure shown in rows 20
// to 23 by its group, a wait to read it, and the common exit.
#include <new>
#include <string>

#include "console/console.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
struct DeviceMessageText {
  int failureNumber;
  const char* text;
};

constexpr DeviceMessageText kDeviceMessages[] = {
    {70, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},
    {71, "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"},
    {72, "FAULTY FLOPPY DISK - PLEASE USE ANOTHER"},
};

std::string DeviceMessageFor(int failureNumber) {
  for (const auto& message : kDeviceMessages) {
    if (message.failureNumber == failureNumber) return message.text;
  }
  return {};
}

std::string FailureDiagnostic(int failureNumber, const std::string& errorText) {
  std::string line = errorText;
  if (failureNumber != 0) {
    if (!line.empty()) line += " - ";
    line += "failure " + std::to_string(failureNumber) + " (" + FailureDescription(failureNumber) + ")";
  }
  return line;
}
}  // namespace

int Console::RunTrapped(const std::function<void()>& body) {
  try {
    try {
      failure.trapOn = true;
      body();
      ProgramExit(exit_status::kDone);
    } catch (const RuntimeFailure& caught) {
      if (!failure.trapOn) EmergencyEnd();
      FatalError(caught.number);
    } catch (const std::bad_alloc&) {
      if (!failure.trapOn) EmergencyEnd();
      FatalError(failure::kOutOfMemory);
    }
  } catch (const EndOfRun& end) {
    return end.status;
  }
}

void Console::FatalError(int failureNumber) {
  platform.textFiles.AbandonOutputs();  // a failed run leaves the old report as it was
  int current = failureNumber;
  for (;;) {
    try {
      FatalErrorSteps(current);
    } catch (const RuntimeFailure& again) {
      current = again.number;
    } catch (const std::bad_alloc&) {
      current = failure::kOutOfMemory;
    }
    // A failure while another is still pending, or after the trap is off,
    // is not handled again: the run still ends, with the screen given back.
    if (failure.failurePending || !failure.trapOn) {
      failure.diagnostic += " (then failure " + std::to_string(current) + " in the failure handler)";
      EmergencyEnd();
    }
  }
}

void Console::FatalErrorSteps(int failureNumber) {
  failure.failurePending = failureNumber != 0;
  failure.diagnostic = FailureDiagnostic(failureNumber, failure.ErrorText);
  state.BandFirstRow = 20;
  state.BandLastRow = 23;
  ClearBand();
  LocateRow(20);
  state.ToneFrequency = 660;
  Tone();
  state.ToneFrequency = 550;
  Tone();
  failure.ErrorNumber = static_cast<int16_t>(failureNumber);
  if (!failure.ErrorText.empty()) {
    state.StatusText = failure.ErrorText;
    ShowStatus();
    state.StatusText.clear();
  }
  if (failure.ErrorNumber > 69) {
    failure.failurePending = false;
    DeviceMessage();
  }
  platform.textFiles.CloseAll();
  if (failure.ErrorNumber != 0) {
    LocateRow(21);
    state.StatusText = " ++ TRACEBACK:" + NumberText(failure.ErrorNumber);
    ShowStatus();
    failure.failurePending = false;
  }
  if (fileServiceState.ECode != 0) FileServiceFailure();
  // A direct entry without a text still ends as a failed run that a script
  // must be able to read about.
  if (failure.diagnostic.empty()) failure.diagnostic = "fatal failure without a description";
  state.BandFirstRow = 22;
  state.BandLastRow = 23;
  ClearBand();
  LocateRow(22);
  state.StatusText = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
  ShowStatus();
  LocateRow(23);
  state.StatusText = " Program will terminate in 5 seconds - or strike any key ";
  ShowStatus();
  state.PauseSeconds = 5;
  Pause();
  ProgramExit(exit_status::kFatalFailure);
}

void Console::DeviceMessage() {
  state.StatusText = DeviceMessageFor(failure.ErrorNumber);
  state.BandFirstRow = 22;
  state.BandLastRow = 23;
  ClearBand();
  LocateRow(22);
  ShowStatus();
  if (failure.ErrorNumber > 72) ProgramExit(exit_status::kFatalFailure);
  // Light grey on black, bypassing the display mapping.
  platform.screen.SetColours(7, 0);
  platform.textFiles.CloseAll();
  LocateRow(23);
  state.StatusText = "Program will terminate in 15 seconds - or strike any key";
  ShowStatus();
  state.PauseSeconds = 15;
  Pause();
  ProgramExit(exit_status::kFatalFailure);
}

void Console::FileServiceFailure() {
  platform.textFiles.AbandonOutputs();  // a failed run leaves the old report as it was
  state.BandFirstRow = 21;
  state.BandLastRow = 23;
  ClearBand();
  LocateRow(22);
  state.StatusText = "ECode error:" + NumberText(fileServiceState.ECode) + ", Element:" + NumberText(0);
  ShowStatus();
  if (!failure.diagnostic.empty()) failure.diagnostic += " - ";
  failure.diagnostic += state.StatusText;
  ProgramExit(exit_status::kFatalFailure);
}

}  // namespace baudstat
