// The line input field: fill dots for the free places, echo of each
// accepted key, take-back, a beep when full, and an end on Enter or Esc.
#include <string>

#include "console/console.h"

namespace baudstat {

namespace {
constexpr char kFillCharacter = static_cast<char>(249);

enum class KeyAction { kTakeBack, kIgnore, kEnd, kCancel, kAccept };

KeyAction ActionFor(uint8_t character, int16_t scanCode, bool digitsOnly) {
  if (scanCode == scan::kLeft || scanCode == scan::kDelete || character == 8) return KeyAction::kTakeBack;
  if (character == 0) return KeyAction::kIgnore;
  if (character == 13) return KeyAction::kEnd;
  if (character == 27) return KeyAction::kCancel;
  if (character == ' ') return KeyAction::kAccept;
  if (digitsOnly) return (character >= '0' && character <= '9') ? KeyAction::kAccept : KeyAction::kIgnore;
  return KeyAction::kAccept;
}
}  // namespace

void Console::InputField() {
  std::string KeyText;
  int16_t KeyScan = 0;
  int16_t InputLength = 0;
  const bool digitsOnly = state.DigitsOnly == kTrue;

  const auto start = [&] {
    state.WorkText.clear();
    KeyText = " ";
    InputLength = 0;
    Locate(state.InputRow, state.InputColumn);
    Write(std::string(static_cast<size_t>(std::max<int16_t>(state.InputMaxLength, 0)), kFillCharacter));
    Locate(state.InputRow, state.InputColumn);
  };

  start();
  for (;;) {
    platform.display.Flush();
    keyVideo.KeyRead(KeyText, KeyScan);
    const auto character = static_cast<uint8_t>(KeyText[0]);
    const KeyAction action = ActionFor(character, KeyScan, digitsOnly);
    if (action == KeyAction::kIgnore) continue;
    if (action == KeyAction::kEnd) break;
    if (action == KeyAction::kCancel) {
      state.WorkText.clear();
      break;
    }
    if (action == KeyAction::kAccept) {
      if (InputLength == state.InputMaxLength) {
        state.ToneFrequency = 440;
        Tone();
        continue;
      }
      ++InputLength;
      Write(std::string(1, static_cast<char>(character)));
      state.WorkText.push_back(static_cast<char>(character));
      continue;
    }
    // Take back the last character.
    --InputLength;
    if (InputLength < 1) {
      start();
      continue;
    }
    state.WorkText.resize(static_cast<size_t>(InputLength));
    Locate(state.InputRow, state.InputColumn + InputLength);
    Write(std::string(1, kFillCharacter));
    Locate(state.InputRow, state.InputColumn + InputLength);
  }
  state.DigitsOnly = kFalse;
}

}  // namespace baudstat
