#pragma once
// The keyboard of a terminal, as the PC BIOS would give it: each key its
// character and scan code. The terminal is held in non-canonical mode
// without echo for the object's life; signals stay on, so Ctrl-C still
// ends the program.
#include <termios.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <functional>
#include <string>
#include <string_view>

#include "console/keyboard.h"

namespace baudstat {

class TerminalSignals;

struct DecodedKey {
  Key key;
  size_t length = 0;  // bytes of input the key took
};

// Decodes the key at the start of `input` (not empty). Gives nothing when
// the bytes so far may be the start of a longer sequence and `moreMayFollow`
// is set; without it, what cannot be completed is taken as it stands (a
// lone Esc is the Esc key). Sequences the program has no key for give
// character 0 and scan code 0, which the program ignores.
std::optional<DecodedKey> DecodeKey(std::string_view input, bool moreMayFollow);

// Keys are taken from the terminal whenever the program looks at the
// keyboard (and whenever the display is flushed, through Drain), so that
// the terminal's own input queue never fills and Ctrl-C always gets
// through; at most the 15 keys a PC's keyboard buffer held are kept, and
// later ones are dropped as the PC dropped them.
class TerminalKeyboard : public Keyboard {
 public:
  // How long an Esc waits for the rest of an escape sequence.
  static constexpr int kEscapeTimeoutMilliseconds = 50;
  static constexpr size_t kBufferedKeys = 15;

  // `signals` (may be null) learns the mode to put back.
  TerminalKeyboard(int fileDescriptor, TerminalSignals* signals);
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  Key ReadKey() override;
  bool KeyWaiting() override;
  // Puts the terminal's own mode back; idempotent.
  void RestoreMode();
  // Takes what the terminal holds now into the key buffer, without waiting.
  void Drain();
  // Called when a signal interrupts the wait for a key (the program going on
  // after Ctrl-Z, say), so the screen can be brought up to date meanwhile.
  void OnInterrupted(std::function<void()> interrupted) { interrupted_ = std::move(interrupted); }

 private:
  // Reads what is there, waiting up to `timeoutMilliseconds` (-1: forever);
  // false when nothing came.
  bool ReadAvailable(int timeoutMilliseconds);
  // Turns the bytes read into keys; an unfinished sequence is left unless
  // nothing more may follow.
  void DecodePending(bool moreMayFollow);

  // Reads of up to 4 KB in one Drain.
  static constexpr size_t kDrainReads = 16;

  int fd_;
  TerminalSignals* signals_;
  termios saved_{};
  bool raw_ = false;
  bool ended_ = false;
  bool draining_ = false;
  std::string pending_;  // bytes read and not yet a key
  std::deque<Key> keys_;
  std::function<void()> interrupted_;
};

}  // namespace baudstat
