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
      FatalError(caught.Carried());
    } catch (const std::bad_alloc&) {
      if (!failure.trapOn) EmergencyEnd();
      FatalError(Failure{failure::kOutOfMemory, 0, {}});
    }
  } catch (const EndOfRun& end) {
    return end.status;
  }
}

void Console::FatalError(const Failure& entered) {
  platform.textFiles.AbandonOutputs();  // a failed run leaves the old report as it was
  // A failure inside the handler is shown by its own number, with the
  // message and the ECode of the failure it interrupted.
  Failure current = entered;
  for (;;) {
    try {
      FatalErrorSteps(current);
    } catch (const RuntimeFailure& again) {
      current.number = again.number;
    } catch (const std::bad_alloc&) {
      current.number = failure::kOutOfMemory;
    }
    // A failure while another is still pending, or after the trap is off,
    // is not handled again: the run still ends, with the screen given back.
    if (failure.failurePending || !failure.trapOn) {
      AddToDiagnostic(failure.diagnostic, "then failure " + std::to_string(current.number) + " in the failure handler",
                      DiagnosticJoint::kRemark);
      EmergencyEnd();
    }
  }
}

void Console::FatalErrorSteps(const Failure& shown) {
  using namespace layout;
  failure.failurePending = shown.number != 0;
  failure.diagnostic = FailureDiagnostic(shown.number, shown.text);
  ClearBand(kFailureFirstRow, kFailureLastRow);
  LocateRow(kFailureFirstRow);
  Tone(kFirstFailureTone);
  Tone(kSecondFailureTone);
  failure.handled = shown;
  if (!shown.text.empty()) ShowStatus(shown.text);
  if (shown.number >= kFirstDeviceFailure) {
    failure.failurePending = false;
    DeviceMessage(shown.number);
  }
  platform.textFiles.CloseAll();
  if (shown.number != 0) {
    LocateRow(kTracebackRow);
    ShowStatus(" ++ TRACEBACK:" + NumberText(shown.number));
    failure.failurePending = false;
  }
  if (shown.eCode != 0) FileServiceFailure(shown.eCode);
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

void Console::FileServiceFailure(int eCode) {
  platform.textFiles.AbandonOutputs();  // a failed run leaves the old report as it was
  failure.handled.eCode = eCode;
  using namespace layout;
  ClearBand(kTracebackRow, kFailureLastRow);
  LocateRow(kFailureMessageRow);
  const std::string text = "ECode error:" + NumberText(eCode) + ", Element:" + NumberText(0);
  ShowStatus(text);
  AddToDiagnostic(failure.diagnostic, text);
  ProgramExit(exit_status::kFatalFailure);
}

}  // namespace baudstat
