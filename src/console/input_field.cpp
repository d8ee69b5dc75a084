// The line input field: fill dots for the free places, echo of each
// accepted key, take-back, a beep when full, and an end on Enter or Esc.
#include <algorithm>
#include <string>

#include "console/console.h"

namespace baudstat {

namespace {
// The fill character marks each place still free; take-back writes it again over the character
// removed.
constexpr char kFillCharacter = static_cast<char>(249);
constexpr int kFullFieldTone = 440;

enum class KeyAction { kTakeBack, kIgnore, kEnd, kCancel, kAccept };

KeyAction ActionFor(uint8_t character, uint8_t scanCode, bool digitsOnly) {
  if (scanCode == scan::kLeft || scanCode == scan::kDelete || character == 8) return KeyAction::kTakeBack;
  if (character == 0) return KeyAction::kIgnore;
  if (character == 13) return KeyAction::kEnd;
  if (character == 27) return KeyAction::kCancel;
  if (character == ' ') return KeyAction::kAccept;
  if (digitsOnly) return (character >= '0' && character <= '9') ? KeyAction::kAccept : KeyAction::kIgnore;
  return KeyAction::kAccept;
}
}  // namespace

std::string Console::InputField(const FieldLayout& field) {
  std::string text;
  int inputLength = 0;
  const int maxLength = std::max(field.InputMaxLength, 0);

  const auto start = [&] {
    text.clear();
    inputLength = 0;
    Locate(field.InputRow, field.InputColumn);
    Write(std::string(static_cast<size_t>(maxLength), kFillCharacter));
    Locate(field.InputRow, field.InputColumn);
  };

  start();
  for (;;) {
    platform.display.Flush();
    const Key key = keyVideo.KeyRead();
    const uint8_t character = key.character;
    const KeyAction action = ActionFor(character, key.scanCode, field.DigitsOnly);
    if (action == KeyAction::kIgnore) continue;
    if (action == KeyAction::kEnd) break;
    if (action == KeyAction::kCancel) {
      text.clear();
      break;
    }
    if (action == KeyAction::kAccept) {
      if (inputLength == field.InputMaxLength) {
        Tone(kFullFieldTone);
        continue;
      }
      ++inputLength;
      Write(std::string(1, static_cast<char>(character)));
      text.push_back(static_cast<char>(character));
      continue;
    }
    // Take back the last character.
    --inputLength;
    if (inputLength < 1) {
      start();
      continue;
    }
    text.resize(static_cast<size_t>(inputLength));
    Locate(field.InputRow, field.InputColumn + inputLength);
    Write(std::string(1, kFillCharacter));
    Locate(field.InputRow, field.InputColumn + inputLength);
  }
  return text;
}

}  // namespace baudstat
