#pragma once
// The display's facts on a terminal: its rows stand for the row count an
// EGA or VGA BIOS reports; colour unless NO_COLOR asks for none or the
// terminal is dumb; never a Hercules card.
#include "host/terminal_renderer.h"
#include "console/video.h"

#include <optional>

namespace baudstat {

// The terminal's size, when it tells.
std::optional<TerminalSize> ReadTerminalSize(int fileDescriptor);
// The terminal's size; a terminal that does not tell counts as a VT100's
// 24 rows of 80 columns.
TerminalSize QueryTerminalSize(int fileDescriptor);
// From the values of NO_COLOR and TERM (null when unset).
bool ColourWanted(const char* noColour, const char* term);
// Whether TERM names the Linux console.
bool IsLinuxConsole(const char* term);

// The rows are read from the terminal at each call, so that a terminal
// resized during the run is seen at its end as it is then; when it stops
// telling, the rows it last told stand.
class TerminalVideo : public VideoSource {
 public:
  TerminalVideo(int fileDescriptor, bool colour) : fd_(fileDescriptor) {
    facts_.rows = QueryTerminalSize(fd_).rows;
    facts_.colour = colour;
    facts_.hercules = false;
  }
  VideoFacts Facts() override {
    if (const auto size = ReadTerminalSize(fd_)) facts_.rows = size->rows;
    return facts_;
  }

 private:
  int fd_;
  VideoFacts facts_;
};

}  // namespace baudstat
