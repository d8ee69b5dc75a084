#include "host/terminal_video.h"

#include <sys/ioctl.h>

#include <string_view>

namespace baudstat {

TerminalSize QueryTerminalSize(int fileDescriptor) {
  winsize size{};
  if (ioctl(fileDescriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return TerminalSize{24, 80};
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

bool ColourWanted(const char* noColour, const char* term) {
  if (noColour != nullptr && *noColour != '\0') return false;
  return !(term != nullptr && std::string_view(term) == "dumb");
}

bool IsLinuxConsole(const char* term) { return term != nullptr && std::string_view(term) == "linux"; }

}  // namespace baudstat
