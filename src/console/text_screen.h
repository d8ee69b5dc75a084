#pragma once
// A model of the PC's 80-column text console: cells of a code page 437
// character and a colour attribute, a cursor, the current colours and a
// scrolling area. The console toolkit draws only on this model; a renderer
// mirrors it onto a real terminal.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace baudstat {

inline constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;  // blink bit 0x80, background 0x70, foreground 0x0F
};

// Attribute byte of a foreground 0..31 (16..31 blinking) on a background 0..7.
uint8_t MakeAttribute(int foreground, int background);
int ForegroundOf(uint8_t attribute);  // 0..15
int BackgroundOf(uint8_t attribute);  // 0..7
bool BlinksOf(uint8_t attribute);

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void ScreenChanged() = 0;
};

class TextScreen {
 public:
  explicit TextScreen(int rows = 25);

  int Rows() const { return rows_; }
  int Columns() const { return kScreenColumns; }

  // Positions are 1-based and kept inside the screen.
  void Locate(int row, int column);
  void LocateRow(int row);
  void LocateColumn(int column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }

  void SetColours(int foreground, int background);
  uint8_t CurrentAttribute() const { return attribute_; }

  // Writes at the cursor without ending the line. Past column 80 the text
  // goes on at column 1 of the next row, scrolling the area at its bottom.
  void Write(std::string_view text);
  // Cursor to column 1 of the next row; on the area's last row the area scrolls.
  void NewLine();

  void SetScrollArea(int top, int bottom);
  void ResetScrollArea();
  int ScrollTop() const { return scrollTop_; }
  int ScrollBottom() const { return scrollBottom_; }
  // Blanks the scrolling area in the current colours; cursor to its first row.
  void ClearScrollArea();

  const Cell& At(int row, int column) const;
  // Puts back a cell as At gave it, cursor and colours left as they are.
  void Put(int row, int column, Cell cell);
  // The characters of a row (80 code page 437 bytes).
  std::string RowText(int row) const;
  // Text of a row's columns [column, column + length).
  std::string TextAt(int row, int column, int length) const;

  // Incremented by every change, so a renderer can tell when to redraw.
  uint64_t Version() const { return version_; }
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

 private:
  Cell& CellAt(int row, int column);
  void ScrollAreaUp();
  void Changed();

  int rows_;
  std::vector<Cell> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  uint8_t attribute_ = 0x07;
  int scrollTop_ = 1;
  int scrollBottom_;
  uint64_t version_ = 0;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace baudstat
