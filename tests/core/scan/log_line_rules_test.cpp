#include "core/scan/log_line_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "core/runtime_failure.h"
#include "support/board.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::CaseName;
using testing::ConnectLine;
using testing::DownloadLine;
using testing::SeparatorLine;
using testing::SpeedIndexOf;

class LogLineRulesTest : public ::testing::Test {
 protected:
  // Takes the lines in order; gives how many of them counted a download.
  int Feed(const std::vector<std::string>& lines) {
    int counted = 0;
    for (const auto& line : lines) counted += ReadLogLine(line, tallies, call) ? 1 : 0;
    return counted;
  }
  int32_t Count(int slot, int32_t speed) const { return tallies.DownloadCount[slot][SpeedIndexOf(speed)]; }
  int32_t Total(int slot, int32_t speed) const { return tallies.CpsTotal[slot][SpeedIndexOf(speed)]; }
  void FillSlots() {
    for (int slot = 0; slot < kProtocolSlots; ++slot) tallies.ProtocolNames[slot] = "P" + std::to_string(slot);
  }

  TransferTallies tallies;
  CallState call;
};

TEST_F(LogLineRulesTest, CountsTheDownloadsOfACallUnderProtocolAndSpeed) {
  EXPECT_EQ(Feed({ConnectLine("14400", "03/01/96"), "10:16 READ MAIL", DownloadLine("Zmodem", "1650"),
                  DownloadLine("Ymodem", "1200"), DownloadLine("Zmodem", "1700"), SeparatorLine()}),
            3);
  EXPECT_EQ(tallies.ProtocolNames[0], "Zmodem");
  EXPECT_EQ(tallies.ProtocolNames[1], "Ymodem");
  EXPECT_EQ(tallies.ProtocolNames[2], "");
  EXPECT_EQ(Count(0, 14400), 2);
  EXPECT_EQ(Total(0, 14400), 3350);
  EXPECT_EQ(Count(1, 14400), 1);
  EXPECT_EQ(Total(1, 14400), 1200);
  EXPECT_EQ(tallies.DownloadsShown, 3);
  EXPECT_EQ(tallies.FirstDate, "03/01/96");
  EXPECT_EQ(tallies.LastDate, "03/01/96");
  EXPECT_FALSE(call.CallOpen);
}

struct CpsCase {
  const char* name;
  std::string cps;
  bool counted;
  int32_t total;
};
void PrintTo(const CpsCase& c, std::ostream* os) { *os << c.name; }


class CpsRulesTest : public LogLineRulesTest, public ::testing::WithParamInterface<CpsCase> {};

TEST_P(CpsRulesTest, CountsUpToTheCeilingOfTheCallsSpeed) {
  const CpsCase& c = GetParam();
  EXPECT_EQ(Feed({ConnectLine("14400"), DownloadLine("Zmodem", c.cps)}), c.counted ? 1 : 0);
  EXPECT_EQ(tallies.ProtocolNames[0], "Zmodem");  // the slot is taken either way
  EXPECT_EQ(Count(0, 14400), c.counted ? 1 : 0);
  EXPECT_EQ(Total(0, 14400), c.total);
  EXPECT_EQ(tallies.DownloadsShown, c.counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CpsRulesTest,
    ::testing::Values(CpsCase{"AtTheCeiling", "2160", true, 2160}, CpsCase{"OneAboveTheCeiling", "2161", false, 0},
                      CpsCase{"Zero", "0", true, 0}, CpsCase{"NoNumber", "", true, 0},
                      CpsCase{"Negative", "-12", true, -12}, CpsCase{"HalfGoesDownToEven", "2160.5", true, 2160},
                      CpsCase{"HalfGoesUpToEven", "2161.5", false, 0},
                      CpsCase{"BlankInsideNumber", "1 650", true, 1650}),
    CaseName());

TEST_F(LogLineRulesTest, DownloadWithoutCpsTakesItsSlotButIsNotCounted) {
  EXPECT_EQ(Feed({ConnectLine("14400"), "10:17 A.ZIP downloaded from area 3 via Kermit, aborted"}), 0);
  EXPECT_EQ(tallies.ProtocolNames[0], "Kermit,");
  EXPECT_EQ(Count(0, 14400), 0);
}

struct NameCase {
  const char* name;
  std::string protocolText;
  std::string expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }


class ProtocolNameTest : public LogLineRulesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProtocolNameTest, TakesUpTo12CharactersCutAtTheFirstBlank) {
  EXPECT_EQ(Feed({ConnectLine("14400"), DownloadLine(GetParam().protocolText, "1000")}), 1);
  EXPECT_EQ(tallies.ProtocolNames[0], GetParam().expected);
  EXPECT_EQ(Count(0, 14400), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProtocolNameTest,
    ::testing::Values(NameCase{"CutAtBlank", "Zmodem 8k", "Zmodem"},
                      NameCase{"LongerThan12IsCut", "HyperProtocolX", "HyperProtoco"},
                      NameCase{"Exactly12", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
                      NameCase{"BlankAfter12IsNoCut", "ABCDEFGHIJKL MN", "ABCDEFGHIJKL"},
                      NameCase{"PunctuationKept", "Ymodem-G", "Ymodem-G"},
                      NameCase{"LeadingBlankIsNoCutPoint", " Zmodem 8k", " Zmodem 8k ("}),
    CaseName());

TEST_F(LogLineRulesTest, NameAtTheEndOfTheLineIsShorter) {
  Feed({ConnectLine("14400"), "10:17 A.ZIP downloaded from area 3 (CPS = 900) via Xmodem"});
  EXPECT_EQ(tallies.ProtocolNames[0], "Xmodem");
  EXPECT_EQ(Total(0, 14400), 900);
}

TEST_F(LogLineRulesTest, NamesDifferingInCaseTakeTwoSlots) {
  Feed({ConnectLine("14400"), DownloadLine("Zmodem", "100"), DownloadLine("ZMODEM", "200"),
        DownloadLine("Zmodem", "300")});
  EXPECT_EQ(tallies.ProtocolNames[0], "Zmodem");
  EXPECT_EQ(tallies.ProtocolNames[1], "ZMODEM");
  EXPECT_EQ(Total(0, 14400), 400);
  EXPECT_EQ(Total(1, 14400), 200);
}

TEST_F(LogLineRulesTest, A22ndNameIsPassedOverWithItsSeparatorCheck) {
  std::vector<std::string> lines{ConnectLine("14400")};
  for (int slot = 0; slot < kProtocolSlots; ++slot) lines.push_back(DownloadLine("P" + std::to_string(slot), "10"));
  lines.push_back(SeparatorLine() + " " + DownloadLine("Extra", "10"));
  lines.push_back(DownloadLine("P3", "20"));
  EXPECT_EQ(Feed(lines), kProtocolSlots + 1);
  for (int slot = 0; slot < kProtocolSlots; ++slot) EXPECT_EQ(tallies.ProtocolNames[slot], "P" + std::to_string(slot));
  EXPECT_TRUE(call.CallOpen);
  EXPECT_EQ(Count(3, 14400), 2);
}

TEST_F(LogLineRulesTest, AKnownNameOnASeparatorLineIsCountedAndEndsTheCall) {
  FillSlots();
  EXPECT_EQ(Feed({ConnectLine("14400"), SeparatorLine() + " " + DownloadLine("P20", "10"),
                  DownloadLine("P3", "20")}),
            1);
  EXPECT_EQ(Count(20, 14400), 1);
  EXPECT_EQ(Count(3, 14400), 0);
  EXPECT_FALSE(call.CallOpen);
}

TEST_F(LogLineRulesTest, DownloadsOutsideACallAreNotCountedAndTakeNoSlot) {
  EXPECT_EQ(Feed({DownloadLine("Zmodem", "100"), ConnectLine("14400"), SeparatorLine(),
                  DownloadLine("Ymodem", "100")}),
            0);
  EXPECT_EQ(tallies.ProtocolNames[0], "");
  EXPECT_FALSE(call.CallOpen);
}

TEST_F(LogLineRulesTest, TheLineThatOpensACallIsAlsoADownloadAndASeparator) {
  EXPECT_EQ(Feed({"------ " + ConnectLine("14400") + " " + DownloadLine("Zmodem", "500"),
                  DownloadLine("Zmodem", "600")}),
            1);
  EXPECT_EQ(Total(0, 14400), 500);
  EXPECT_FALSE(call.CallOpen);
}

TEST_F(LogLineRulesTest, ASecondConnectLineChangesNeitherSpeedNorDates) {
  Feed({ConnectLine("14400", "03/01/96"), ConnectLine("2400", "03/02/96"), DownloadLine("Zmodem", "2000")});
  EXPECT_EQ(Count(0, 14400), 1);
  EXPECT_EQ(tallies.LastDate, "03/01/96");
}

TEST_F(LogLineRulesTest, MarkersOfAConnectLineStandInAnyOrder) {
  Feed({"14400 bps on Fri, 03/05/96 at 14400 from HOME", DownloadLine("Zmodem", "2000")});
  EXPECT_EQ(tallies.LastDate, "03/05/96");
  EXPECT_EQ(Count(0, 14400), 1);
}

TEST_F(LogLineRulesTest, BpsOnWithoutAtOpensNoCallAndTakesNoDate) {
  EXPECT_EQ(Feed({"10:15 JOHN SMITH 14400 bps on Fri, 03/01/96", DownloadLine("Zmodem", "100")}), 0);
  EXPECT_FALSE(call.CallOpen);
  EXPECT_EQ(tallies.FirstDate, "");
}

TEST_F(LogLineRulesTest, SpeedTextIsSixCharacters) {
  EXPECT_EQ(Feed({"10:15 JOHN connected at 2400bps on Fri, 03/01/96", DownloadLine("Zmodem", "360"),
                  DownloadLine("Zmodem", "361")}),
            1);
  EXPECT_EQ(Count(0, 2400), 1);
  EXPECT_EQ(tallies.LastDate, "03/01/96");
}

TEST_F(LogLineRulesTest, AnUnknownSpeedOpensNoCallButItsDatesStand) {
  EXPECT_EQ(Feed({ConnectLine("115200", "03/04/96"), DownloadLine("Zmodem", "100")}), 0);
  EXPECT_FALSE(call.CallOpen);
  EXPECT_EQ(tallies.FirstDate, "03/04/96");
  EXPECT_EQ(tallies.LastDate, "03/04/96");
  EXPECT_EQ(tallies.ProtocolNames[0], "");
}

TEST_F(LogLineRulesTest, ASeparatorMustStartInColumnOne) {
  const std::vector<std::string> notSeparators{" " + SeparatorLine(), "-----", "-----+------"};
  for (const auto& line : notSeparators) {
    call = CallState{};
    Feed({ConnectLine("14400"), line});
    EXPECT_TRUE(call.CallOpen) << line;
  }
  Feed({"------"});
  EXPECT_FALSE(call.CallOpen);
}

TEST_F(LogLineRulesTest, ADateBeyondTheLineIsEmptyUntilALaterOneComes) {
  Feed({"10:15 JOHN connected at 14400 bps on", SeparatorLine()});
  EXPECT_EQ(tallies.FirstDate, "");
  EXPECT_EQ(tallies.LastDate, "");
  Feed({"10:15 JOHN connected at 14400 bps on Fri, 03/0", SeparatorLine()});
  EXPECT_EQ(tallies.FirstDate, "03/0");
  Feed({ConnectLine("14400", "03/09/96"), SeparatorLine(), "10:15 JOHN connected at 1200 bps on"});
  EXPECT_EQ(tallies.FirstDate, "03/0");
  EXPECT_EQ(tallies.LastDate, "");
}

// A download that names no protocol has no slot to be counted under.
TEST_F(LogLineRulesTest, CpsWithoutViaIsNotCreditedToTheLastProtocol) {
  EXPECT_EQ(Feed({ConnectLine("14400"), DownloadLine("Zmodem", "100"),
                  "10:18 B.ZIP downloaded from area 3 (CPS = 200)"}),
            1);
  EXPECT_EQ(Count(0, 14400), 1);
  EXPECT_EQ(Total(0, 14400), 100);
  EXPECT_EQ(tallies.ProtocolNames[1], "");
  EXPECT_EQ(tallies.DownloadsShown, 1);
}

TEST_F(LogLineRulesTest, AnEmptyProtocolTakesNoSlotAndIsNotCounted) {
  EXPECT_EQ(Feed({ConnectLine("14400"), "10:18 B.ZIP downloaded from area 3 (CPS = 200) via "}), 0);
  EXPECT_EQ(tallies.ProtocolNames[0], "");
  EXPECT_EQ(tallies.DownloadsShown, 0);
  Feed({DownloadLine("Zmodem", "100")});
  EXPECT_EQ(tallies.ProtocolNames[0], "Zmodem");
  EXPECT_EQ(Total(0, 14400), 100);
}

TEST_F(LogLineRulesTest, DownloadsNamingNoProtocolStillGetTheirSeparatorCheck) {
  const std::vector<std::string> lines{"------ downloaded from area 3 (CPS = 200)",
                                       "------ downloaded from area 3 (CPS = 200) via "};
  for (const auto& line : lines) {
    FillSlots();
    call = CallState{};
    Feed({ConnectLine("14400"), line});
    EXPECT_FALSE(call.CallOpen) << line;
  }
}

class OverflowTest : public LogLineRulesTest {
 protected:
  void ExpectOverflow(const std::vector<std::string>& lines) {
    try {
      Feed(lines);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number, failure::kOverflow);
    }
  }
};

TEST_F(OverflowTest, CpsTotalBeyond32BitsIsFailure6AndChangesNothing) {
  tallies.ProtocolNames[0] = "Zmodem";
  const int index = SpeedIndexOf(14400);
  tallies.CpsTotal[0][index] = std::numeric_limits<int32_t>::max() - 100;
  ExpectOverflow({ConnectLine("14400"), DownloadLine("Zmodem", "101")});
  EXPECT_EQ(tallies.CpsTotal[0][index], std::numeric_limits<int32_t>::max() - 100);
  EXPECT_EQ(tallies.DownloadCount[0][index], 0);
  EXPECT_EQ(tallies.DownloadsShown, 0);
}

TEST_F(OverflowTest, NegativeCpsTotalBelow32BitsIsFailure6) {
  tallies.ProtocolNames[0] = "Zmodem";
  tallies.CpsTotal[0][SpeedIndexOf(14400)] = std::numeric_limits<int32_t>::min() + 5;
  ExpectOverflow({ConnectLine("14400"), DownloadLine("Zmodem", "-6")});
}

TEST_F(OverflowTest, DownloadsShownBeyond32BitsIsFailure6) {
  tallies.DownloadsShown = std::numeric_limits<int32_t>::max();
  ExpectOverflow({ConnectLine("14400"), DownloadLine("Zmodem", "10")});
}

TEST_F(OverflowTest, CpsValueBeyond32BitsIsFailure6) {
  ExpectOverflow({ConnectLine("14400"), DownloadLine("Zmodem", "3000000000")});
}

TEST_F(OverflowTest, SpeedBeyond32BitsIsFailure6) { ExpectOverflow({ConnectLine("9E9999")}); }

}  // namespace
}  // namespace baudstat
