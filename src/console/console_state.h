#pragma once
// The toolkit's shared variables, under their own names. Callers set the
// inputs before every call and read the outputs afterwards.
#include <cstdint>
#include <string>

namespace baudstat {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct ConsoleState {
  // Screen frame, colours and status messages.
  int16_t ForeColour = 0;
  int16_t BackColour = 0;
  int16_t ScreenRows = 0;
  int16_t VideoFlags = 0;
  std::string StatusText;
  std::string FrameTitle1;
  std::string FrameTitle2;
  std::string FrameTitle3;
  int16_t DividerRow = 0;
  int16_t BandFirstRow = 0;
  int16_t BandLastRow = 0;
  // Line input field.
  int16_t InputRow = 0;
  int16_t InputColumn = 0;
  int16_t InputMaxLength = 0;
  int16_t DigitsOnly = kFalse;
  // The shared work text: the command line, the field's result.
  std::string WorkText;
  // Pauses and tones.
  int16_t PauseSeconds = 0;
  int16_t ToneFrequency = 0;
};

// What the failure handler works with.
struct FailureState {
  int16_t ErrorNumber = 0;
  std::string ErrorText;
  bool trapOn = false;
  bool failurePending = false;
  // One line for standard error after a failed run (status 1 to 3).
  std::string diagnostic;
};

}  // namespace baudstat
