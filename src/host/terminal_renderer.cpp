#include "host/terminal_renderer.h"

#include <algorithm>
#include <array>

#include "core/cp437.h"

namespace baudstat {

namespace {
// The PC's colour numbers in the order of the ANSI palette's: PC 1 is blue,
// ANSI 1 is red, and PC brown is the ANSI "yellow" of the normal intensity.
constexpr std::array<int, 16> kForegroundCodes = {30, 34, 32, 36, 31, 35, 33, 37,
                                                  90, 94, 92, 96, 91, 95, 93, 97};
constexpr std::array<int, 8> kBackgroundCodes = {40, 44, 42, 46, 41, 45, 43, 47};

// Rewriting a few unchanged cells is shorter than a cursor move to skip them.
constexpr int kLongestRewrittenGap = 4;

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}
}  // namespace

TerminalRenderer::TerminalRenderer(TerminalSize size, bool colour)
    : size_{std::max(size.rows, 1), std::max(size.columns, 1)}, colour_(colour) {}

std::string TerminalRenderer::AttributeSequence(uint8_t attribute, bool colour) {
  std::string out = "\x1b[0";
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  if (colour) {
    out += ';';
    AppendNumber(out, kForegroundCodes[static_cast<size_t>(foreground)]);
    out += ';';
    AppendNumber(out, kBackgroundCodes[static_cast<size_t>(background)]);
    if (BlinksOf(attribute)) out += ";5";
  } else {
    if (foreground >= 8) out += ";1";
    if (BlinksOf(attribute)) out += ";5";
    if (background != 0) out += ";7";
  }
  out += 'm';
  return out;
}

void TerminalRenderer::MoveTo(std::string& out, int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  AppendCursorPosition(out, row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TerminalRenderer::PaintCell(std::string& out, int row, int column, const Cell& cell) {
  if (cell.attribute != sgrAttribute_) {
    out += AttributeSequence(cell.attribute, colour_);
    sgrAttribute_ = cell.attribute;
  }
  AppendUtf8(out, cell.character);
  shown_[static_cast<size_t>(row - 1) * static_cast<size_t>(visibleColumns_) + static_cast<size_t>(column - 1)] =
      cell;
  ++cursorColumn_;
  // With line wrap off the cursor stays on the last column; where exactly
  // differs between terminals, so the next write places it anew.
  if (cursorColumn_ > size_.columns) cursorRow_ = 0;
}

std::string TerminalRenderer::Render(const TextScreen& screen) {
  std::string out;
  if (!painted_) {
    visibleRows_ = std::min(size_.rows, screen.Rows());
    visibleColumns_ = std::min(size_.columns, screen.Columns());
    shown_.assign(static_cast<size_t>(visibleRows_) * static_cast<size_t>(visibleColumns_), Cell{});
    // Line wrap off, so that a cell in the last column never moves the
    // cursor on and the bottom-right cell never scrolls the terminal.
    out += "\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
    cursorRow_ = 1;
    cursorColumn_ = 1;
    sgrAttribute_ = -1;
  }

  std::string cells;
  for (int row = 1; row <= visibleRows_; ++row) {
    const size_t rowStart = static_cast<size_t>(row - 1) * static_cast<size_t>(visibleColumns_);
    for (int column = 1; column <= visibleColumns_; ++column) {
      const Cell& cell = screen.At(row, column);
      const Cell& shown = shown_[rowStart + static_cast<size_t>(column - 1)];
      const bool changed = !painted_ || cell.character != shown.character || cell.attribute != shown.attribute;
      if (!changed) continue;
      const int gap = column - cursorColumn_;
      if (row == cursorRow_ && gap > 0 && gap <= kLongestRewrittenGap) {
        for (int skipped = cursorColumn_; skipped < column; ++skipped) {
          PaintCell(cells, row, skipped, screen.At(row, skipped));
        }
      } else {
        MoveTo(cells, row, column);
      }
      PaintCell(cells, row, column, cell);
    }
  }

  const int cursorRow = std::clamp(screen.CursorRow(), 1, visibleRows_);
  const int cursorColumn = std::clamp(screen.CursorColumn(), 1, visibleColumns_);
  if (!cells.empty()) {
    // The cursor stays hidden while it runs over the cells being drawn.
    out += "\x1b[?25l";
    out += cells;
    MoveTo(out, cursorRow, cursorColumn);
    out += "\x1b[?25h";
  } else {
    MoveTo(out, cursorRow, cursorColumn);
  }
  painted_ = true;
  return out;
}

std::string TerminalRenderer::Finish(const TextScreen& screen, int terminalRows) {
  std::string out = Render(screen);
  // Resetting the scrolling area homes the cursor, so it is placed last.
  out += "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h";
  const bool grown = terminalRows > screen.Rows() && screen.CursorRow() == screen.Rows();
  AppendCursorPosition(out, grown ? terminalRows : std::clamp(screen.CursorRow(), 1, visibleRows_),
                       std::clamp(screen.CursorColumn(), 1, visibleColumns_));
  cursorRow_ = 0;
  sgrAttribute_ = -1;
  return out;
}

std::string TerminalRenderer::EmergencyRestore(TerminalSize size) {
  // CAN first: a signal may cut our output inside an escape sequence, and
  // CAN ends any sequence so that the ones below are read as they stand.
  std::string out = "\x18\x1b[0m\x1b[r\x1b[?7h\x1b[?25h";
  AppendCursorPosition(out, std::max(size.rows, 1), 1);
  out += "\r\n";
  return out;
}

}  // namespace baudstat
