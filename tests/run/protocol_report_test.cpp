#include "run/protocol_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "run/baudstat.h"
#include "support/case_name.h"
#include "doubles/memory_platform.h"
#include "core/runtime_failure.h"
#include "support/board.h"
#include "support/colours.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::CaseName;
using testing::DosText;
using testing::kBlack;
using testing::kHighlightedShown;
using testing::kNormalShown;
using testing::kWhite;
using testing::SpeedIndexOf;

// This and the next constant must stay above kExampleLines: namespace-scope strings in one source
// file are initialised in the order they are defined, and the example copies this one.
const std::string kRule = std::string(8, ' ') + std::string(61, '\xCD');
const std::string kPercentages = std::string(32, ' ') + "PERCENTAGES";
// The heading ends with the first rule, so indexes 0 to 8 of the example are the heading and index
// 9 is the first detail line.
constexpr size_t kHeadingLines = 9;

// Node 3 of EXAMPLE BBS: Zmodem and Xmodem-1K.
const std::vector<std::string> kExampleLines = {
    " ",
    "                                  EXAMPLE BBS",
    " ",
    "                        PROTOCOL ANALYSIS FOR NODE 3",
    " ",
    "                       Date range: 03/01/96 to 03/26/96",
    " ",
    "              PROTOCOL         BAUD       COUNT    AVG. SPEED",
    kRule,
    "              Zmodem          14,400         5        1,652",
    "              Zmodem          28,800        12        3,102",
    "              Zmodem          33,600         1        3,312",
    " ",
    "              Xmodem-1K        2,400         3          213",
    " ",
    kRule,
    "                                PERCENTAGES",
    kRule,
    " ",
    "                         Zmodem         85.7 percent.",
    "                         Xmodem-1K      14.3 percent.",
    " ",
};

std::vector<std::string> ExampleHeading() {
  return {kExampleLines.begin(), kExampleLines.begin() + kHeadingLines};
}

// The first list is taken by value and extended, so the caller's own list is unchanged.
std::vector<std::string> Concatenated(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Sets the cell instead of adding to it: a second call for the same slot and speed replaces the
// first, and the slot takes the latest name. The CPS value is a sum over all downloads in the
// cell, which the report divides by the count.
void AddTally(TransferTallies& tallies, int slot, const std::string& name, int32_t speed, int32_t count,
              int32_t cpsTotal) {
  tallies.ProtocolNames[slot] = name;
  tallies.DownloadCount[slot][SpeedIndexOf(speed)] = count;
  tallies.CpsTotal[slot][SpeedIndexOf(speed)] = cpsTotal;
}

// What the run hands the report: the node choice, the log extension, the
// BBS name and the tallies.
struct ReportInput {
  bool combined = false;
  int32_t node = 0;
  std::string extension;
  std::string bbsName;
  TransferTallies tallies;
};

// The totals are chosen to show how averages are cut: 37230 / 12 is 3102.5 and appears as 3,102,
// while 641 / 3 is 213.67 and appears as 213. Shares come from the counts, rounded to a tenth: 18
// of 21 downloads give 85.7 percent and 3 of 21 give 14.3.
void FillExample(ReportInput& input) {
  input.node = 3;
  input.extension = "3";
  input.bbsName = "EXAMPLE BBS";
  TransferTallies& tallies = input.tallies;
  tallies.FirstDate = "03/01/96";
  tallies.LastDate = "03/26/96";
  AddTally(tallies, 0, "Zmodem", 14400, 5, 8260);
  AddTally(tallies, 0, "Zmodem", 28800, 12, 37230);
  AddTally(tallies, 0, "Zmodem", 33600, 1, 3312);
  AddTally(tallies, 1, "Xmodem-1K", 2400, 3, 641);
}

// Splits a report at its line ends; every line must be ended.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The search resumes two bytes on, past both characters of the line end. Text after the last
  // line end is not returned as a line; the check below reports it, and an empty text passes with
  // no lines.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "bytes after the last line end";
  return lines;
}

class ProtocolReportTest : public ::testing::Test {
 protected:
  void SetUp() override { FillExample(input); }
  // As the run driver hands over: cursor and colours set, then the report.
  void Write() {
    program.console.Locate(14, 22);
    program.console.Colours(kWhite, kBlack);
    WriteProtocolReport(program.console, mp.platform.textFiles,
                        ReportDestination{ReportFileName(input.combined, input.extension)}, ReportHeading{input.bbsName, input.combined, input.node}, input.tallies);
  }
  int WriteFailure() {
    try {
      Write();
    } catch (const RuntimeFailure& failed) {
      return failed.number;
    }
    ADD_FAILURE() << "the report did not fail";
    return 0;
  }
  std::string File(const std::string& name) const { return mp.files.Contents("/" + name); }
  std::vector<std::string> Lines(const std::string& name = "BAUDSTAT.3") const { return LinesOf(File(name)); }
  bool ShownIn(const std::string& text, uint8_t attribute) const {
    for (int column = 22; column < 22 + static_cast<int>(text.size()); ++column) {
      if (mp.screen.At(14, column).attribute != attribute) return false;
    }
    return mp.screen.TextAt(14, 22, static_cast<int>(text.size())) == text;
  }

  // Declared before the program because the program is constructed from its platform; members are
  // built in this order and destroyed in reverse.
  MemoryPlatform mp;
  Baudstat program{mp.platform};
  ReportInput input;
};

TEST_F(ProtocolReportTest, WritesTheExampleReportByteForByte) {
  Write();
  EXPECT_EQ(File("BAUDSTAT.3"), DosText(kExampleLines));
  // A finished report must also have been closed.
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 0);
}

TEST_F(ProtocolReportTest, CombinedReportIsNamedRptAndSaysCombinedNodes) {
  // The node and extension are still set to real values here, to show that the combined choice
  // overrides both in the file name and in the heading.
  input.combined = true;
  input.node = 250;
  input.extension = "250";
  Write();
  std::vector<std::string> expected = kExampleLines;
  expected[3] = std::string(21, ' ') + "PROTOCOL ANALYSIS FOR COMBINED NODES";
  EXPECT_EQ(Lines("BAUDSTAT.RPT"), expected);
  EXPECT_FALSE(mp.files.Exists("/BAUDSTAT.250"));
}

// The file name uses the extension text as given, zeros included, while the heading prints the
// number itself: 012 against 12.
TEST_F(ProtocolReportTest, VersionThreeNodeReportTakesTheThreeDigitExtension) {
  input.node = 12;
  input.extension = "012";
  Write();
  EXPECT_EQ(Lines("BAUDSTAT.012").at(3), std::string(24, ' ') + "PROTOCOL ANALYSIS FOR NODE 12");
  EXPECT_FALSE(mp.files.Exists("/BAUDSTAT.12"));
}

TEST_F(ProtocolReportTest, ReplacesAnExistingReportOfAnyCase) {
  // Longer than the report, so old content left after the new text would show up in the
  // comparison. The existing lower-case name is kept.
  mp.files.AddFile("/baudstat.3", std::string(5000, 'x'));
  Write();
  EXPECT_EQ(File("baudstat.3"), DosText(kExampleLines));
  EXPECT_FALSE(mp.files.Exists("/BAUDSTAT.3"));
}

TEST_F(ProtocolReportTest, UsedSlotWithoutDownloadsGetsItsBlankLineAndTheMinimumShare) {
  input.tallies.ProtocolNames[2] = "Ymodem";
  Write();
  std::vector<std::string> expected = kExampleLines;
  // The later position goes in first. Inserting at 15 before this would move the closing blank
  // from index 21 to 22, and the share line would land one place too early.
  expected.insert(expected.begin() + 21, std::string(25, ' ') + "Ymodem          0.1 percent.");
  expected.insert(expected.begin() + 15, " ");
  EXPECT_EQ(Lines(), expected);
}

// With a grand total of zero there is nothing to divide by, yet each named slot still gets its
// blank line and the 0.1 percent minimum.
TEST_F(ProtocolReportTest, NoDownloadCountedGivesOnlyBlankLinesAndMinimumShares) {
  input.tallies = TransferTallies{};
  input.tallies.FirstDate = "03/01/96";
  input.tallies.LastDate = "03/26/96";
  input.tallies.ProtocolNames[0] = "Zmodem";
  input.tallies.ProtocolNames[1] = "Ymodem";
  Write();
  const std::string share = "          0.1 percent.";
  EXPECT_EQ(Lines(), Concatenated(ExampleHeading(), {" ", " ", kRule, kPercentages, kRule, " ",
                                                     std::string(25, ' ') + "Zmodem" + share,
                                                     std::string(25, ' ') + "Ymodem" + share, " "}));
}

TEST_F(ProtocolReportTest, DownloadsOfUnnamedSlotsCountInTheGrandTotal) {
  input.tallies = TransferTallies{};
  input.tallies.FirstDate = "03/01/96";
  input.tallies.LastDate = "03/26/96";
  AddTally(input.tallies, 0, "Zmodem", 14400, 1, 1234);
  // A slot without a name gets no lines of its own, but its 3 downloads still count: Zmodem has 1
  // of 4, which is 25 percent.
  AddTally(input.tallies, 4, "", 2400, 3, 600);
  Write();
  EXPECT_EQ(Lines(), Concatenated(ExampleHeading(),
                                  {"              Zmodem          14,400         1        1,234", " ", kRule,
                                   kPercentages, kRule, " ",
                                   std::string(25, ' ') + "Zmodem         25.0 percent.", " "}));
}

TEST_F(ProtocolReportTest, GrandTotalOverflowFailsAfterTheHeading) {
  // The example already holds 21 downloads, so adding the largest 32-bit count to them cannot fit.
  // The slot has no name, which leaves the sum as the place where it matters.
  input.tallies.DownloadCount[4][0] = std::numeric_limits<int32_t>::max();
  mp.files.AddFile("/BAUDSTAT.3", "an earlier report");
  EXPECT_EQ(WriteFailure(), failure::kOverflow);
  // The failure handler gives up the report and closes all files: the
  // heading written before never replaces the earlier report.
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 1);
  mp.platform.textFiles.AbandonOutputs();
  mp.platform.textFiles.CloseAll();
  EXPECT_EQ(File("BAUDSTAT.3"), "an earlier report");
  EXPECT_EQ(mp.files.OpenCount(), 0);
}

TEST_F(ProtocolReportTest, RefusedCreationFailsWithTheStatusLineStillHighlighted) {
  mp.faults.RefuseCreate("BAUDSTAT.*", EACCES);
  EXPECT_EQ(WriteFailure(), failure::kPermissionDenied);
  EXPECT_FALSE(mp.files.Exists("/BAUDSTAT.3"));
  EXPECT_TRUE(ShownIn("  Writing report for node:  3 ", kHighlightedShown));
  // A failed report does not pause, so the clock has not moved.
  EXPECT_EQ(mp.clock.Elapsed(), 0);
}

TEST_F(ProtocolReportTest, PausesOneSecondWhenDone) {
  Write();
  // Ten changes of the tenths counter: between 0.9 and 1 second.
  EXPECT_GE(mp.clock.Elapsed(), 90);
  EXPECT_LE(mp.clock.Elapsed(), 100);
}

TEST_F(ProtocolReportTest, AKeyCutsThePauseShort) {
  mp.keyboard.Type(kEnterKey);
  Write();
  // At most one tenth passes before the key is noticed, and the key is taken from the keyboard
  // instead of being left for a later prompt.
  EXPECT_LE(mp.clock.Elapsed(), 10);
  EXPECT_EQ(mp.keyboard.KeysLeft(), 0u);
  EXPECT_EQ(File("BAUDSTAT.3"), DosText(kExampleLines));
}

// A full disk that takes `bytes` bytes (counted from the end when negative).
struct DiskFullCase {
  std::string name;
  int64_t bytes;
};

std::ostream& operator<<(std::ostream& out, const DiskFullCase& c) { return out << c.name; }

class ReportDiskFullTest : public ProtocolReportTest, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(ReportDiskFullTest, KeepsTheEarlierReportAndFails) {
  const std::string full = DosText(kExampleLines);
  const int64_t bytes = GetParam().bytes;
  const auto fits = static_cast<size_t>(bytes < 0 ? static_cast<int64_t>(full.size()) + bytes : bytes);
  mp.files.AddFile("/BAUDSTAT.3", "an earlier report");
  mp.faults.DiskFullAfter(fits);
  EXPECT_EQ(WriteFailure(), failure::kDiskFull);
  EXPECT_EQ(File("BAUDSTAT.3"), "an earlier report");
  const std::vector<DirEntry> entries = mp.files.ListDirectory("/").entries;
  for (const DirEntry& entry : entries) EXPECT_FALSE(entry.hidden) << entry.name << " was left behind";
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 0);
  EXPECT_TRUE(ShownIn("  Writing report for node:  3 ", kHighlightedShown));
  EXPECT_EQ(mp.clock.Elapsed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReportDiskFullTest,
                         ::testing::ValuesIn(std::vector<DiskFullCase>{
                             {"NothingFits", 0},
                             {"OneByteFits", 1},
                             {"FullInTheDetails", 700},
                             {"AllButTheLastByteFit", -1},
                         }),
                         CaseName());

// One line of the example report after a change to the run's values.
struct ReportLineCase {
  std::string name;
  // Applied to the filled example just before writing, so a case states only its difference from
  // it.
  std::function<void(ReportInput&)> change;
  size_t line;  // 1-based
  std::string expected;
};

// Lets the test framework print a case by its name; the function inside has no readable form.
std::ostream& operator<<(std::ostream& out, const ReportLineCase& c) { return out << c.name; }

class ReportLineTest : public ProtocolReportTest, public ::testing::WithParamInterface<ReportLineCase> {};

TEST_P(ReportLineTest, WritesTheLine) {
  GetParam().change(input);
  Write();
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), GetParam().line);
  EXPECT_EQ(lines[GetParam().line - 1], GetParam().expected);
}

// Exactly thirty characters: half of that is 15, and 40 - 15 gives the expected indent of 25.
const std::string kThirtyCharacters = "THE THIRTY CHARACTER BBS NAME!";

// The negative averages fix the direction of rounding: -7 / 5 is -1.4 and becomes -2, while -10 /
// 5 is exactly -2 and must not drop to -3. For the count of millions, 1,234,567 keeps its last
// seven characters, 234,567, and 8260 divided by that count gives 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportLineTest,
    ::testing::ValuesIn(std::vector<ReportLineCase>{
        {"EmptyBbsNameIsFortyBlanks", [](ReportInput& p) { p.bbsName.clear(); }, 2, std::string(40, ' ')},
        {"ThirtyCharacterNameIndentedByTwentyFive", [](ReportInput& p) { p.bbsName = kThirtyCharacters; }, 2,
         std::string(25, ' ') + kThirtyCharacters},
        {"OverlongNameKeepsOneBlank", [](ReportInput& p) { p.bbsName = std::string(81, 'N'); }, 2,
         " " + std::string(81, 'N')},
        {"NodeNumberAfterABlank", [](ReportInput& p) { p.node = 12; }, 4,
         std::string(24, ' ') + "PROTOCOL ANALYSIS FOR NODE 12"},
        {"EmptyDates",
         [](ReportInput& p) {
           p.tallies.FirstDate.clear();
           p.tallies.LastDate.clear();
         },
         6, std::string(23, ' ') + "Date range:  to "},
        {"CountOfMillionsShowsItsLastSevenCharacters",
         [](ReportInput& p) { p.tallies.DownloadCount[0][SpeedIndexOf(14400)] = 1234567; }, 10,
         "              Zmodem          14,400   234,567            0"},
        {"NegativeCpsTotalAverageRoundsDown", [](ReportInput& p) { p.tallies.CpsTotal[0][SpeedIndexOf(14400)] = -7; },
         10, "              Zmodem          14,400         5           -2"},
        {"NegativeWholeAverageStaysWhole", [](ReportInput& p) { p.tallies.CpsTotal[0][SpeedIndexOf(14400)] = -10; },
         10, "              Zmodem          14,400         5           -2"},
        {"LowestSpeedColumn",
         [](ReportInput& p) {
           p.tallies.DownloadCount[1][SpeedIndexOf(2400)] = 0;
           AddTally(p.tallies, 1, "Xmodem-1K", 300, 3, 120);
         },
         14, "              Xmodem-1K          300         3           40"},
        {"DetailNameCutToTwelve", [](ReportInput& p) { p.tallies.ProtocolNames[1] = "Xmodem-1K-Batch!"; }, 14,
         "              Xmodem-1K-Ba     2,400         3          213"},
        {"ShareNameCutToFourteen", [](ReportInput& p) { p.tallies.ProtocolNames[1] = "Xmodem-1K-Batch!"; }, 21,
         std::string(25, ' ') + "Xmodem-1K-Batc 14.3 percent."},
        {"ShareOfEverything",
         [](ReportInput& p) {
           p.tallies.ProtocolNames[1].clear();
           p.tallies.DownloadCount[1][SpeedIndexOf(2400)] = 0;
         },
         18, std::string(25, ' ') + "Zmodem        100.0 percent."},
    }),
    CaseName());

// The status line on row 14 from column 22, without a line end.
struct StatusCase {
  std::string name;
  bool combined;
  int32_t node;
  std::string text;
};

std::ostream& operator<<(std::ostream& out, const StatusCase& c) { return out << c.name; }

class ReportStatusTest : public ProtocolReportTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReportStatusTest, ShowsTheStatusLineInNormalTextWhenDone) {
  input.combined = GetParam().combined;
  input.node = GetParam().node;
  Write();
  const std::string& text = GetParam().text;
  EXPECT_TRUE(ShownIn(text, kNormalShown)) << mp.screen.RowText(14);
  EXPECT_EQ(mp.screen.CursorRow(), 14);
  // The cursor stays just behind the text: for node 3 the text is 30 characters long, so the
  // column is 22 + 30 = 52.
  EXPECT_EQ(mp.screen.CursorColumn(), 22 + static_cast<int>(text.size()));
  EXPECT_EQ(mp.screen.At(14, 22 + static_cast<int>(text.size())).character, ' ');
}

TEST_P(ReportStatusTest, ShowsTheStatusLineHighlightedWhileWriting) {
  input.combined = GetParam().combined;
  input.node = GetParam().node;
  // Failing on the first byte stops the run before the line is redrawn in normal text, which keeps
  // the highlighted state on the screen for the check.
  mp.faults.DiskFullAfter(0);
  EXPECT_EQ(WriteFailure(), failure::kDiskFull);
  EXPECT_TRUE(ShownIn(GetParam().text, kHighlightedShown)) << mp.screen.RowText(14);
}

INSTANTIATE_TEST_SUITE_P(Status, ReportStatusTest,
                         ::testing::ValuesIn(std::vector<StatusCase>{
                             {"OneNode", false, 3, "  Writing report for node:  3 "},
                             {"LastNode", false, 250, "  Writing report for node:  250 "},
                             {"CombinedNodes", true, 250, "Writing report for combined nodes."},
                         }),
                         CaseName());

}  // namespace
}  // namespace baudstat
