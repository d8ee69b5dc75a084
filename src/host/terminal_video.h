#pragma once
// The display's facts on a terminal: its rows stand for the row count an
// EGA or VGA BIOS reports; colour unless NO_COLOR asks for none or the
// terminal is dumb; never a Hercules card.
#include "host/terminal_renderer.h"
#include "console/video.h"

namespace baudstat {

// The terminal's size; a terminal that does not tell counts as a VT100's
// 24 rows of 80 columns.
TerminalSize QueryTerminalSize(int fileDescriptor);
// From the values of NO_COLOR and TERM (null when unset).
bool ColourWanted(const char* noColour, const char* term);
// Whether TERM names the Linux console.
bool IsLinuxConsole(const char* term);

class TerminalVideo : public VideoSource {
 public:
  TerminalVideo(TerminalSize size, bool colour) {
    facts_.rows = size.rows;
    facts_.colour = colour;
    facts_.hercules = false;
  }
  VideoFacts Facts() override { return facts_; }

 private:
  VideoFacts facts_;
};

}  // namespace baudstat
