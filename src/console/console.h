#pragma once
// The console toolkit: the framed screen, colours and centred messages, the
// line input field, pauses and tones, the failure handler and the common end
// of every run. The routines take no arguments; they work on the variables
// of `state` and `failure`, as their callers set them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "core/number_text.h"
#include "console/end_of_run.h"
#include "files/file_service_state.h"
#include "console/key_video_services.h"
#include "console/platform.h"

namespace baudstat {

inline constexpr int kToneTicks = 2;

class Console {
 public:
  Console(Platform& platform, FileServiceState& fileServiceState);

  // Screen frame, colours and status messages.
  void SetColours();
  void ClearBand();
  void ShowStatus();
  void DrawFrame();

  // Line input field.
  void InputField();

  // Pauses and tones.
  void Pause();
  void Tone();

  // The failure handler and the end of the run; none of them returns.
  [[noreturn]] void FatalError(int failureNumber);
  [[noreturn]] void FileServiceFailure();
  [[noreturn]] void ProgramExit(int exitStatus);

  // Runs `body` under the failure trap: a RuntimeFailure anywhere in it
  // enters FatalError with its number. Returns the exit status of the run.
  int RunTrapped(const std::function<void()>& body);

  // Text output at the cursor, as the callers write their own lines.
  void Locate(int row, int column);
  void LocateRow(int row);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  // Colours F on B: set ForeColour and BackColour and call SetColours.
  void Colours(int16_t foreground, int16_t background);

  ConsoleState state;
  FailureState failure;
  Platform& platform;
  FileServiceState& fileServiceState;
  KeyVideoServices keyVideo;

 private:
  void FatalErrorSteps(int failureNumber);
  void DeviceMessage();
  void RestoreScreen();
  [[noreturn]] void EmergencyEnd();
};

}  // namespace baudstat
