#include "host/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "core/cp437.h"
#include "host/terminal_signals.h"

namespace baudstat {

namespace {
constexpr uint8_t kEsc = 0x1B;
constexpr Key kNoKey{0, 0};  // a key the program has no use for

// Scan codes of the printable characters on a US PC keyboard; a shifted
// character has the scan code of its key.
constexpr std::array<uint8_t, 128> MakeScanCodes() {
  std::array<uint8_t, 128> scan{};
  const auto put = [&scan](const char* characters, uint8_t first) {
    for (uint8_t code = first; *characters != '\0'; ++characters, ++code) {
      scan[static_cast<size_t>(*characters)] = code;
    }
  };
  put("1234567890-=", 2);
  put("!@#$%^&*()_+", 2);
  put("qwertyuiop[]", 16);
  put("QWERTYUIOP{}", 16);
  put("asdfghjkl;'`", 30);
  put("ASDFGHJKL:\"~", 30);
  put("\\zxcvbnm,./", 43);
  put("|ZXCVBNM<>?", 43);
  scan[' '] = 57;
  return scan;
}
constexpr std::array<uint8_t, 128> kScanCodes = MakeScanCodes();

uint8_t ScanOf(uint8_t character) { return character < 128 ? kScanCodes[character] : 0; }

// Alt with a key gives no character on the PC, only a scan code; the row
// of digits has scan codes of its own.
Key AltKey(uint8_t character) {
  if (character >= '1' && character <= '9') return Key{0, static_cast<uint8_t>(120 + (character - '1'))};
  if (character == '0') return Key{0, 129};
  if (character == '-') return Key{0, 130};
  if (character == '=') return Key{0, 131};
  return Key{0, ScanOf(character)};
}

Key FunctionKey(int number) {
  if (number >= 1 && number <= 10) return Key{0, static_cast<uint8_t>(scan::kF1 + number - 1)};
  if (number == 11) return Key{0, 133};
  if (number == 12) return Key{0, 134};
  return kNoKey;
}

// The key of a final letter, as both CSI and SS3 sequences end.
Key LetterKey(char final) {
  switch (final) {
    case 'A': return Key{0, scan::kUp};
    case 'B': return Key{0, scan::kDown};
    case 'C': return Key{0, scan::kRight};
    case 'D': return Key{0, scan::kLeft};
    case 'E': return Key{0, 76};  // keypad 5
    case 'H': return Key{0, scan::kHome};
    case 'F': return Key{0, scan::kEnd};
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    case 'Z': return Key{0, 15};  // Shift-Tab
    default: return kNoKey;
  }
}

// ESC [ n ~ : the editing and function keys of the VT220 keyboard.
Key TildeKey(int number) {
  switch (number) {
    case 1: case 7: return Key{0, scan::kHome};
    case 2: return Key{0, scan::kInsert};
    case 3: return Key{0, scan::kDelete};
    case 4: case 8: return Key{0, scan::kEnd};
    case 5: return Key{0, scan::kPageUp};
    case 6: return Key{0, scan::kPageDown};
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(number - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(number - 11);
    case 23: return FunctionKey(11);
    case 24: return FunctionKey(12);
    default: return kNoKey;
  }
}

// The PC's own scan codes for an editing or function key held with Shift,
// Ctrl or Alt; 0 where the PC has none. With Shift the editing keys keep
// their code.
struct ModifiedScanCodes {
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr ModifiedScanCodes kModifiedScanCodes[] = {
    {scan::kHome, scan::kHome, 119, 151},         {scan::kUp, scan::kUp, 141, 152},
    {scan::kPageUp, scan::kPageUp, 132, 153},     {scan::kLeft, scan::kLeft, 115, 155},
    {76, 76, 143, 0},                             {scan::kRight, scan::kRight, 116, 157},
    {scan::kEnd, scan::kEnd, 117, 159},           {scan::kDown, scan::kDown, 145, 160},
    {scan::kPageDown, scan::kPageDown, 118, 161}, {scan::kInsert, scan::kInsert, 146, 162},
    {scan::kDelete, scan::kDelete, 147, 163},     {59, 84, 94, 104},
    {60, 85, 95, 105},                            {61, 86, 96, 106},
    {62, 87, 97, 107},                            {63, 88, 98, 108},
    {64, 89, 99, 109},                            {65, 90, 100, 110},
    {66, 91, 101, 111},                           {67, 92, 102, 112},
    {68, 93, 103, 113},                           {133, 135, 137, 139},
    {134, 136, 138, 140},
};

// The key with the modifiers of an xterm-style parameter (1 + a sum of 1
// Shift, 2 Alt, 4 Ctrl, 8 Meta). Ctrl with Alt, or a key the table does not
// hold, has no PC code: the program ignores it.
Key WithModifiers(Key key, int modifiers) {
  if (modifiers <= 1 || key.scanCode == 0 || key.character != 0) return key;
  const int held = modifiers - 1;
  const bool shift = (held & 1) != 0;
  const bool alt = (held & (2 | 8)) != 0;
  const bool ctrl = (held & 4) != 0;
  for (const ModifiedScanCodes& codes : kModifiedScanCodes) {
    if (codes.plain != key.scanCode) continue;
    const uint8_t code = ctrl && alt ? 0 : ctrl ? codes.ctrl : alt ? codes.alt : shift ? codes.shift : codes.plain;
    return code == 0 ? kNoKey : Key{0, code};
  }
  return kNoKey;
}

bool IsParameterByte(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// A CSI or SS3 sequence from `start` (just after ESC [ or ESC O). Its first
// number names a VT220 key (ESC [ 3 ~), its second the modifiers held
// (ESC [ 1 ; 5 D is Ctrl-Left).
std::optional<DecodedKey> DecodeSequence(std::string_view input, size_t start, bool tilde, bool moreMayFollow) {
  int numbers[2] = {0, 0};
  size_t parameter = 0;
  for (size_t index = start; index < input.size(); ++index) {
    const auto byte = static_cast<uint8_t>(input[index]);
    if (IsFinalByte(byte)) {
      const Key key = (byte == '~' && tilde) ? TildeKey(numbers[0])
                      : (byte == 'M' && !tilde) ? kEnterKey  // keypad Enter
                                                : LetterKey(static_cast<char>(byte));
      return DecodedKey{WithModifiers(key, numbers[1]), index + 1};
    }
    if (!IsParameterByte(byte)) return DecodedKey{kNoKey, index};  // broken off: drop what came
    if (byte >= '0' && byte <= '9') {
      if (parameter < 2 && numbers[parameter] < 1000) numbers[parameter] = numbers[parameter] * 10 + (byte - '0');
    } else if (byte == ';') {
      ++parameter;
    } else {
      parameter = 2;  // a private marker or a third parameter: nothing more is read
    }
  }
  if (moreMayFollow) return std::nullopt;
  return DecodedKey{kNoKey, input.size()};
}

std::optional<DecodedKey> DecodeEscape(std::string_view input, bool moreMayFollow) {
  if (input.size() < 2) {
    if (moreMayFollow) return std::nullopt;
    return DecodedKey{kEscapeKey, 1};
  }
  const auto second = static_cast<uint8_t>(input[1]);
  if (second == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (input.size() >= 3 && input[2] == '[') {
      if (input.size() < 4) {
        if (moreMayFollow) return std::nullopt;
        return DecodedKey{kNoKey, 3};
      }
      const char letter = input[3];
      return DecodedKey{letter >= 'A' && letter <= 'E' ? FunctionKey(letter - 'A' + 1) : kNoKey, 4};
    }
    return DecodeSequence(input, 2, true, moreMayFollow);
  }
  if (second == 'O') return DecodeSequence(input, 2, false, moreMayFollow);
  if (second >= 0x20 && second <= 0x7E) return DecodedKey{AltKey(second), 2};
  return DecodedKey{kEscapeKey, 1};  // Esc, and then another key
}

// A character typed as UTF-8: its code page 437 code when it has one.
std::optional<DecodedKey> DecodeUtf8(std::string_view input, bool moreMayFollow) {
  const auto lead = static_cast<uint8_t>(input[0]);
  size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return DecodedKey{kNoKey, 1};
  }
  size_t index = 1;
  for (; index < length && index < input.size(); ++index) {
    const auto byte = static_cast<uint8_t>(input[index]);
    if ((byte & 0xC0) != 0x80) return DecodedKey{kNoKey, index};
    code = (code << 6) | (byte & 0x3F);
  }
  if (index < length) {
    if (moreMayFollow) return std::nullopt;
    return DecodedKey{kNoKey, index};
  }
  for (int character = 128; character < 256; ++character) {
    if (Cp437ToUnicode(static_cast<uint8_t>(character)) == code) {
      return DecodedKey{Key{static_cast<uint8_t>(character), 0}, length};
    }
  }
  return DecodedKey{kNoKey, length};
}
}  // namespace

std::optional<DecodedKey> DecodeKey(std::string_view input, bool moreMayFollow) {
  if (input.empty()) return std::nullopt;
  const auto byte = static_cast<uint8_t>(input[0]);
  switch (byte) {
    case kEsc: return DecodeEscape(input, moreMayFollow);
    case 8: case 127: return DecodedKey{kBackspaceKey, 1};
    case '\r': case '\n': return DecodedKey{kEnterKey, 1};
    case '\t': return DecodedKey{Key{9, 15}, 1};
    case 0: return DecodedKey{Key{0, 3}, 1};  // Ctrl-@
    default: break;
  }
  if (byte >= 0x80) return DecodeUtf8(input, moreMayFollow);
  if (byte >= 1 && byte <= 26) {
    // Ctrl with a letter: the character 1 to 26 and the letter's scan code.
    return DecodedKey{Key{byte, ScanOf(static_cast<uint8_t>('a' + byte - 1))}, 1};
  }
  return DecodedKey{Key{byte, ScanOf(byte)}, 1};
}

TerminalKeyboard::TerminalKeyboard(int fileDescriptor, TerminalSignals* signals)
    : fd_(fileDescriptor), signals_(signals) {
  if (tcgetattr(fd_, &saved_) != 0) return;  // not a terminal after all: bytes as they come
  termios raw = saved_;
  // Keys one by one, unechoed; ISIG stays, so Ctrl-C still raises SIGINT.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (signals_ != nullptr) signals_->SetModeRestore(fd_, saved_);
  if (tcsetattr(fd_, TCSANOW, &raw) == 0) {
    raw_ = true;
  } else if (signals_ != nullptr) {
    signals_->ClearModeRestore();
  }
}

TerminalKeyboard::~TerminalKeyboard() { RestoreMode(); }

void TerminalKeyboard::RestoreMode() {
  if (!raw_) return;
  raw_ = false;
  tcsetattr(fd_, TCSANOW, &saved_);
  if (signals_ != nullptr) signals_->ClearModeRestore();
}

bool TerminalKeyboard::ReadAvailable(int timeoutMilliseconds) {
  if (ended_) return false;
  for (;;) {
    pollfd waitFor{fd_, POLLIN, 0};
    const int ready = poll(&waitFor, 1, timeoutMilliseconds);
    if (ready < 0 && errno == EINTR) {
      if (interrupted_) interrupted_();
      continue;
    }
    if (ready == 0) return false;
    char bytes[4096];
    const ssize_t got = ready > 0 ? read(fd_, bytes, sizeof bytes) : -1;
    if (got > 0) {
      pending_.append(bytes, static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    ended_ = true;  // end of input, a hung-up terminal or a poll failure
    return false;
  }
}

void TerminalKeyboard::DecodePending(bool moreMayFollow) {
  while (!pending_.empty()) {
    const auto decoded = DecodeKey(pending_, moreMayFollow && !ended_);
    if (!decoded) return;  // the start of a sequence: the rest may still come
    pending_.erase(0, decoded->length);
    // Keys the PC does not have take no room; past the buffer's room a key
    // is dropped, as the PC dropped it.
    const bool known = decoded->key.character != 0 || decoded->key.scanCode != 0;
    if (known && keys_.size() < kBufferedKeys) keys_.push_back(decoded->key);
  }
}

void TerminalKeyboard::Drain() {
  if (draining_) return;
  draining_ = true;
  // Bounded, so that a stream that never pauses cannot hold the program.
  for (size_t reads = 0; reads < kDrainReads && ReadAvailable(0); ++reads) {
    DecodePending(true);
  }
  DecodePending(true);
  draining_ = false;
}

Key TerminalKeyboard::ReadKey() {
  for (;;) {
    Drain();
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (pending_.empty()) {
      if (ended_) return kEscapeKey;  // the keys have ended
      ReadAvailable(-1);
      continue;
    }
    // The start of a sequence: the rest comes at once or not at all.
    if (!ReadAvailable(kEscapeTimeoutMilliseconds)) DecodePending(false);
  }
}

bool TerminalKeyboard::KeyWaiting() {
  Drain();
  // A sequence begun counts: it is a key within the Esc timeout.
  return !keys_.empty() || !pending_.empty();
}

}  // namespace baudstat
