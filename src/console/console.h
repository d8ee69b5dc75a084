#pragma once
// The console toolkit: the framed screen, colours and centred messages, the
// line input field, pauses and tones, the failure handler and the common end
// of every run. The routines take their inputs as arguments and return
// their results.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "console/end_of_run.h"
#include "console/key_video_services.h"
#include "console/platform.h"
#include "console/screen_layout.h"
#include "core/number_text.h"

namespace baudstat {

inline constexpr int kToneTicks = 2;

// The frame's title rows, top to bottom; an empty title leaves its row out.
using FrameTitles = std::array<std::string_view, layout::kTitleCount>;

// Where the line input field stands and what it takes.
struct FieldLayout {
  int InputRow = 0;
  int InputColumn = 0;
  int InputMaxLength = 0;
  bool DigitsOnly = false;
};

// The colours a request was shown in.
struct ColoursUsed {
  int foreground = 0;
  int background = 0;
};

class Console {
 public:
  explicit Console(Platform& platform);

  // Screen frame, colours and status messages.
  // Colours F on B: selects the colours the display shows for them.
  ColoursUsed Colours(int foreground, int background);
  // Blanks the inside of the frame from row `first` to row `last` (at most
  // the screen's last row).
  void ClearBand(int first, int last);
  // Writes `text`, cut to 76 characters, centred on the cursor's row.
  void ShowStatus(std::string_view text);
  // Draws the frame with its titles; gives the row of the divider below the
  // last title, 0 when there is none.
  int DrawFrame(const FrameTitles& titles);

  // Line input field: gives the text typed, empty after Escape.
  std::string InputField(const FieldLayout& field);

  // Pauses and tones.
  void Pause(int seconds);
  void Tone(int frequency);

  // The failure handler and the end of the run; none of them returns.
  [[noreturn]] void FatalError(const Failure& failure);
  [[noreturn]] void FileServiceFailure(int eCode);
  [[noreturn]] void ProgramExit(int exitStatus);

  // Runs `body` under the failure trap: a RuntimeFailure anywhere in it
  // enters FatalError with what it carries. Returns the exit status of the run.
  int RunTrapped(const std::function<void()>& body);

  // Text output at the cursor, as the callers write their own lines.
  void Locate(int row, int column);
  void LocateRow(int row);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);

  ConsoleState state;
  FailureState failure;
  Platform& platform;
  KeyVideoServices keyVideo;

 private:
  void ReadVideoState();
  void FatalErrorSteps(const Failure& shown);
  void DeviceMessage(int failureNumber);
  void RestoreScreen();
  [[noreturn]] void EmergencyEnd();
};

}  // namespace baudstat
