/*
 * Reads the terminal's size through an ioctl and judges colour and console type from strings the
 * caller passes in; nothing is kept between calls.
 */
#include "host/terminal_video.h"

#include <sys/ioctl.h>

#include <string_view>

namespace baudstat {

std::optional<TerminalSize> ReadTerminalSize(int fileDescriptor) {
  winsize size{};
  // A call that succeeds but reports 0 rows or columns counts as a terminal that does not tell.
  if (ioctl(fileDescriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

TerminalSize QueryTerminalSize(int fileDescriptor) {
  return ReadTerminalSize(fileDescriptor).value_or(TerminalSize{24, 80});
}

bool ColourWanted(const char* noColour, const char* term) {
  if (noColour != nullptr && *noColour != '\0') return false;
  return !(term != nullptr && std::string_view(term) == "dumb");
}

bool IsLinuxConsole(const char* term) { return term != nullptr && std::string_view(term) == "linux"; }

}  // namespace baudstat
