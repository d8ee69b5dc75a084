#pragma once
// The keyboard as the PC BIOS gave it: each key a character and a scan code.
#include <cstdint>
#include <cstddef>
#include <deque>

namespace baudstat {

struct Key {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

// Scan codes the program gives meaning to, and the usual ones of the keys
// that have no character.
namespace scan {
inline constexpr uint8_t kEscape = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kF1 = 59;
}  // namespace scan

inline constexpr Key kEnterKey{13, scan::kEnter};
inline constexpr Key kEscapeKey{27, scan::kEscape};
inline constexpr Key kBackspaceKey{8, scan::kBackspace};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for a key and takes it. Where input has ended, the key is Esc.
  virtual Key ReadKey() = 0;
  // Whether a key can be taken without waiting.
  virtual bool KeyWaiting() = 0;
};


}  // namespace baudstat
