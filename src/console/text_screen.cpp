#include "console/text_screen.h"

#include <algorithm>

namespace baudstat {

// Foreground 31 on background 1 gives 0x80 | 0x10 | 0x0F = 0x9F: bit 16 of the foreground becomes
// the blink bit.
uint8_t MakeAttribute(int foreground, int background) {
  const int blink = (foreground & 16) ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

int ForegroundOf(uint8_t attribute) { return attribute & 0x0F; }
int BackgroundOf(uint8_t attribute) { return (attribute >> 4) & 7; }
bool BlinksOf(uint8_t attribute) { return (attribute & 0x80) != 0; }

// rows_ is declared before cells_ and scrollBottom_, so it is already set when they are sized from
// it.
TextScreen::TextScreen(int rows)
    : rows_(std::max(rows, 1)),
      cells_(static_cast<size_t>(rows_) * kScreenColumns),
      scrollBottom_(rows_) {}

void TextScreen::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
  Changed();
}

void TextScreen::LocateRow(int row) { Locate(row, cursorColumn_); }
void TextScreen::LocateColumn(int column) { Locate(cursorRow_, column); }

void TextScreen::SetColours(int foreground, int background) {
  attribute_ = MakeAttribute(foreground, background);
}

void TextScreen::Write(std::string_view text) {
  for (const char c : text) {
    // The wrap waits for the next character: after column 80 is filled the cursor stands at 81. A
    // NewLine then moves down one row, not two.
    if (cursorColumn_ > kScreenColumns) {
      cursorColumn_ = 1;
      if (cursorRow_ == scrollBottom_) {
        ScrollAreaUp();
      } else if (cursorRow_ < rows_) {
        ++cursorRow_;
      }
    }
    Cell& cell = CellAt(cursorRow_, cursorColumn_);
    cell.character = static_cast<uint8_t>(c);
    cell.attribute = attribute_;
    ++cursorColumn_;
  }
  Changed();
}

void TextScreen::NewLine() {
  cursorColumn_ = 1;
  if (cursorRow_ == scrollBottom_) {
    ScrollAreaUp();
  } else if (cursorRow_ < rows_) {
    ++cursorRow_;
  }
  Changed();
}

void TextScreen::SetScrollArea(int top, int bottom) {
  top = std::clamp(top, 1, rows_);
  // Clamping the bottom against the new top keeps the area at least one row high.
  bottom = std::clamp(bottom, top, rows_);
  scrollTop_ = top;
  scrollBottom_ = bottom;
}

void TextScreen::ResetScrollArea() { SetScrollArea(1, rows_); }

void TextScreen::ClearScrollArea() {
  for (int row = scrollTop_; row <= scrollBottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      CellAt(row, column) = Cell{' ', attribute_};
    }
  }
  cursorRow_ = scrollTop_;
  cursorColumn_ = 1;
  Changed();
}

const Cell& TextScreen::At(int row, int column) const {
  row = std::clamp(row, 1, rows_);
  column = std::clamp(column, 1, kScreenColumns);
  return cells_[static_cast<size_t>(row - 1) * kScreenColumns + static_cast<size_t>(column - 1)];
}

void TextScreen::Put(int row, int column, Cell cell) {
  CellAt(std::clamp(row, 1, rows_), std::clamp(column, 1, kScreenColumns)) = cell;
  Changed();
}

// Does no clamping, unlike At, so callers must pass a position inside the screen. Row 3, column 5
// is index 2 * 80 + 4 = 164.
Cell& TextScreen::CellAt(int row, int column) {
  return cells_[static_cast<size_t>(row - 1) * kScreenColumns + static_cast<size_t>(column - 1)];
}

std::string TextScreen::RowText(int row) const { return TextAt(row, 1, kScreenColumns); }

std::string TextScreen::TextAt(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    text.push_back(static_cast<char>(At(row, c).character));
  }
  return text;
}

void TextScreen::ScrollAreaUp() {
  // Copying from the top down reads each row before it is overwritten. In a one-row area the loop
  // does nothing and the row is just blanked.
  for (int row = scrollTop_; row < scrollBottom_; ++row) {
    std::copy_n(&CellAt(row + 1, 1), kScreenColumns, &CellAt(row, 1));
  }
  std::fill_n(&CellAt(scrollBottom_, 1), kScreenColumns, Cell{' ', attribute_});
}

void TextScreen::Changed() {
  ++version_;
  if (observer_ != nullptr) observer_->ScreenChanged();
}

}  // namespace baudstat
