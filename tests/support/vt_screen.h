/*
 * Interprets output bytes against a cursor, a current SGR string and cells stored row by row.
 * Apply splits the stream into escape sequences, control bytes and glyphs, and the handlers for
 * sequences and glyphs return the index where reading resumes. Sequences change the state that
 * later glyphs take up. That state lasts from one Apply call to the next, but a sequence must
 * arrive whole within one call.
 */
#pragma once
// A small VT terminal for the renderer's tests: it applies the bytes the
// renderer writes to a grid of cells, as a terminal with line wrap off
// would, and records every byte or sequence it does not expect, so a test
// can say "the terminal shows this" and "nothing else was sent".
#include <string>
#include <string_view>
#include <vector>

namespace baudstat::testing {

struct VtCell {
  char32_t glyph = U' ';
  std::string sgr = "0";  // parameters of the last SGR in force, as sent
};

class VtScreen {
 public:
  VtScreen(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)) {}

  void Apply(std::string_view bytes) {
    size_t index = 0;
    while (index < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[index]);
      if (byte == 0x1B) {
        index = Sequence(bytes, index);
      } else if (byte < 0x20 || byte == 0x7F) {
        problems.push_back("control byte " + std::to_string(byte));
        ++index;
      } else {
        index = Glyph(bytes, index);
      }
    }
  }

  // Row and column count from 1 and must lie inside the grid: with 80 columns, row 2, column 3 is
  // cell 82.
  const VtCell& At(int row, int column) const {
    return cells_[static_cast<size_t>((row - 1) * columns_ + (column - 1))];
  }
  std::u32string RowGlyphs(int row) const {
    std::u32string text;
    for (int column = 1; column <= columns_; ++column) text.push_back(At(row, column).glyph);
    return text;
  }

  int cursorRow = 1;
  int cursorColumn = 1;
  // Wrap starts on, so each glyph counts as a problem until ESC [?7l arrives.
  bool autowrap = true;
  bool cursorVisible = true;
  bool scrollAreaReset = false;
  int glyphsWritten = 0;
  std::vector<std::string> problems;

 private:
  size_t Sequence(std::string_view bytes, size_t start) {
    if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
      problems.push_back("ESC without [");
      return start + 1;
    }
    size_t index = start + 2;
    std::string parameters;
    while (index < bytes.size() && static_cast<unsigned char>(bytes[index]) >= 0x20 &&
           static_cast<unsigned char>(bytes[index]) <= 0x3F) {
      parameters.push_back(bytes[index++]);
    }
    if (index >= bytes.size()) {
      problems.push_back("unfinished sequence");
      return index;
    }
    const char final = bytes[index];
    if (final == 'H') {
      const size_t semicolon = parameters.find(';');
      // Without a semicolon substr takes the whole text, so 5H means row 5, column 1, and a bare H
      // means row 1, column 1.
      cursorRow = parameters.empty() ? 1 : std::stoi(parameters.substr(0, semicolon));
      cursorColumn = semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
      if (cursorRow < 1 || cursorRow > rows_ || cursorColumn < 1 || cursorColumn > columns_) {
        problems.push_back("cursor moved outside: " + parameters);
      }
    } else if (final == 'm') {
      // New parameters replace the old ones and are not merged: 1;33 followed by 44 leaves just
      // 44.
      sgr_ = parameters.empty() ? "0" : parameters;
    } else if (final == 'J' && parameters == "2") {
      // Erased cells take the SGR in force, and the cursor stays where it is.
      for (VtCell& cell : cells_) cell = VtCell{U' ', sgr_};
    } else if (final == 'r' && parameters.empty()) {
      // Resetting the scroll area also homes the cursor, so a position set before it is lost.
      scrollAreaReset = true;
      cursorRow = 1;
      cursorColumn = 1;
    } else if ((final == 'l' || final == 'h') && (parameters == "?7" || parameters == "?25")) {
      (parameters == "?7" ? autowrap : cursorVisible) = final == 'h';
    } else {
      problems.push_back(std::string("unexpected sequence ") + parameters + final);
    }
    return index + 1;
  }

  size_t Glyph(std::string_view bytes, size_t start) {
    const auto lead = static_cast<unsigned char>(bytes[start]);
    // The lead byte gives the length and the top bits, then each later byte adds six: E2 94 80
    // builds up as 2, 94, 2500 in hex.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = lead < 0x80 ? lead : lead < 0xE0 ? (lead & 0x1F) : lead < 0xF0 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(bytes[start + k]) & 0x3F);
    }
    if (code >= 0x80 && code < 0xA0) problems.push_back("C1 control");
    if (autowrap) problems.push_back("glyph written with line wrap on");
    // Filling the last column leaves the cursor at columns_ + 1, so a further glyph is noted and
    // changes no cell.
    if (cursorColumn > columns_) {
      problems.push_back("glyph beyond the last column");
    } else {
      cells_[static_cast<size_t>((cursorRow - 1) * columns_ + (cursorColumn - 1))] = VtCell{code, sgr_};
      ++cursorColumn;
    }
    ++glyphsWritten;
    return start + length;
  }

  int rows_;
  int columns_;
  std::vector<VtCell> cells_;
  std::string sgr_ = "0";
};

}  // namespace baudstat::testing
