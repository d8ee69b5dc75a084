// Whole runs: the command line or the keys typed, the board on disk, and
// what the run leaves behind: the final screen, the files, the tones, the
// time it waited and its exit status.
#include <gtest/gtest.h>

#include "run/run_fixture.h"

namespace baudstat::testing {
namespace {

// The expected text has no leading or trailing blanks, since ShownRowText is compared with it as a
// whole row.
constexpr const char* kTitle1 = "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops";

class WholeRun : public ::testing::Test, public RunFixture {};

TEST_F(WholeRun, NodeSevenOnAVersionFourBoardWritesItsReport) {
  Config({});
  SimpleLog("ACTIVITY.7", 3);
  EXPECT_EQ(RunWith("7"), 0);

  EXPECT_TRUE(mp.files.Exists("/bbs/BAUDSTAT.7"));
  // The arguments are row, first column and width. The expected text is 28 characters long, so the
  // two blanks before the number and the one after it are part of the check.
  EXPECT_EQ(Shown(8, 24, 28), "Locating  log from node:  7 ");
  EXPECT_EQ(Shown(10, 24, 28), "Analyzing log from node:  7 ");
  EXPECT_EQ(Shown(12, 24, 26), "Download activity shown: 3");
  EXPECT_EQ(Shown(14, 22, 30), "  Writing report for node:  7 ");
  for (const int row : {8, 10, 12, 14}) EXPECT_EQ(ShownAttribute(row, 24), kNormalShown) << "row " << row;
  // The frame moved up one row: its bottom border is on row 24, the cursor below it.
  EXPECT_EQ(mp.screen.At(24, 1).character, 200);
  // In code page 437, 200 and 188 are the lower left and lower right corners of a double-line
  // frame, so this pair fixes both the row and the width of the border.
  EXPECT_EQ(mp.screen.At(24, 79).character, 188);
  EXPECT_EQ(ShownRowText(2), kTitle1);
  EXPECT_EQ(mp.screen.CursorRow(), 25);
  EXPECT_EQ(mp.screen.CursorColumn(), 1);
  EXPECT_TRUE(mp.speaker.tones.empty());
  // The clock counts hundredths of a second, so 90 to 105 brackets a pause of 100 with some slack
  // for how it is measured.
  EXPECT_GE(mp.clock.Elapsed(), 90);  // the one-second pause after the report
  EXPECT_LE(mp.clock.Elapsed(), 105);
  EXPECT_EQ(program->record.tallies.LogsRead, 1);
  EXPECT_EQ(program->record.tallies.DownloadsShown, 3);
  // A text file still counted here would mean the run ended without closing the log or the report.
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 0);
}

TEST_F(WholeRun, VersionThreeBoardReadsThreeDigitLogNames) {
  Config({.version = "3.00"});
  // The board holds no ACTIVITY.7, so a run that did not pad the number would find no log and end
  // with status 1. The report takes the same three-digit ending.
  SimpleLog("ACTIVITY.007", 2);
  EXPECT_EQ(RunWith("7"), 0);
  EXPECT_TRUE(mp.files.Exists("/bbs/BAUDSTAT.007"));
  EXPECT_EQ(program->record.tallies.DownloadsShown, 2);
}

TEST_F(WholeRun, LogNameIsFoundWhateverItsCase) {
  Config({});
  // The log is stored in small letters while the program's own spelling is ACTIVITY, so the lookup
  // has to ignore case to reach the two downloads.
  SimpleLog("activity.7", 2);
  EXPECT_EQ(RunWith("7"), 0);
  EXPECT_EQ(program->record.tallies.DownloadsShown, 2);
}

struct AllNodesCase {
  const char* name;
  const char* commandLine;
};

class AllNodes : public ::testing::TestWithParam<AllNodesCase>, public RunFixture {};

TEST_P(AllNodes, CombineEveryLogFoundIntoOneReport) {
  Config({});
  // Counts of 1, 2 and 4 give a different sum for each choice of logs, so the total of 7 below
  // proves that the three were read and none twice.
  SimpleLog("ACTIVITY.1", 1);
  SimpleLog("ACTIVITY.3", 2);
  SimpleLog("ACTIVITY.250", 4);
  EXPECT_EQ(RunWith(GetParam().commandLine), 0);

  EXPECT_EQ(program->record.tallies.LogsRead, 3);
  EXPECT_EQ(program->record.tallies.DownloadsShown, 7);
  EXPECT_TRUE(program->record.choice.CombinedReport);
  // Row 8 is rewritten as the search moves on, so what remains is the last node tried, 250, the
  // top of the valid range.
  EXPECT_EQ(Shown(8, 24, 30), "Locating  log from node:  250 ");
  EXPECT_EQ(Shown(14, 22, 34), "Writing report for combined nodes.");
  const std::string report = mp.files.Contents("/bbs/BAUDSTAT.RPT");
  // The blanks and the CR LF belong to the searched text, which checks the indent and the DOS line
  // ending along with the heading.
  EXPECT_NE(report.find(std::string(21, ' ') + "PROTOCOL ANALYSIS FOR COMBINED NODES\r\n"), std::string::npos);
}

// Case and leading blanks do not matter to the choice. A trailing blank does: "ALL " is among the
// refusals further down.
INSTANTIATE_TEST_SUITE_P(Choices, AllNodes,
                         ::testing::Values(AllNodesCase{"All", "ALL"}, AllNodesCase{"LowerCase", "all"},
                                           AllNodesCase{"Mixed", "All"}, AllNodesCase{"Star", "*"},
                                           AllNodesCase{"LeadingBlanks", "   *"}),
                         CaseName{});

struct RefusalCase {
  const char* name;
  const char* commandLine;
  const char* keys;  // typed at the prompt when the command line is empty
  int row;
  const char* message;
  uint8_t attribute;
};

class Refusal : public ::testing::TestWithParam<RefusalCase>, public RunFixture {};

// A refused entry ends with status 2, which sets it apart from a missing log (1) and from a
// trapped failure (3).
TEST_P(Refusal, ShowsItsMessageWithTwoTonesAndAPause) {
  const RefusalCase& c = GetParam();
  Config({});
  // A log for node 7 is on the board, so the missing report at the end comes from the refusal and
  // not from an empty board.
  SimpleLog("ACTIVITY.7", 1);
  // The keys are queued before the run starts, because the prompt reads them while RunWith is
  // still working.
  mp.keyboard.TypeText(c.keys);
  EXPECT_EQ(RunWith(c.commandLine), 2);

  EXPECT_EQ(ShownRowText(c.row), c.message);
  const std::string message = c.message;
  // Messages are centred on column 40, and the halving drops the remainder: the 43 characters of
  // kNodeZero give 40 - 21 = 19. The attribute is thus taken from the message itself and not from
  // the blanks beside it.
  const int column = 40 - static_cast<int>(message.size()) / 2;
  EXPECT_EQ(ShownAttribute(c.row, column), c.attribute);
  // The second tone tells the endings apart: 440 after a refusal, 550 after a trapped failure.
  EXPECT_EQ(Tones(), (std::vector<int>{660, 440}));
  EXPECT_GE(mp.clock.Elapsed(), 290);  // three seconds, less at most one tenth
  EXPECT_LE(mp.clock.Elapsed(), 305);
  EXPECT_FALSE(mp.files.Exists("/bbs/BAUDSTAT.7"));
  EXPECT_NE(program->console.failure.diagnostic.find(c.message), std::string::npos);
}

constexpr const char* kNodeZero = "Node 0 does not support protocol transfers!";
constexpr const char* kUnparsable = "Unable to parse your command line entry.";
constexpr const char* kOutOfRange = "Valid node numbers must be between 1 - 250";

// Text that yields no number counts as 0, hence the node 0 message for "X", "**" and three blanks.
// Fractions are floored before the range is tested, so 0.5 becomes 0 but -0.5 becomes -1 and gets
// the other message. A number outside the range is reported differently by its source: on row 12
// for the command line, on row 15 for the prompt.
INSTANTIATE_TEST_SUITE_P(
    Entries, Refusal,
    ::testing::Values(RefusalCase{"CommandLineZero", "0", "", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"CommandLineHalf", "0.5", "", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"AllWithTrailingBlank", "ALL ", "", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"TwoStars", "**", "", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"Letter", "X", "", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"Above250", "251", "", 12, kUnparsable, kNormalShown},
                      RefusalCase{"Negative", "-3", "", 12, kUnparsable, kNormalShown},
                      RefusalCase{"NegativeHalfFloorsToMinusOne", "-0.5", "", 12, kUnparsable, kNormalShown},
                      RefusalCase{"PromptZero", "", "0\n", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"PromptZeros", "", "000\n", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"PromptThreeBlanks", "", "   \n", 15, kNodeZero, kHighlightedShown},
                      RefusalCase{"Prompt300", "", "300\n", 15, kOutOfRange, kNormalShown}),
    CaseName{});

struct AcceptedNodeCase {
  const char* name;
  const char* commandLine;
  int32_t node;
};

class AcceptedNode : public ::testing::TestWithParam<AcceptedNodeCase>, public RunFixture {};

TEST_P(AcceptedNode, ReadsTheNodeTheTextNames) {
  Config({});
  const std::string node = std::to_string(GetParam().node);
  // This is the sole log on the board, so reading the text as another node would end in status 1.
  SimpleLog("ACTIVITY." + node, 1);
  EXPECT_EQ(RunWith(GetParam().commandLine), 0);
  EXPECT_EQ(program->record.choice.NodeNumber, GetParam().node);
  EXPECT_TRUE(mp.files.Exists("/bbs/BAUDSTAT." + node));
}

// Reading stops at the first character that cannot belong to the number, but blanks are skipped
// even between digits: "12abc" and "1 2" both give 12. The fraction in 2.7 is dropped.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptedNode,
                         ::testing::Values(AcceptedNodeCase{"LeadingBlanks", "  12", 12},
                                           AcceptedNodeCase{"TrailingLetters", "12abc", 12},
                                           AcceptedNodeCase{"Fraction", "2.7", 2},
                                           AcceptedNodeCase{"Last", "250", 250},
                                           AcceptedNodeCase{"BlankInside", "1 2", 12}),
                         CaseName{});

TEST_F(WholeRun, MissingLogSaysSoOnRowFourteenWithoutAPause) {
  Config({});
  EXPECT_EQ(RunWith("9"), 1);
  EXPECT_EQ(Shown(14, 22, 41), "No ACTIVITY.* files found - nothing done.");
  EXPECT_EQ(ShownAttribute(14, 22), kHighlightedShown);
  EXPECT_EQ(mp.clock.Elapsed(), 0);
  EXPECT_TRUE(mp.speaker.tones.empty());
  EXPECT_EQ(program->console.failure.diagnostic, "no activity log found: ACTIVITY.9 is not in /bbs (no ACTIVITY.* file there)");
  // The run stopped on the last row of the frame... the cursor is below it.
  EXPECT_EQ(mp.screen.CursorRow(), 25);
}

TEST_F(WholeRun, AllNodesWithoutAnyLogSaysSoAndShowsTheLastNode) {
  Config({});
  EXPECT_EQ(RunWith("ALL"), 1);
  // With no log to find, the search still runs through to node 250 before it gives up.
  EXPECT_EQ(Shown(8, 24, 30), "Locating  log from node:  250 ");
  EXPECT_EQ(Shown(14, 22, 41), "No ACTIVITY.* files found - nothing done.");
}

TEST_F(WholeRun, ElevenNinesOverflowIntoFailureSix) {
  Config({});
  EXPECT_EQ(RunWith("99999999999"), 3);
  EXPECT_EQ(program->console.failure.handled.number, 6);
  EXPECT_EQ(ShownRowText(21), "++ TRACEBACK: 6");
  EXPECT_EQ(ShownRowText(22), ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  EXPECT_EQ(Tones(), (std::vector<int>{660, 550}));
}

struct PromptCase {
  const char* name;
  std::vector<Key> keys;
  int status;
  int32_t node;            // the node chosen; 0 when the prompt was left
  // Left empty, it skips the check of the field, as in the cases where the run goes on past the
  // prompt.
  std::string fieldShown;  // columns 58 to 60 of row 12 at the end
  int beeps;
};

// A typed character has scan code 0, while the arrow and Delete keys below have character 0 and
// are told apart by scan code. The cast is needed because braces do not allow narrowing from char
// to uint8_t.
Key Char(char c) { return Key{static_cast<uint8_t>(c), 0}; }
const Key kLeft{0, scan::kLeft};
const Key kDelete{0, scan::kDelete};
const Key kRight{0, scan::kRight};
// Code page 437 character 249 is the dot that fills an unused position of the field. It is a
// string so that the cases can join it with +.
const std::string kDot(1, static_cast<char>(249));

class Prompt : public ::testing::TestWithParam<PromptCase>, public RunFixture {};

TEST_P(Prompt, TypedKeysChooseTheNode) {
  const PromptCase& c = GetParam();
  Config({});
  // Nodes 7 and 15 are the two choices the cases arrive at, so status 0 depends on the keys alone.
  SimpleLog("ACTIVITY.7", 1);
  SimpleLog("ACTIVITY.15", 1);
  for (const Key key : c.keys) mp.keyboard.Type(key);
  EXPECT_EQ(RunWith(""), c.status);
  EXPECT_EQ(program->record.choice.NodeNumber, c.node);
  if (c.node != 0) {
    EXPECT_TRUE(mp.files.Exists("/bbs/BAUDSTAT." + std::to_string(c.node)));
  }
  int beeps = 0;
  // The prompt beeps at 440. A finished run sounds no tones of its own, so counting this frequency
  // counts the rejected keys.
  for (const int frequency : Tones()) beeps += frequency == 440 ? 1 : 0;
  EXPECT_EQ(beeps, c.beeps);
  if (!c.fieldShown.empty()) {
    // The label takes 44 columns from column 14, so it ends at 57 and the three-position field
    // starts at 58.
    EXPECT_EQ(Shown(12, 14, 44), "Node number of the LOG to analyze: ACTIVITY.");
    EXPECT_EQ(Shown(12, 58, 3), c.fieldShown);
  }
}

// The field holds three digits: in 0, 0, 7, 9 the fourth key beeps and is dropped, leaving 007,
// node 7. Keys that take back remove the last digit, so 1, 9, Left, 5 gives 15. Enter on an empty
// field leaves the prompt with status 0, whereas three typed blanks are an entry and are refused
// as node 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, Prompt,
    ::testing::Values(
        PromptCase{"SevenEnter", {Char('7'), kEnterKey}, 0, 7, "", 0},
        PromptCase{"ZeroZeroSeven", {Char('0'), Char('0'), Char('7'), kEnterKey}, 0, 7, "", 0},
        PromptCase{"BackspaceCorrects", {Char('1'), Char('2'), kBackspaceKey, Char('5'), kEnterKey}, 0, 15, "", 0},
        PromptCase{"LeftArrowTakesBack", {Char('1'), Char('9'), kLeft, Char('5'), kEnterKey}, 0, 15, "", 0},
        PromptCase{"DeleteTakesBack", {Char('1'), Char('9'), kDelete, Char('5'), kEnterKey}, 0, 15, "", 0},
        PromptCase{"LetterIgnored", {Char('1'), Char('x'), Char('5'), kEnterKey}, 0, 15, "", 0},
        PromptCase{"RightArrowIgnored", {Char('7'), kRight, kEnterKey}, 0, 7, "", 0},
        PromptCase{"FourthDigitBeeps", {Char('0'), Char('0'), Char('7'), Char('9'), kEnterKey}, 0, 7, "", 1},
        PromptCase{"EscapeAfterTwoDigits", {Char('1'), Char('2'), kEscapeKey}, 0, 0, "12" + kDot, 0},
        PromptCase{"EnterOnEmptyField", {kEnterKey}, 0, 0, kDot + kDot + kDot, 0}),
    CaseName{});

TEST_F(WholeRun, EscapeAtThePromptEndsQuietly) {
  Config({});
  SimpleLog("ACTIVITY.7", 1);
  // A digit is typed first to show that Escape drops a half-made entry instead of accepting node
  // 1.
  mp.keyboard.Type(Char('1'));
  mp.keyboard.Type(kEscapeKey);
  EXPECT_EQ(RunWith(""), 0);
  EXPECT_EQ(program->record.config.WildcatVersion, 0);  // the configuration was never read
  EXPECT_EQ(program->record.tallies.LogsRead, 0);
  EXPECT_EQ(mp.clock.Elapsed(), 0);
  EXPECT_TRUE(program->console.failure.diagnostic.empty());
}

TEST_F(WholeRun, PromptNodeFifteenIsScanned) {
  Config({});
  SimpleLog("ACTIVITY.15", 2);
  // Backspace removes the 2, which leaves 15. If it were ignored the field would hold 125, a valid
  // node without a log, and the run would end with status 1.
  for (const Key key : {Char('1'), Char('2'), kBackspaceKey, Char('5'), kEnterKey}) mp.keyboard.Type(key);
  EXPECT_EQ(RunWith(""), 0);
  EXPECT_EQ(program->record.choice.NodeNumber, 15);
  EXPECT_TRUE(mp.files.Exists("/bbs/BAUDSTAT.15"));
}

}  // namespace
}  // namespace baudstat::testing
