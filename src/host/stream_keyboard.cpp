/*
 * Turns each byte read into one key, blocking until a byte comes or the input ends.
 */
#include "host/stream_keyboard.h"

#include <unistd.h>

#include <cerrno>

namespace baudstat {

Key StreamKeyboard::ReadKey() {
  while (!ended_) {
    unsigned char byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) {
      if (byte == '\r' || byte == '\n') return kEnterKey;
      if (byte == 8 || byte == 127) return kBackspaceKey;
      if (byte == 27) return kEscapeKey;
      return Key{byte, 0};
    }
    if (got < 0 && errno == EINTR) continue;
    // Stays set, so later calls give Esc without reading again.
    ended_ = true;  // end of input, or no input at all
  }
  return kEscapeKey;
}

}  // namespace baudstat
