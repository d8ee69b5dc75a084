// Colours for colour and monochrome displays, the row count the frame uses,
// blanking a band, centred status messages and the frame itself.
#include <string>
#include <vector>

#include "console_rig.h"

namespace baudstat::console_test {
namespace {

using console_test::PrintTo;

// The code is above 127 and turns negative where char is signed. Rule casts its corner codes the
// same way, so that expected and read text can be compared as plain strings.
constexpr char kDoubleHorizontal = static_cast<char>(205);

// Gives 79 characters, a corner or junction at each end and 77 between them. Column 80 is no part
// of a rule, and the frame tests look at it separately.
std::string Rule(int left, int right) {
  return std::string(1, static_cast<char>(left)) + std::string(77, kDoubleHorizontal) +
         std::string(1, static_cast<char>(right));
}

// ------------------------------------------------------------------- Colours

struct ColourCase {
  const char* name;
  bool colourDisplay;
  int fore;
  int back;
  // The used colours are checked twice, as the values Colours returns and as the attribute left
  // selected on the screen.
  int usedFore;
  int usedBack;
};

// ConsoleTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class SetColoursMapping : public ConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SetColoursMapping, ReplacesRequestByColoursUsedAndSelectsThem) {
  const ColourCase& c = GetParam();
  // The display kind has to be set before the call, because Colours chooses its mapping by it.
  rig.video.facts.colour = c.colourDisplay;
  const ColoursUsed used = console.Colours(c.fore, c.back);
  EXPECT_EQ(used.foreground, c.usedFore);
  EXPECT_EQ(used.background, c.usedBack);
  // The returned pair alone would not show that later writes use these colours.
  EXPECT_EQ(screen.CurrentAttribute(), MakeAttribute(c.usedFore, c.usedBack));
}

// On a colour display background 0 becomes 1 while others stay, and foregrounds 7 and 15 become 11
// and 14 whatever happens to the background. Adding 16 to a foreground makes it blink, so 31 is 15
// + 16 and becomes 14 + 16 = 30. On monochrome a background of 7 or more gives 0 on 7, whatever
// the foreground. Below that the background is 0 and the foreground falls into three groups: 2 and
// 7 give 7, 8 to 15 give 15, and 16 or more give 31.
INSTANTIATE_TEST_SUITE_P(
    Colours, SetColoursMapping,
    ::testing::Values(
        ColourCase{"ColourNormalTextBecomesLightCyanOnBlue", true, 7, 0, 11, 1},
        ColourCase{"ColourHighlightBecomesYellowOnBlue", true, 15, 0, 14, 1},
        ColourCase{"ColourBlinkingWhiteBecomesBlinkingYellow", true, 31, 0, 30, 1},
        ColourCase{"ColourOtherForegroundKeptOnBlue", true, 9, 0, 9, 1},
        ColourCase{"ColourOtherBackgroundKept", true, 15, 3, 14, 3},
        ColourCase{"ColourBlackOnGreyKept", true, 0, 7, 0, 7},
        ColourCase{"MonoNormalTextStays", false, 7, 0, 7, 0},
        ColourCase{"MonoHighlightStays", false, 15, 0, 15, 0},
        ColourCase{"MonoDarkForegroundBecomesGrey", false, 2, 0, 7, 0},
        ColourCase{"MonoLightBlueBecomesWhite", false, 9, 0, 15, 0},
        ColourCase{"MonoDarkGreyBecomesWhite", false, 8, 0, 15, 0},
        ColourCase{"MonoBlinkingBecomesBlinkingWhite", false, 20, 0, 31, 0},
        ColourCase{"MonoLowBlinkingBecomesBlinkingWhite", false, 16, 0, 31, 0},
        ColourCase{"MonoBackgroundBelowGreyBecomesBlack", false, 7, 6, 7, 0},
        ColourCase{"MonoGreyBackgroundIsReverseVideo", false, 15, 7, 0, 7},
        ColourCase{"MonoHighBackgroundIsReverseVideo", false, 20, 9, 0, 7}),
    CaseName());

struct RowsCase {
  const char* name;
  // What the video state claims, which need not be the count that ends up in ScreenRows.
  int reportedRows;
  bool hercules;
  int columns;
  int16_t screenRows;
};

class SetColoursRows : public ConsoleTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(SetColoursRows, TakesRowCountFromVideoState) {
  const RowsCase& c = GetParam();
  rig.video.facts.rows = c.reportedRows;
  rig.video.facts.hercules = c.hercules;
  rig.video.facts.columns = c.columns;
  // Called for its side effect on ScreenRows. The colours asked for play no part in this test.
  console.Colours(7, 0);
  EXPECT_EQ(state.ScreenRows, c.screenRows);
}

// A reported count of 25 or 50 is taken over as it is, while 0 and 1 give 24. The Hercules case
// reports a usable 25 and still gets 24, so that rule goes before the count.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetColoursRows,
    ::testing::Values(RowsCase{"VgaTwentyFiveRows", 25, false, 80, 25},
                      RowsCase{"VgaFiftyRows", 50, false, 80, 50},
                      // The scratch output holds the column count, so the
                      // video-mode fallback finds no text mode: 0 rows, then 24.
                      RowsCase{"NoRowCountEightyColumnsGives24", 0, false, 80, 24},
                      RowsCase{"NoRowCountFortyColumnsGives24", 0, false, 40, 24},
                      RowsCase{"OneRowReportedGives24", 1, false, 80, 24},
                      RowsCase{"HerculesGives24WhateverTheCount", 25, true, 80, 24}),
    CaseName());

// Mask 0xC0 leaves the two bits under test, 0x80 for colour and 0x40 for Hercules, and ignores the
// rest of VideoFlags.
TEST_F(ConsoleTest, SetColoursRecordsColourAndHerculesBitsInVideoFlags) {
  rig.video.facts.colour = true;
  console.Colours(7, 0);
  EXPECT_EQ(state.VideoFlags & 0xC0, 0x80);

  // The second call starts with 0x80 still set from the first. It must clear that bit as well as
  // set 0x40, or the masked value would be 0xC0.
  rig.video.facts.colour = false;
  rig.video.facts.hercules = true;
  console.Colours(7, 0);
  EXPECT_EQ(state.VideoFlags & 0xC0, 0x40);
}

// ----------------------------------------------------------------- ClearBand

TEST_F(ConsoleTest, ClearBandBlanksColumns2To78OfEachRowAndKeepsBorders) {
  // A screen full of X shows every cell that ClearBand leaves alone.
  rig.FillScreen('X');
  screen.SetColours(14, 1);
  // A row count other than zero keeps ClearBand from asking the video state for one.
  state.ScreenRows = 25;
  console.ClearBand(20, 23);

  // Rows 19 and 24 lie directly outside the band and catch an error of one row at either end.
  const std::string filled(80, 'X');
  EXPECT_EQ(screen.RowText(19), filled);
  EXPECT_EQ(screen.RowText(24), filled);
  for (int row = 20; row <= 23; ++row) {
    SCOPED_TRACE(row);
    // One X for column 1, 77 blanks for columns 2 to 78, then two X for columns 79 and 80.
    EXPECT_EQ(screen.RowText(row), "X" + std::string(77, ' ') + "XX");
    // The blanks take the selected colours. Both ends of the blanked stretch are looked at.
    EXPECT_EQ(screen.At(row, 2).attribute, MakeAttribute(14, 1));
    EXPECT_EQ(screen.At(row, 78).attribute, MakeAttribute(14, 1));
  }
}

// With 20 screen rows the band 18 to 23 becomes 18 to 20, and rows 21 to 23 keep their X.
TEST_F(ConsoleTest, ClearBandLowersLastRowToScreenRows) {
  rig.FillScreen('X');
  state.ScreenRows = 20;
  console.ClearBand(18, 23);

  for (int row = 18; row <= 20; ++row) EXPECT_EQ(rig.Inside(row), InsideRow()) << "row " << row;
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(rig.Inside(row), std::string(77, 'X')) << "row " << row;
}

// An empty band is no error and the two rows are not swapped, so the whole screen must be
// unchanged.
TEST_F(ConsoleTest, ClearBandWithFirstRowAfterLastBlanksNothing) {
  rig.FillScreen('X');
  state.ScreenRows = 25;
  console.ClearBand(12, 11);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, 'X')) << "row " << row;
}

// A ScreenRows of 0 means not yet known. ClearBand then fetches the count, here 20, stores it in
// the state and cuts the band 19 to 23 at it.
TEST_F(ConsoleTest, ClearBandAsksVideoStateWhenScreenRowsIsZero) {
  rig.video.facts.rows = 20;
  rig.FillScreen('X');
  state.ScreenRows = 0;
  console.ClearBand(19, 23);
  EXPECT_EQ(state.ScreenRows, 20);
  EXPECT_EQ(rig.Inside(20), InsideRow());
  EXPECT_EQ(rig.Inside(21), std::string(77, 'X'));
}

// With Hercules set, Colours would store 24, but ClearBand takes the reported count unchanged.
// Under a limit of 24 the band 25 to 25 would be empty and row 25 would keep its X.
TEST_F(ConsoleTest, ClearBandAsksVideoStateWithoutTheHerculesRule) {
  rig.video.facts.hercules = true;
  rig.FillScreen('X');
  state.ScreenRows = 0;
  console.ClearBand(25, 25);
  EXPECT_EQ(state.ScreenRows, 25);
  EXPECT_EQ(rig.Inside(25), InsideRow()) << "the band was cut at row 24";
}

// ---------------------------------------------------------------- ShowStatus

// A text whose characters say where they came from.
std::string Lettered(size_t length) {
  std::string text;
  // The letters start again after Z, so a text shifted or cut by 1 to 25 places differs from the
  // expected one.
  for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 26));
  return text;
}

struct StatusCase {
  const char* name;
  size_t length;
  // Both columns count from 1 and are inclusive.
  int firstColumn;
  int lastColumn;
};

class ShowStatusCentring : public ConsoleTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ShowStatusCentring, WritesTextCentredOnTheCursorRow) {
  const StatusCase& c = GetParam();
  const std::string text = Lettered(c.length);
  // The number of characters expected on screen, which is less than the length when the text is
  // cut: columns 2 to 77 hold 76 of 100.
  const size_t shown = static_cast<size_t>(c.lastColumn - c.firstColumn + 1);
  screen.Locate(12, 1);
  screen.Write(std::string(80, '.'));
  // Writing 80 characters moves the cursor, so it is put back on row 12. Column 70 shows that the
  // old column has no influence on the centring.
  screen.Locate(12, 70);
  console.ShowStatus(text);

  std::string expected(80, '.');
  // String positions count from 0 and screen columns from 1, hence the subtraction.
  expected.replace(static_cast<size_t>(c.firstColumn - 1), shown, text.substr(0, shown));
  EXPECT_EQ(screen.RowText(12), expected);
  EXPECT_EQ(screen.CursorRow(), 12);
  // The cursor stays right behind the last character written.
  EXPECT_EQ(screen.CursorColumn(), c.lastColumn + 1);
}

// The text is first cut to 76 characters and then starts at column 40 minus half its length,
// rounded down. For 75 characters that is 40 - 37 = 3, for 2 it is 39 and for 1 it is 40.
INSTANTIATE_TEST_SUITE_P(Centring, ShowStatusCentring,
                         ::testing::Values(StatusCase{"SeventySixFillsColumns2To77", 76, 2, 77},
                                           StatusCase{"SeventyFiveStartsAtColumn3", 75, 3, 77},
                                           StatusCase{"OneCharacterAtColumn40", 1, 40, 40},
                                           StatusCase{"TwoCharactersAtColumns39And40", 2, 39, 40},
                                           StatusCase{"SeventySevenCutTo76", 77, 2, 77},
                                           StatusCase{"HundredCutTo76", 100, 2, 77}),
                         CaseName());

// Half of length 0 is 0, so the cursor still moves to column 40 of its row although nothing is
// written.
TEST_F(ConsoleTest, ShowStatusEmptyWritesNothingAndLeavesCursorAtColumn40) {
  rig.FillScreen('.');
  screen.Locate(7, 3);
  console.ShowStatus("");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, '.')) << "row " << row;
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 40);
}

TEST_F(ConsoleTest, ShowStatusKeepsTheRowTheCursorIsOn) {
  for (const int row : {12, 22}) {
    SCOPED_TRACE(row);
    screen.Locate(row, 5);
    console.ShowStatus("NODE 7");
    // Six characters start at 40 - 3 = 37.
    EXPECT_EQ(rig.Inside(row), InsideRow("NODE 7", 37));
  }
}

TEST_F(ConsoleTest, ShowStatusWritesInTheSelectedColours) {
  // On a colour display 15 on 0 is replaced by 14 on 1, and the status text must carry the
  // replaced colours.
  console.Colours(15, 0);
  screen.Locate(14, 1);
  console.ShowStatus("OK");
  EXPECT_EQ(screen.At(14, 39).attribute, kHighlightOnColour);
  EXPECT_EQ(screen.At(14, 40).attribute, kHighlightOnColour);
}

// ----------------------------------------------------------------- DrawFrame

TEST_F(ConsoleTest, DrawFrameDrawsDoubleBordersWithColumn80Blank) {
  // Any cell the frame fails to draw or blank would still show X.
  rig.FillScreen('X');
  console.DrawFrame({"BAUDSTAT", "Download auditor", ""});

  EXPECT_EQ(screen.TextAt(1, 1, 79), Rule(201, 187));
  EXPECT_EQ(screen.TextAt(4, 1, 79), Rule(204, 185));
  EXPECT_EQ(screen.TextAt(25, 1, 79), Rule(200, 188));
  for (int row = 2; row <= 24; ++row) {
    // Row 4 holds the divider, whose ends are junctions instead of plain verticals.
    SCOPED_TRACE(row);
    if (row != 4) {
      EXPECT_EQ(screen.At(row, 1).character, 186);
      EXPECT_EQ(screen.At(row, 79).character, 186);
    }
    // Rows 2 and 3 hold the titles, which DrawFrameTitles checks.
    if (row > 4) {
      EXPECT_EQ(rig.Inside(row), InsideRow());
    }
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.At(row, 80).character, ' ') << "row " << row;
}

// The loop covers all 2000 cells and asserts, so that the first wrong cell ends the test instead
// of filling the output.
TEST_F(ConsoleTest, DrawFrameMakesTheWholeScreenBlueAndTheFrameLightCyan) {
  console.DrawFrame({"BAUDSTAT", "", ""});
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.At(row, column).attribute, kNormalOnColour) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(screen.CurrentAttribute(), kNormalOnColour);
}

TEST_F(ConsoleTest, DrawFrameOnMonochromeIsGreyOnBlack) {
  // Set before drawing, since DrawFrame picks its colours by the display kind.
  rig.video.facts.colour = false;
  console.DrawFrame({"BAUDSTAT", "", ""});
  EXPECT_EQ(screen.At(1, 1).attribute, kPlainGrey);
  EXPECT_EQ(screen.At(12, 40).attribute, kPlainGrey);
  EXPECT_EQ(screen.CurrentAttribute(), kPlainGrey);
}

struct Title {
  const char* text;
  int column;  // where its first character goes
};

struct TitleCase {
  const char* name;
  // Titles 0, 1 and 2 belong to rows 2, 3 and 4. An empty text comes with column 2, where it adds
  // nothing to the expected row.
  Title titles[3];
  int dividerRow;  // 0: none
};

class DrawFrameTitles : public ConsoleTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(DrawFrameTitles, CentresEachTitleOnItsRowWithDividerAfterTheLast) {
  const TitleCase& c = GetParam();
  // DrawFrame returns the row of the divider, or 0 when it draws none.
  EXPECT_EQ(console.DrawFrame({c.titles[0].text, c.titles[1].text, c.titles[2].text}), c.dividerRow);

  // Row 5 is the lowest row a divider can take, so these rows cover the titles and every divider
  // position.
  for (int row = 2; row <= 5; ++row) {
    SCOPED_TRACE(row);
    if (row == c.dividerRow) {
      EXPECT_EQ(screen.TextAt(row, 1, 79), Rule(204, 185));
      continue;
    }
    EXPECT_EQ(screen.At(row, 1).character, 186);
    EXPECT_EQ(screen.At(row, 79).character, 186);
    // Row 5 has no title of its own and must be blank when the divider is elsewhere.
    const Title title = row <= 4 ? c.titles[row - 2] : Title{"", 2};
    EXPECT_EQ(rig.Inside(row), InsideRow(title.text, title.column));
  }
}

// The divider goes one row below the last title that is not empty, and empty titles before it keep
// their rows. With only the third title set, rows 2 and 3 stay blank, the text is on row 4 and the
// divider on row 5.
INSTANTIATE_TEST_SUITE_P(
    Titles, DrawFrameTitles,
    ::testing::Values(
        TitleCase{"TwoTitlesDividerOnRow4", {{"BAUDSTAT 1.20", 34}, {"Download auditor", 32}, {"", 2}}, 4},
        TitleCase{"ThreeTitlesDividerOnRow5", {{"ONE", 39}, {"TWO", 39}, {"THREE", 38}}, 5},
        TitleCase{"OnlyFirstTitleDividerOnRow3", {{"BAUDSTAT", 36}, {"", 2}, {"", 2}}, 3},
        TitleCase{"OnlyThirdTitleLeavesRows2And3Blank", {{"", 2}, {"", 2}, {"LAST", 38}}, 5},
        TitleCase{"FirstAndThirdTitleLeaveRow3Blank", {{"A", 40}, {"", 2}, {"C", 40}}, 5},
        TitleCase{"NoTitleNoDivider", {{"", 2}, {"", 2}, {"", 2}}, 0}),
    CaseName());

TEST_F(ConsoleTest, DrawFrameCutsLongTitleLikeAStatus) {
  const std::string longTitle(90, 'T');
  console.DrawFrame({longTitle, "", ""});
  // The 76 characters kept fill columns 2 to 77, which leaves column 78 blank and the border in
  // column 79 whole.
  EXPECT_EQ(rig.Inside(2), std::string(76, 'T') + " ");
  EXPECT_EQ(screen.At(2, 79).character, 186);
}

struct FrameRowsCase {
  const char* name;
  // The rows the emulated screen really has, as opposed to the count the video state reports.
  int screenRows;
  int reportedRows;
  bool hercules;
  int bottomRow;
};

// Each case needs a screen of its own height, so the test builds its own rig instead of using the
// one in ConsoleTest.
class DrawFrameRows : public ::testing::TestWithParam<FrameRowsCase> {};

TEST_P(DrawFrameRows, PutsBottomBorderOnTheLastRowUsed) {
  const FrameRowsCase& c = GetParam();
  ConsoleRig rig(c.screenRows);
  rig.video.facts.rows = c.reportedRows;
  rig.video.facts.hercules = c.hercules;
  rig.FillScreen('X');
  rig.console.DrawFrame({"BAUDSTAT", "", ""});

  EXPECT_EQ(rig.console.state.ScreenRows, c.bottomRow);
  EXPECT_EQ(rig.screen.TextAt(c.bottomRow, 1, 79), Rule(200, 188));
  EXPECT_EQ(rig.screen.At(c.bottomRow - 1, 1).character, 186);
  // The frame also sets the scroll area, from row 1 to the bottom border.
  EXPECT_EQ(rig.screen.ScrollTop(), 1);
  EXPECT_EQ(rig.screen.ScrollBottom(), c.bottomRow);
  // Rows below the frame lie outside the cleared area.
  for (int row = c.bottomRow + 1; row <= c.screenRows; ++row) {
    EXPECT_EQ(rig.screen.RowText(row), std::string(80, 'X')) << "row " << row;
  }
}

// In the last two cases the screen has 25 rows but the frame ends at 24, so row 25 must keep its
// X. In the first two no row lies below the frame.
INSTANTIATE_TEST_SUITE_P(Rows, DrawFrameRows,
                         ::testing::Values(FrameRowsCase{"VgaTwentyFive", 25, 25, false, 25},
                                           FrameRowsCase{"VgaFifty", 50, 50, false, 50},
                                           FrameRowsCase{"NoRowCountUses24", 25, 0, false, 24},
                                           FrameRowsCase{"HerculesUses24", 25, 25, true, 24}),
                         CaseName());

}  // namespace
}  // namespace baudstat::console_test
