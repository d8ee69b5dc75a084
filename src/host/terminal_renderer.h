#pragma once
// Turns the text screen into the ANSI/VT bytes that bring a terminal from
// what was last drawn on it to the screen's current state. Pure: it only
// builds strings, so every byte it would send can be checked in a test.
#include <cstdint>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace baudstat {

struct TerminalSize {
  int rows = 24;
  int columns = 80;
};

class TerminalRenderer {
 public:
  // Without colour only the attributes of a monochrome display are shown:
  // intense as bold, a light background as reverse video, and blinking; no
  // colour codes at all.
  TerminalRenderer(TerminalSize size, bool colour);

  // The first call clears the terminal and paints every visible cell; later
  // calls write only the cells that changed and move the cursor to the
  // screen's cursor. Cells outside the terminal's size are never written.
  std::string Render(const TextScreen& screen);
  bool Painted() const { return painted_; }
  // The terminal no longer shows what we drew: the next Render paints all.
  void ForgetPainting() { painted_ = false; }

  // The last changes, then the terminal's own settings back: normal colours,
  // the whole screen as scrolling area, line wrap on, the cursor visible and
  // where the screen's cursor stands. `terminalRows` is the terminal's
  // height now: one grown during the run has the cursor of the screen's
  // last row on its own last row, below everything drawn.
  std::string Finish(const TextScreen& screen, int terminalRows);

  // What a signal handler writes when the program is ended from outside: it
  // cannot render, so it leaves the frame as the normal end would, moved up
  // one row, with the cursor at the start of the last row.
  static std::string EmergencyRestore(TerminalSize size);

  // The SGR sequence for a PC attribute, with or without colour.
  static std::string AttributeSequence(uint8_t attribute, bool colour);

 private:
  void MoveTo(std::string& out, int row, int column);
  void PaintCell(std::string& out, int row, int column, const Cell& cell);

  TerminalSize size_;
  bool colour_;
  bool painted_ = false;
  int visibleRows_ = 0;
  int visibleColumns_ = 0;
  std::vector<Cell> shown_;  // what the terminal holds, visible cells only
  // The terminal's cursor and colours as our output left them; 0 or unset
  // when unknown, so that the next write sets them explicitly.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  int sgrAttribute_ = -1;
};

}  // namespace baudstat
