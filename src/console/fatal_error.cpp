// The one place where every failed run ends: the failure shown in rows 20
// to 23 by its group, a wait to read it, and the common exit.
#include <new>
#include <string>

#include "console/console.h"
#include "console/diagnostic.h"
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
  std::string line;
  AddToDiagnostic(line, errorText);
  if (failureNumber != 0) AddToDiagnostic(line, FailurePart(failureNumber));
  return line;
}

// The falling pair of tones that opens every failure.
constexpr int kFirstFailureTone = 660;
constexpr int kSecondFailureTone = 550;
constexpr int kFirstDeviceFailure = 70;
constexpr int kLastDeviceMessage = 72;
constexpr int kWriteDownSeconds = 5;
constexpr int kDeviceSeconds = 15;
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
      AddToDiagnostic(failure.diagnostic, "then failure " + std::to_string(current) + " in the failure handler",
                      DiagnosticJoint::kRemark);
      EmergencyEnd();
    }
  }
}

void Console::FatalErrorSteps(int failureNumber) {
  using namespace layout;
  failure.failurePending = failureNumber != 0;
  failure.diagnostic = FailureDiagnostic(failureNumber, failure.ErrorText);
  ClearBand(kFailureFirstRow, kFailureLastRow);
  LocateRow(kFailureFirstRow);
  Tone(kFirstFailureTone);
  Tone(kSecondFailureTone);
  failure.ErrorNumber = static_cast<int16_t>(failureNumber);
  if (!failure.ErrorText.empty()) ShowStatus(failure.ErrorText);
  if (failure.ErrorNumber >= kFirstDeviceFailure) {
    failure.failurePending = false;
    DeviceMessage(failure.ErrorNumber);
  }
  platform.textFiles.CloseAll();
  if (failure.ErrorNumber != 0) {
    LocateRow(kTracebackRow);
    ShowStatus(" ++ TRACEBACK:" + NumberText(failure.ErrorNumber));
    failure.failurePending = false;
  }
  if (failure.ECode != 0) FileServiceFailure(failure.ECode);
  // A direct entry without a text still ends as a failed run that a script
  // must be able to read about.
  if (failure.diagnostic.empty()) AddToDiagnostic(failure.diagnostic, "fatal failure without a description");
  ClearBand(kFailureMessageRow, kFailureLastRow);
  LocateRow(kFailureMessageRow);
  ShowStatus(">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  LocateRow(kFailureLastRow);
  ShowStatus(" Program will terminate in 5 seconds - or strike any key ");
  Pause(kWriteDownSeconds);
  ProgramExit(exit_status::kFatalFailure);
}

void Console::DeviceMessage(int failureNumber) {
  using namespace layout;
  ClearBand(kFailureMessageRow, kFailureLastRow);
  LocateRow(kFailureMessageRow);
  ShowStatus(DeviceMessageFor(failureNumber));
  if (failureNumber > kLastDeviceMessage) ProgramExit(exit_status::kFatalFailure);
  // Light grey on black, bypassing the display mapping.
  platform.screen.SetColours(kNormal, kBlack);
  platform.textFiles.CloseAll();
  LocateRow(kFailureLastRow);
  ShowStatus("Program will terminate in 15 seconds - or strike any key");
  Pause(kDeviceSeconds);
  ProgramExit(exit_status::kFatalFailure);
}

void Console::FileServiceFailure(int16_t eCode) {
  platform.textFiles.AbandonOutputs();  // a failed run leaves the old report as it was
  using namespace layout;
  ClearBand(kTracebackRow, kFailureLastRow);
  LocateRow(kFailureMessageRow);
  const std::string text = "ECode error:" + NumberText(eCode) + ", Element:" + NumberText(0);
  ShowStatus(text);
  AddToDiagnostic(failure.diagnostic, text);
  ProgramExit(exit_status::kFatalFailure);
}

}  // namespace baudstat
