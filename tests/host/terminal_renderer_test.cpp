// The text screen rendered into terminal bytes: what a terminal shows after
// them, in which colours, clipped to its size, and how little a redraw sends.
#include "host/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "console/text_screen.h"
#include "support/colours.h"
#include "support/vt_screen.h"

namespace baudstat {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kLightCyan;
using testing::kLightGrey;
using testing::kWhite;
using testing::kYellow;
using testing::VtScreen;

// A screen drawn the way the program draws: light cyan on blue, a border of
// double lines, and text in the middle.
TextScreen FramedScreen(int rows) {
  // Besides the picture, callers rely on the state the screen is left in: cursor at row 8, column
  // 52, and yellow on blue as the current colours. A test that writes more has to set its own
  // colours first.
  TextScreen screen(rows);
  screen.SetColours(kLightCyan, kBlue);
  // The clear fills the cells with the current colours, so it has to come after SetColours;
  // otherwise the blank inside would not be light cyan on blue, as CellsCarryTheirColours expects
  // at row 12, column 40.
  screen.ClearScrollArea();
  screen.Locate(1, 1);
  // One corner, 77 lines and one corner make 79 characters, so the frame ends in column 79 and
  // column 80 stays blank.
  screen.Write("\xC9" + std::string(77, '\xCD') + "\xBB");
  // The corners already fill rows 1 and `rows`, so the sides run from row 2 to rows - 1, which is
  // 2 to 24 on a 25-row screen.
  for (int row = 2; row < rows; ++row) {
    screen.Locate(row, 1);
    screen.Write("\xBA");
    screen.Locate(row, 79);
    screen.Write("\xBA");
  }
  screen.Locate(rows, 1);
  screen.Write("\xC8" + std::string(77, '\xCD') + "\xBC");
  // The text is 28 characters long, so from column 24 it leaves the cursor in column 52.
  screen.Locate(8, 24);
  screen.SetColours(kYellow, kBlue);
  screen.Write("Locating  log from node:  7 ");
  return screen;
}

// Compares glyphs only, not colours, over the top left `rows` by `columns` cells, which may be
// fewer than the screen has. ASSERT_EQ leaves just this helper at the first mismatch; the calling
// test goes on.
void ExpectTerminalShows(const VtScreen& terminal, const TextScreen& screen, int rows, int columns) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      ASSERT_EQ(terminal.At(row, column).glyph, Cp437ToUnicode(screen.At(row, column).character))
          << "row " << row << " column " << column;
    }
  }
}

TEST(TerminalRenderer, FirstRenderPaintsTheWholeScreenWithWrapOff) {
  const TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  const std::string bytes = renderer.Render(screen);
  // rfind with position 0 can match at the very start only, so this is a prefix test and not a
  // search through the whole output.
  EXPECT_EQ(bytes.rfind("\x1b[?7l\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "wrap off and a clear come first";
  VtScreen terminal(25, 80);
  terminal.Apply(bytes);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  ExpectTerminalShows(terminal, screen, 25, 80);
  EXPECT_EQ(terminal.cursorRow, 8);
  EXPECT_EQ(terminal.cursorColumn, 52) << "the cursor where the screen's cursor is";
  EXPECT_TRUE(terminal.cursorVisible);
}

// The foreground runs from 0 to 31: 0 to 7 are the plain colours, adding 8 makes them intense and
// adding 16 makes them blink. The background runs from 0 to 7. The monochrome tests share this
// struct.
struct ColourCase {
  int foreground;
  int background;
  const char* sequence;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColourCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.foreground << " on " << c.background; }

class ColourMapping : public ::testing::TestWithParam<ColourCase> {};

// PC colours count blue as 1 and red as 4, ANSI the other way round, so the two bits change
// places: 1 becomes 34, 4 becomes 31 and 3 becomes 36. Intense colours take the 90s, so 14 (6 + 8)
// becomes 93. Each sequence opens with 0, so it doesn't depend on the attributes set before it.
TEST_P(ColourMapping, PcColourBecomesAnsiColour) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(TerminalRenderer::AttributeSequence(MakeAttribute(c.foreground, c.background), true), c.sequence);
}

// The last two cases blink: 30 is 16 + 14 and gives yellow's 93 with a closing 5, and 16 + 11 does
// the same for light cyan's 96.
INSTANTIATE_TEST_SUITE_P(
    AllSixteenForegroundsAndEightBackgrounds, ColourMapping,
    ::testing::Values(ColourCase{0, 1, "\x1b[0;30;44m"}, ColourCase{1, 0, "\x1b[0;34;40m"},
                      ColourCase{2, 0, "\x1b[0;32;40m"}, ColourCase{3, 0, "\x1b[0;36;40m"},
                      ColourCase{4, 0, "\x1b[0;31;40m"}, ColourCase{5, 0, "\x1b[0;35;40m"},
                      ColourCase{6, 0, "\x1b[0;33;40m"}, ColourCase{7, 0, "\x1b[0;37;40m"},
                      ColourCase{8, 0, "\x1b[0;90;40m"}, ColourCase{9, 0, "\x1b[0;94;40m"},
                      ColourCase{10, 0, "\x1b[0;92;40m"}, ColourCase{11, 1, "\x1b[0;96;44m"},
                      ColourCase{12, 0, "\x1b[0;91;40m"}, ColourCase{13, 0, "\x1b[0;95;40m"},
                      ColourCase{14, 1, "\x1b[0;93;44m"}, ColourCase{15, 0, "\x1b[0;97;40m"},
                      ColourCase{7, 2, "\x1b[0;37;42m"}, ColourCase{7, 3, "\x1b[0;37;46m"},
                      ColourCase{7, 4, "\x1b[0;37;41m"}, ColourCase{7, 5, "\x1b[0;37;45m"},
                      ColourCase{7, 6, "\x1b[0;37;43m"}, ColourCase{0, 7, "\x1b[0;30;47m"},
                      ColourCase{30, 1, "\x1b[0;93;44;5m"}, ColourCase{16 + 11, 1, "\x1b[0;96;44;5m"}));

class MonochromeMapping : public ::testing::TestWithParam<ColourCase> {};

// Without colour, only three facts about an attribute survive. 14 on 1 becomes 0;1;7: 1 because 14
// has the intense bit, 7 because the background isn't black. 31 is 16 + 15, so it gives both 1 and
// 5, while 23 is 16 + 7 and gives 5 alone.
TEST_P(MonochromeMapping, OnlyIntenseReverseAndBlinkWithoutColour) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(TerminalRenderer::AttributeSequence(MakeAttribute(c.foreground, c.background), false), c.sequence);
}

INSTANTIATE_TEST_SUITE_P(MonochromeAttributes, MonochromeMapping,
                         ::testing::Values(ColourCase{7, 0, "\x1b[0m"}, ColourCase{15, 0, "\x1b[0;1m"},
                                           ColourCase{0, 7, "\x1b[0;7m"}, ColourCase{31, 0, "\x1b[0;1;5m"},
                                           ColourCase{23, 0, "\x1b[0;5m"}, ColourCase{14, 1, "\x1b[0;1;7m"}));

TEST(TerminalRenderer, CellsCarryTheirColours) {
  const TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  VtScreen terminal(25, 80);
  terminal.Apply(renderer.Render(screen));
  // The emulator keeps the parameters of the colour sequence in force when the cell was written,
  // without the escape prefix and the final m.
  EXPECT_EQ(terminal.At(1, 1).sgr, "0;96;44") << "normal text light cyan on blue";
  EXPECT_EQ(terminal.At(8, 24).sgr, "0;93;44") << "highlighted text yellow on blue";
  EXPECT_EQ(terminal.At(12, 40).sgr, "0;96;44") << "the cleared inside in the clearing colours";
}

// The terminal is smaller than the screen both ways, so the renderer has to drop columns 61 to 80
// and rows 21 to 25.
TEST(TerminalRenderer, SixtyColumnTerminalGetsTheFrameClippedNeverWrapped) {
  const TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({20, 60}, true);
  VtScreen terminal(20, 60);
  const std::string bytes = renderer.Render(screen);
  terminal.Apply(bytes);
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  ExpectTerminalShows(terminal, screen, 20, 60);
  // 1200 glyphs for 1200 cells: together with the comparison above, this shows that each cell is
  // written once and nothing is sent for the clipped part.
  EXPECT_EQ(terminal.glyphsWritten, 20 * 60) << "no cell outside the terminal is written";
  // The bytes are UTF-8 for U+2557, and those on the next line for U+255A, since the renderer
  // sends Unicode and not code page 437.
  EXPECT_EQ(bytes.find("\xE2\x95\x97"), std::string::npos) << "the top right corner in column 79 is cut off";
  EXPECT_EQ(bytes.find("\xE2\x95\x9A"), std::string::npos) << "the bottom border on row 25 is cut off";
}

// Row and column are limited separately: row 25 becomes 20, and the column behind 80 becomes 60.
TEST(TerminalRenderer, CursorBeyondTheTerminalStaysInsideIt) {
  TextScreen screen(25);
  screen.Locate(25, 80);
  screen.Write("x");  // leaves the cursor behind column 80
  TerminalRenderer renderer({20, 60}, true);
  VtScreen terminal(20, 60);
  terminal.Apply(renderer.Render(screen));
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  EXPECT_EQ(terminal.cursorRow, 20);
  EXPECT_EQ(terminal.cursorColumn, 60);
}

// With wrap on, a glyph in the last cell could make a terminal wrap and scroll the top row away.
// Wrap is still off after Render; turning it back on is left to Finish or EmergencyRestore.
TEST(TerminalRenderer, BottomRightCellIsWrittenWithWrapOff) {
  TextScreen screen(25);
  screen.Locate(25, 80);
  screen.Write("\xBC");
  // Moves the cursor away from the corner, so that the test concerns the glyph there and not a
  // cursor waiting at the edge.
  screen.Locate(1, 1);
  TerminalRenderer renderer({25, 80}, true);
  VtScreen terminal(25, 80);
  terminal.Apply(renderer.Render(screen));
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  EXPECT_EQ(terminal.At(25, 80).glyph, U'\u255D');
  EXPECT_FALSE(terminal.autowrap);
}

struct GlyphCase {
  uint8_t character;
  char32_t glyph;
};

// The int{} matters: a uint8_t would be streamed as a character, and the control codes among the
// cases would be unreadable in a failure message.
void PrintTo(const GlyphCase& c, std::ostream* out) { *out << "character " << int{c.character}; }

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

// Write stores codes such as 8, 10 and 13 as cells instead of acting on them, and the renderer
// must send their pictures. Sent raw, 10 would move the terminal's cursor and 27 would begin an
// escape sequence.
TEST_P(Glyphs, ControlAndHighCharactersShowAsTheirGlyphs) {
  TextScreen screen(1);
  screen.Write(std::string(1, static_cast<char>(GetParam().character)));
  TerminalRenderer renderer({1, 80}, true);
  VtScreen terminal(1, 80);
  terminal.Apply(renderer.Render(screen));
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  EXPECT_EQ(terminal.At(1, 1).glyph, GetParam().glyph);
}

// Code 0 shows as an ordinary space but 255 as a no-break space, so the two blanks are not
// interchangeable when glyphs are compared.
INSTANTIATE_TEST_SUITE_P(
    CodePage437, Glyphs,
    ::testing::Values(GlyphCase{0, U' '}, GlyphCase{1, U'\u263A'}, GlyphCase{7, U'\u2022'}, GlyphCase{8, U'\u25D8'},
                      GlyphCase{9, U'\u25CB'}, GlyphCase{10, U'\u25D9'}, GlyphCase{13, U'\u266A'},
                      GlyphCase{26, U'\u2192'}, GlyphCase{27, U'\u2190'}, GlyphCase{31, U'\u25BC'},
                      GlyphCase{127, U'\u2302'}, GlyphCase{128, U'\u00C7'}, GlyphCase{155, U'\u00A2'},
                      GlyphCase{201, U'\u2554'}, GlyphCase{205, U'\u2550'}, GlyphCase{249, U'\u2219'},
                      GlyphCase{255, U'\u00A0'}));

TEST(TerminalRenderer, NoneOfTheTwoHundredFiftySixCharactersSendsAControlByte) {
  TextScreen screen(4);
  for (int character = 0; character < 256; ++character) {
    // Sixty-four characters to a row put all 256 on four rows: character 200 lands on row 200 / 64
    // + 1 = 4, column 200 % 64 + 1 = 9.
    screen.Locate(character / 64 + 1, character % 64 + 1);
    screen.Write(std::string(1, static_cast<char>(character)));
  }
  TerminalRenderer renderer({4, 80}, true);
  const std::string bytes = renderer.Render(screen);
  VtScreen terminal(4, 80);
  terminal.Apply(bytes);
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  for (int character = 0; character < 256; ++character) {
    EXPECT_EQ(terminal.At(character / 64 + 1, character % 64 + 1).glyph,
              Cp437ToUnicode(static_cast<uint8_t>(character)))
        << "character " << character;
  }
  // Escape is allowed because the renderer's own sequences need it; a stray one from character 27
  // would show up in the glyph check above instead.
  for (const char byte : bytes) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would fail the comparison
    // with 0x20, hence the cast.
    const auto value = static_cast<unsigned char>(byte);
    EXPECT_TRUE(value >= 0x20 || value == 0x1B) << "raw control byte " << int{value};
    EXPECT_NE(value, 0x7F);
  }
}

// The renderer remembers what it last sent and compares the next screen with that. When nothing
// differs it leaves out even the hiding and showing of the cursor.
TEST(TerminalRenderer, UnchangedScreenSendsNothing) {
  const TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  EXPECT_EQ(renderer.Render(screen), "");
}

TEST(TerminalRenderer, RedrawSendsOnlyTheChangedCells) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  screen.Locate(12, 48);
  screen.SetColours(kYellow, kBlue);
  screen.Write("143");
  // The cursor is hidden, placed and shown again around the new cells. No move follows the digits,
  // because writing three from column 48 leaves the terminal's cursor in column 51, where the
  // screen's cursor is too.
  EXPECT_EQ(renderer.Render(screen), "\x1b[?25l\x1b[12;48H\x1b[0;93;44m143\x1b[?25h");
}

// Between A in column 30 and B in column 33 lie two unchanged cells, and sending them again takes
// 2 bytes where a move takes 8. The 26 cells between B and C cost more than a move, so there the
// cursor jumps.
TEST(TerminalRenderer, RedrawRewritesAShortGapInsteadOfMovingTheCursor) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  screen.SetColours(kLightCyan, kBlue);
  screen.Locate(12, 30);
  screen.Write("A");
  screen.Locate(12, 33);
  screen.Write("B");
  screen.Locate(12, 60);
  screen.Write("C");
  // No colour sequence is expected, since these cells have the light cyan on blue with which the
  // first paint ended. Another colour in the frame's last cell would change these bytes.
  EXPECT_EQ(renderer.Render(screen),
            "\x1b[?25l\x1b[12;30HA  B\x1b[12;60HC\x1b[?25h");
}

// With no cell to write there is no flicker to prevent, so the move goes out without the hide and
// show sequences.
TEST(TerminalRenderer, CursorMoveAloneSendsOnlyTheMove) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  screen.Locate(12, 58);
  EXPECT_EQ(renderer.Render(screen), "\x1b[12;58H");
}

TEST(TerminalRenderer, ScrolledScreenIsRedrawnRowByRow) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  VtScreen terminal(25, 80);
  // Both renders go to the same emulator, so the second is checked as a change on top of the first
  // and not as a fresh paint.
  terminal.Apply(renderer.Render(screen));
  screen.Locate(25, 79);
  screen.SetColours(kLightGrey, kBlack);
  screen.NewLine();  // the screen moves up one row, as at the program's end
  terminal.Apply(renderer.Render(screen));
  EXPECT_TRUE(terminal.problems.empty()) << terminal.problems.front();
  ExpectTerminalShows(terminal, screen, 25, 80);
  // The bottom left corner has moved from row 25 to row 24, and the row that came in below is
  // blank in the colours current at the scroll, light grey on black.
  EXPECT_EQ(terminal.At(24, 1).glyph, U'\u255A');
  EXPECT_EQ(terminal.At(25, 1).sgr, "0;37;40");
}

TEST(TerminalRenderer, FinishGivesTheTerminalItsSettingsBackWithTheCursorBelowTheFrame) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  screen.ResetScrollArea();
  screen.Locate(25, 79);
  screen.SetColours(kLightGrey, kBlack);
  screen.NewLine();
  const std::string bytes = renderer.Finish(screen, 25);
  // The order counts: resetting the scroll region with ESC [ r sends a VT terminal's cursor home,
  // so the final placing has to come after it.
  const std::string tail = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[25;1H";
  // Without this guard the unsigned subtraction below would wrap on short output, and substr would
  // throw instead of reporting a plain failure.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// The terminal's height at the end against the screen's: grown, the cursor
// of the last row goes to the terminal's last row; a cursor higher up, or a
// terminal grown smaller, keeps the screen's row.
struct FinishRowCase {
  // The height handed to Finish, which may differ from the 25 rows the renderer was built with.
  int terminalRows;
  int cursorRow;
  const char* placed;
};

class FinishAfterAResize : public ::testing::TestWithParam<FinishRowCase> {};

TEST_P(FinishAfterAResize, PlacesTheCursor) {
  TextScreen screen = FramedScreen(25);
  TerminalRenderer renderer({25, 80}, true);
  renderer.Render(screen);
  screen.Locate(GetParam().cursorRow, 1);
  const std::string bytes = renderer.Finish(screen, GetParam().terminalRows);
  const std::string tail = std::string("\x1b[?25h") + GetParam().placed;
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// With 30 terminal rows, a cursor on row 25, the screen's last, goes to row 30, but one on row 12
// stays there. With 20 terminal rows, row 25 is still sent, and terminals limit such a move to
// their last row.
INSTANTIATE_TEST_SUITE_P(Heights, FinishAfterAResize,
                         ::testing::Values(FinishRowCase{30, 25, "\x1b[30;1H"}, FinishRowCase{25, 25, "\x1b[25;1H"},
                                           FinishRowCase{30, 12, "\x1b[12;1H"}, FinishRowCase{20, 25, "\x1b[25;1H"}));

// The function is static and works from the size alone, knowing nothing of what was drawn. The
// leading 0x18 cancels an escape sequence cut off halfway, which would otherwise swallow the
// restore bytes. The line feed on the last row then scrolls the frame up by one.
TEST(TerminalRenderer, EmergencyRestoreEndsAnySequenceAndLeavesTheFrameOneRowUp) {
  EXPECT_EQ(TerminalRenderer::EmergencyRestore({50, 132}), "\x18\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[50;1H\r\n");
}

TEST(TerminalRenderer, MonochromeRenderSendsNoColourCodes) {
  TextScreen screen(25);
  screen.SetColours(kLightGrey, kBlack);
  screen.ClearScrollArea();
  screen.Write("normal");
  screen.SetColours(kWhite, kBlack);
  screen.Write("bright");
  TerminalRenderer renderer({25, 80}, false);
  VtScreen terminal(25, 80);
  const std::string bytes = renderer.Render(screen);
  terminal.Apply(bytes);
  EXPECT_EQ(terminal.At(1, 1).sgr, "0");
  // "normal" fills columns 1 to 6, so column 7 holds the first letter of "bright".
  EXPECT_EQ(terminal.At(1, 7).sgr, "0;1");
  // Foreground and background parameters begin with 3, 4 or 9. A cursor move to a column beginning
  // with one of these digits would match too; here the text leaves the cursor in column 13, so
  // keep that in mind when changing it.
  for (const char* colour : {";3", ";4", ";9"}) {
    EXPECT_EQ(bytes.find(colour), std::string::npos) << colour;
  }
}

}  // namespace
}  // namespace baudstat
