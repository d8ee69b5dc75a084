#include "scan/activity_log_scan.h"
#include "run/progress_screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "run/baudstat.h"
#include "support/case_name.h"
#include "doubles/memory_platform.h"
#include "core/runtime_failure.h"
#include "files/host_errors.h"
#include "support/board.h"
#include "support/colours.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::CaseName;
using testing::ConnectLine;
using testing::DosText;
using testing::DownloadLine;
using testing::kHighlightedShown;
using testing::kNormalShown;
using testing::SeparatorLine;
using testing::SpeedIndexOf;


std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string text;
  for (const auto& line : lines) text += line + lineEnd;
  return text;
}

class ActivityScannerTest : public ::testing::Test {
 protected:
  void AddLog(int node, const std::string& text) { mp.files.AddFile("/ACTIVITY." + std::to_string(node), text); }
  void Scan(int node) {
    ProgressScreen screen(program.console);
    ScanActivityLog(LogToScan{node, "ACTIVITY." + std::to_string(node)}, program.fileServices, mp.platform.textFiles,
                    ScanRules(program.record.tallies, program.record.call), screen);
  }
  void ScanText(const std::string& text, int node = 7) {
    AddLog(node, text);
    Scan(node);
  }
  int ScanFailure(const std::string& text) {
    try {
      ScanText(text);
    } catch (const RuntimeFailure& failure) {
      return failure.number;
    }
    ADD_FAILURE() << "the scan did not fail";
    return 0;
  }
  std::string Text(int row, int column, int length) const { return mp.screen.TextAt(row, column, length); }
  uint8_t Attribute(int row, int column) const { return mp.screen.At(row, column).attribute; }
  const TransferTallies& tallies() const { return program.record.tallies; }

  MemoryPlatform mp;
  Baudstat program{mp.platform};
};

const std::vector<std::string> kTwoCalls{
    "03/01/96 10:14  Node 7 waiting for call",
    ConnectLine("14400", "03/01/96"),
    DownloadLine("Zmodem", "1650"),
    DownloadLine("Zmodem", "2161"),
    "10:20 JOHN SMITH logged off",
    SeparatorLine(),
    ConnectLine("2400", "03/02/96"),
    DownloadLine("Ymodem", "230"),
    DownloadLine("Zmodem", "221"),
    SeparatorLine(),
};

TEST_F(ActivityScannerTest, TalliesTheDownloadsOfALog) {
  ScanText(DosText(kTwoCalls));
  EXPECT_EQ(tallies().ProtocolNames[0], "Zmodem");
  EXPECT_EQ(tallies().ProtocolNames[1], "Ymodem");
  EXPECT_EQ(tallies().DownloadCount[0][SpeedIndexOf(14400)], 1);
  EXPECT_EQ(tallies().CpsTotal[0][SpeedIndexOf(14400)], 1650);
  EXPECT_EQ(tallies().DownloadCount[0][SpeedIndexOf(2400)], 1);
  EXPECT_EQ(tallies().CpsTotal[1][SpeedIndexOf(2400)], 230);
  EXPECT_EQ(tallies().DownloadsShown, 3);
  EXPECT_EQ(tallies().FirstDate, "03/01/96");
  EXPECT_EQ(tallies().LastDate, "03/02/96");
  EXPECT_EQ(tallies().LogsRead, 1);
  EXPECT_FALSE(program.record.call.CallOpen);
  EXPECT_EQ(mp.files.OpenCount(), 0);
}

TEST_F(ActivityScannerTest, LeavesTheStatusLinesInNormalText) {
  ScanText(DosText(kTwoCalls));
  const struct {
    int row;
    std::string text;
  } lines[] = {{8, "Locating  log from node:  7 "},
               {10, "Analyzing log from node:  7 "},
               {12, "Download activity shown: 3"}};
  for (const auto& line : lines) {
    EXPECT_EQ(Text(line.row, 24, static_cast<int>(line.text.size()) + 1), line.text + " ") << "row " << line.row;
    for (int column = 24; column < 24 + static_cast<int>(line.text.size()); ++column) {
      EXPECT_EQ(Attribute(line.row, column), kNormalShown) << "row " << line.row << " column " << column;
    }
  }
}

TEST_F(ActivityScannerTest, AMissingLogIsPassedOverInSilence) {
  Scan(7);
  EXPECT_EQ(Text(8, 49, 3), " 7 ");
  EXPECT_EQ(Attribute(8, 50), kHighlightedShown);
  EXPECT_EQ(Text(8, 1, 48), std::string(48, ' '));
  EXPECT_EQ(mp.screen.RowText(10), std::string(80, ' '));
  EXPECT_EQ(mp.screen.RowText(12), std::string(80, ' '));
  EXPECT_EQ(tallies().LogsRead, 0);
}

TEST_F(ActivityScannerTest, AnEmptyLogCountsAsRead) {
  ScanText("");
  EXPECT_EQ(tallies().LogsRead, 1);
  EXPECT_EQ(tallies().DownloadsShown, 0);
  EXPECT_EQ(tallies().FirstDate, "");
  EXPECT_EQ(Text(12, 24, 27), "Download activity shown: 0 ");
}

TEST_F(ActivityScannerTest, TheLogIsFoundWhateverTheCaseOfItsName) {
  mp.files.AddFile("/activity.7", DosText(kTwoCalls));
  Scan(7);
  EXPECT_EQ(tallies().LogsRead, 1);
  EXPECT_EQ(tallies().DownloadsShown, 3);
}

TEST_F(ActivityScannerTest, ACallOpenAtTheEndOfALogRunsOnIntoTheNext) {
  AddLog(1, DosText({ConnectLine("14400", "03/01/96"), DownloadLine("Zmodem", "1000")}));
  AddLog(2, DosText({DownloadLine("Zmodem", "2000"), SeparatorLine(), DownloadLine("Zmodem", "3000")}));
  Scan(1);
  EXPECT_TRUE(program.record.call.CallOpen);
  Scan(2);
  EXPECT_EQ(tallies().DownloadCount[0][SpeedIndexOf(14400)], 2);
  EXPECT_EQ(tallies().CpsTotal[0][SpeedIndexOf(14400)], 3000);
  EXPECT_EQ(tallies().LogsRead, 2);
  EXPECT_EQ(Text(10, 24, 28), "Analyzing log from node:  2 ");
  EXPECT_EQ(Text(12, 24, 27), "Download activity shown: 2 ");
}

struct LineEndCase {
  const char* name;
  std::string lineEnd;
  std::string tail;  // after the last line end
};
void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }


class LineEndScanTest : public ActivityScannerTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndScanTest, GivesTheSameTalliesAsCrLf) {
  const std::vector<std::string> lines(kTwoCalls.begin(), kTwoCalls.end() - 1);
  ScanText(Joined(lines, GetParam().lineEnd) + GetParam().tail);
  EXPECT_EQ(tallies().DownloadsShown, 3);
  EXPECT_EQ(tallies().CpsTotal[0][SpeedIndexOf(14400)], 1650);
  EXPECT_EQ(tallies().CpsTotal[0][SpeedIndexOf(2400)], 221);
  EXPECT_EQ(tallies().CpsTotal[1][SpeedIndexOf(2400)], 230);
  EXPECT_FALSE(program.record.call.CallOpen);
}

INSTANTIATE_TEST_SUITE_P(Ends, LineEndScanTest,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n", "------"}, LineEndCase{"LfOnly", "\n", "------\n"},
                                           LineEndCase{"CrOnly", "\r", "------\r"},
                                           LineEndCase{"CtrlZAtTheEnd", "\r\n", "------\r\n\x1a"}),
                         CaseName());

TEST_F(ActivityScannerTest, NothingAfterCtrlZIsRead) {
  ScanText(DosText({ConnectLine("14400"), DownloadLine("Zmodem", "100")}) + "\x1a" +
           DosText({DownloadLine("Zmodem", "200"), SeparatorLine()}));
  EXPECT_EQ(tallies().DownloadsShown, 1);
  EXPECT_TRUE(program.record.call.CallOpen);
  EXPECT_EQ(tallies().LogsRead, 1);
}

TEST_F(ActivityScannerTest, ALineOfManyBlocksIsOneLine) {
  const std::string padding(3 << 20, 'x');
  ScanText(DosText({ConnectLine("14400"), "10:17 " + padding + " downloaded from area 3 via Zmodem (CPS = 1234)",
                    DownloadLine("Zmodem", "1000"), SeparatorLine()}));
  EXPECT_EQ(tallies().DownloadsShown, 2);
  EXPECT_EQ(tallies().CpsTotal[0][SpeedIndexOf(14400)], 2234);
}

TEST_F(ActivityScannerTest, AnOverflowStopsTheScanWithTheLiveCountShown) {
  program.record.tallies.ProtocolNames[0] = "Zmodem";
  program.record.tallies.CpsTotal[0][SpeedIndexOf(14400)] = std::numeric_limits<int32_t>::max() - 3000;
  const int number = ScanFailure(DosText({ConnectLine("14400"), DownloadLine("Zmodem", "1000"),
                                          DownloadLine("Zmodem", "1000"), DownloadLine("Zmodem", "1001"),
                                          SeparatorLine()}));
  EXPECT_EQ(number, failure::kOverflow);
  EXPECT_EQ(tallies().DownloadsShown, 2);
  EXPECT_EQ(tallies().LogsRead, 0);
  EXPECT_EQ(Text(12, 24, 27), "Download activity shown: 2 ");
  EXPECT_EQ(Attribute(12, 49), kHighlightedShown);
  EXPECT_EQ(Text(10, 24, 28), "Analyzing log from node:  7 ");
  EXPECT_EQ(Attribute(10, 24), kHighlightedShown);
}

TEST_F(ActivityScannerTest, ALogThatCannotBeReadIsARunTimeFailure) {
  mp.faults.ReadErrorAfter("ACTIVITY.*", 0, EIO);
  EXPECT_EQ(ScanFailure(DosText(kTwoCalls)), FailureNumberForErrno(EIO));
  EXPECT_EQ(tallies().LogsRead, 0);
}

TEST_F(ActivityScannerTest, ALogThatCannotBeOpenedIsARunTimeFailure) {
  mp.faults.RefuseOpen("ACTIVITY.*", EACCES);
  EXPECT_EQ(ScanFailure(DosText(kTwoCalls)), FailureNumberForErrno(EACCES));
  EXPECT_EQ(Text(8, 24, 28), "Locating  log from node:  7 ");
  EXPECT_EQ(mp.screen.RowText(10), std::string(80, ' '));
}

}  // namespace
}  // namespace baudstat
