// The audit's line rules against the fixed report's: the same tallies and
// call state without a date range, and every download line accounted for.
#include "core/scan/audit_rules.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/scan/log_line_rules.h"
#include "core/scan/vector_scan.h"
#include "core/runtime_failure.h"
#include "checks/activity_log_checks.h"
#include "support/board.h"
#include "support/case_name.h"
#include "support/expect_tallies.h"
#include "support/random_board.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::ConnectLine;
using testing::DownloadLine;
using testing::ExpectSameTallies;
using testing::RandomLog;
using testing::RandomLogShape;
using testing::SeparatorLine;
using testing::SpeedIndexOf;

// The lines up to the first Ctrl-Z, which ends the text.
std::vector<std::string_view> LinesOf(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

struct Audited {
  TransferTallies tallies;
  CallState call;
  AuditTallies audit;
  OtherCall other;
  int failure = 0;
  AuditState State() { return AuditState{tallies, call, audit, other}; }
};

Audited LineByLine(std::string_view text, const DateRange& range) {
  Audited result;
  try {
    for (const std::string_view line : LinesOf(text)) ReadAuditLine(line, range, result.State());
  } catch (const RuntimeFailure& failed) {
    result.failure = failed.number;
  }
  return result;
}

// The fast scan with the audit's sink, at one vector width.
Audited Scanned(std::string_view text, const DateRange& range, ScanWidth width) {
  Audited result;
  try {
    ProtocolIndex protocols(result.tallies);
    ReadAuditedLinesWith(width, text, result.tallies, result.call, protocols,
                         AuditSink(range, result.audit, result.other));
  } catch (const RuntimeFailure& failed) {
    result.failure = failed.number;
  }
  return result;
}

int64_t Accounted(const Audited& run) {
  return run.tallies.DownloadsShown + run.audit.OtherSpeedDownloads() +
         std::accumulate(run.audit.notCounted.begin(), run.audit.notCounted.end(), int64_t{0});
}

const std::vector<RandomLogShape> kShapes = {
    RandomLogShape{}, RandomLogShape{300, 30, true, false, false, false}, RandomLogShape{200, 8, true, true, false, false},
    RandomLogShape{200, 6, false, false, false, false}, RandomLogShape{300, 40, true, false, false, false, true},
    RandomLogShape{300, 40, false, false, true, false, true}};

TEST(AuditRules, WithoutARangeTheFixedTalliesAreThoseOfTheLineRules) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const std::string log = RandomLog(random, kShapes[round % kShapes.size()]);
    TransferTallies plain;
    CallState plainCall;
    int plainFailure = 0;
    try {
      for (const std::string_view line : LinesOf(log)) ReadLogLine(line, plain, plainCall);
    } catch (const RuntimeFailure& failed) {
      plainFailure = failed.number;
    }
    const Audited audited = LineByLine(log, DateRange{});
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(plainFailure, audited.failure) << where;
    ExpectSameTallies(plain, audited.tallies, where);
    EXPECT_EQ(plainCall.CallOpen, audited.call.CallOpen) << where;
    if (HasFailure()) return;
  }
}

// A range that leaves out some of the random logs' calls; with the call
// figures, as an export asks, or without, as a range alone does.
DateRange RandomLogRange(bool callFigures) {
  DateRange range;
  range.since = CalendarDate{1996, 3, 1};
  range.until = CalendarDate{1999, 12, 31};
  range.callFigures = callFigures;
  return range;
}

// The fast scan with the audit's sink at every vector width the CPU runs,
// with and without a date range, with and without the call figures,
// against the plain rules line by line.
TEST(AuditRules, TheFastScanGivesWhatTheLinesGiveAndAccountsForEveryDownloadLine) {
  std::mt19937 random(11);
  const DateRange range = RandomLogRange(true);
  const DateRange rangeAlone = RandomLogRange(false);
  for (int round = 0; round < 200; ++round) {
    const std::string log = RandomLog(random, kShapes[round % kShapes.size()]);
    for (const DateRange& r : {DateRange{}, range, rangeAlone}) {
      const Audited want = LineByLine(log, r);
      for (const ScanWidth width : {ScanWidth::k16, ScanWidth::k32, ScanWidth::k64}) {
        if (!CpuRuns(width)) continue;
        const Audited got = Scanned(log, r, width);
        const std::string where = "round " + std::to_string(round) + (r.IsSet() ? " with a range" : "") +
                                  (r.callFigures ? "" : " without the call figures") + ", " +
                                  std::to_string(ScanWidthBytes(width)) + "-byte scan";
        EXPECT_EQ(want.failure, got.failure) << where;
        if (want.failure != 0) continue;
        ExpectSameTallies(want.tallies, got.tallies, where);
        EXPECT_EQ(want.call.CallOpen, got.call.CallOpen) << where;
        EXPECT_EQ(want.other.open, got.other.open) << where;
        EXPECT_EQ(fuzz::CompareAudits(got.audit, want.audit), "") << where;
        EXPECT_EQ(Accounted(got), got.audit.downloadLines) << where;
        if (HasFailure()) return;
      }
    }
  }
}

// A range with no export leaves the call figures unread and changes
// nothing else: the fixed tallies, the reasons (outside_range among them)
// and the other speeds are those of the same range with the figures.
TEST(AuditRules, ARangeWithoutTheCallFiguresCountsAllElseAlike) {
  std::mt19937 random(13);
  const DateRange range = RandomLogRange(true);
  const DateRange rangeAlone = RandomLogRange(false);
  int64_t leftOutLines = 0;
  for (int round = 0; round < 100; ++round) {
    const std::string log = RandomLog(random, kShapes[round % kShapes.size()]);
    const Audited with = LineByLine(log, range);
    const Audited without = LineByLine(log, rangeAlone);
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(with.failure, without.failure) << where;
    if (with.failure != 0) continue;
    ExpectSameTallies(with.tallies, without.tallies, where);
    EXPECT_TRUE(without.audit.calls == CallFigures{}) << where;
    EXPECT_EQ(with.other.facts.leftOut, without.other.facts.leftOut) << where;
    AuditTallies figuresLeftOut = with.audit;
    figuresLeftOut.calls = CallFigures{};
    EXPECT_EQ(fuzz::CompareAudits(without.audit, figuresLeftOut), "") << where;
    leftOutLines += without.audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideRange)];
    if (HasFailure()) return;
  }
  EXPECT_GT(leftOutLines, 0) << "no log had a download in a call the range left out";
}

struct ReasonCase {
  const char* name;
  std::vector<std::string> lines;
  NotCountedReason reason;
};

class NotCountedLine : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NotCountedLine, IsCountedUnderItsReason) {
  Audited run;
  for (const std::string& line : GetParam().lines) ReadAuditLine(line, DateRange{}, run.State());
  std::array<int64_t, kNotCountedReasons> want{};
  want[static_cast<size_t>(GetParam().reason)] = 1;
  EXPECT_EQ(run.audit.notCounted, want);
  EXPECT_EQ(run.audit.downloadLines, 1);
}

std::vector<std::string> TableFull() {
  std::vector<std::string> lines{ConnectLine("14400")};
  for (int i = 0; i < kProtocolSlots; ++i) lines.push_back(DownloadLine("P" + std::to_string(i), "1000"));
  lines.push_back(DownloadLine("OneTooMany", "1000"));
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, NotCountedLine,
    ::testing::Values(
        ReasonCase{"AboveTheCeiling", {ConnectLine("2400"), DownloadLine("Zmodem", "361")}, NotCountedReason::kAboveCeiling},
        ReasonCase{"AboveAnOtherSpeedsCeiling", {ConnectLine("57600"), DownloadLine("Zmodem", "8641")},
                   NotCountedReason::kAboveCeiling},
        ReasonCase{"NoCps", {ConnectLine("2400"), "F downloaded from area 1 via Zmodem"}, NotCountedReason::kNoCpsValue},
        ReasonCase{"NoVia", {ConnectLine("2400"), "F downloaded from area 1 (CPS = 5)"}, NotCountedReason::kNoProtocol},
        ReasonCase{"NothingAfterVia", {ConnectLine("2400"), "F downloaded from area 1 via "}, NotCountedReason::kNoProtocol},
        ReasonCase{"OutsideACall", {DownloadLine("Zmodem", "100")}, NotCountedReason::kOutsideCall},
        ReasonCase{"AfterTheSeparator", {ConnectLine("2400"), SeparatorLine(), DownloadLine("Zmodem", "100")},
                   NotCountedReason::kOutsideCall}),
    testing::CaseName{});

TEST(AuditRules, ATwentySecondProtocolIsCountedAsATableFull) {
  Audited run;
  for (const std::string& line : TableFull()) ReadAuditLine(line, DateRange{}, run.State());
  EXPECT_EQ(run.audit.notCounted[static_cast<size_t>(NotCountedReason::kTableFull)], 1);
  EXPECT_EQ(run.tallies.DownloadsShown, kProtocolSlots);
}

TEST(AuditRules, CallsAtOtherSpeedsAreCountedApartAndEndAtASeparatorOrAKnownCall) {
  Audited run;
  for (const std::string& line :
       {ConnectLine("57600"), DownloadLine("Zmodem", "5000"), DownloadLine("Zmodem", "5100"), SeparatorLine(),
        DownloadLine("Zmodem", "100"), ConnectLine("115200"), DownloadLine("Ymodem", "9000"), ConnectLine("14400"),
        DownloadLine("Zmodem", "1600")}) {
    ReadAuditLine(line, DateRange{}, run.State());
  }
  ASSERT_EQ(run.audit.otherSpeeds.size(), 2u);
  EXPECT_EQ(run.audit.otherSpeeds[0].name, "Zmodem");
  EXPECT_EQ(run.audit.otherSpeeds[0].bySpeed.at(57600).downloads, 2);
  EXPECT_EQ(run.audit.otherSpeeds[0].bySpeed.at(57600).cpsTotal, 10100);
  EXPECT_EQ(run.audit.otherSpeeds[1].bySpeed.at(115200).downloads, 1);
  EXPECT_EQ(run.audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideCall)], 1);
  // The known call takes its own download and leaves the other tallies alone.
  EXPECT_EQ(run.tallies.DownloadCount[0][SpeedIndexOf(14400)], 1);
  EXPECT_EQ(run.tallies.ProtocolNames[0], "Zmodem");
  EXPECT_EQ(run.tallies.ProtocolNames[1], "");
  EXPECT_FALSE(run.other.open);
}

struct RangeCase {
  const char* name;
  std::string date;
  bool opens;
};

class DateRangeLine : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DateRangeLine, OpensACallAndTakesItsDateOnlyInsideTheRange) {
  DateRange range;
  range.since = CalendarDate{1999, 12, 31};
  range.until = CalendarDate{2000, 1, 2};
  Audited run;
  ReadAuditLine(ConnectLine("14400", GetParam().date), range, run.State());
  EXPECT_EQ(run.call.CallOpen, GetParam().opens);
  EXPECT_EQ(run.tallies.LastDate, GetParam().opens ? GetParam().date : "");
}

INSTANTIATE_TEST_SUITE_P(Dates, DateRangeLine,
                         ::testing::Values(RangeCase{"FirstDayInclusive", "12/31/99", true},
                                           RangeCase{"LastDayInclusive", "01/02/00", true},
                                           RangeCase{"AcrossTheCentury", "01/01/00", true},
                                           RangeCase{"DayBefore", "12/30/99", false},
                                           RangeCase{"DayAfter", "01/03/00", false},
                                           RangeCase{"YearSeventyNineIs2079", "01/01/79", false},
                                           RangeCase{"NotADate", "13/45/99", false},
                                           RangeCase{"NoDateAtAll", "", false}),
                         testing::CaseName{});

}  // namespace
}  // namespace baudstat

namespace baudstat {
namespace {

TEST(AuditRules, ACallAtAKnownSpeedOutsideTheRangeEndsACallAtAnotherSpeed) {
  DateRange range;
  range.until = CalendarDate{1996, 3, 31};
  Audited run;
  for (const std::string& line : {testing::ConnectLine("57600", "03/02/96"), testing::DownloadLine("Zmodem", "5000"),
                                  testing::ConnectLine("14400", "04/20/96"), testing::DownloadLine("Zmodem", "1600")}) {
    ReadAuditLine(line, range, run.State());
  }
  EXPECT_EQ(run.audit.OtherSpeedDownloads(), 1);
  EXPECT_EQ(run.audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideRange)], 1);
  EXPECT_EQ(run.audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideCall)], 0);
  EXPECT_FALSE(run.other.open);
  EXPECT_EQ(run.tallies.LastDate, "03/02/96");
}

}  // namespace
}  // namespace baudstat
