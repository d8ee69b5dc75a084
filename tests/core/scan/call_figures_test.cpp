// The call figures as the audit's line rules count them: calls, days,
// hours, files and callers on small logs, and the figures of lines read in
// parts and added up equal to those of reading them in one go.
#include "core/scan/call_figures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/scan/audit_rules.h"
#include "core/scan/whole_lines.h"
#include "support/board.h"
#include "support/random_board.h"

namespace baudstat {
namespace {

using testing::DosText;
using testing::SeparatorLine;

constexpr CalendarDate kMarch1{1996, 3, 1};
constexpr CalendarDate kMarch2{1996, 3, 2};

std::string Connect(const std::string& time, const std::string& caller, const std::string& speed,
                    const std::string& date) {
  return time + " " + caller + " connected at " + speed + " bps on Fri, " + date;
}
std::string Download(const std::string& time, const std::string& file, const std::string& cps = "1500") {
  return time + " " + file + " downloaded from area 1 via Zmodem (CPS = " + cps + ")";
}

struct Scan {
  TransferTallies tallies;
  CallState call;
  OtherCall other;
  // The lines by the audit's plain rules, one by one; the fast scan with
  // the audit's sink must give the same figures and leave the same call.
  AuditTallies Read(const std::vector<std::string>& lines, const DateRange& range = {}) {
    TransferTallies fastTallies = tallies;
    CallState fastCall = call;
    OtherCall fastOther = other;
    AuditTallies fast;
    ScanRules(fastTallies, fastCall, AuditScan{&fast, &fastOther, &range}).Read(DosText(lines));
    AuditTallies audit;
    for (const std::string& line : lines) ReadAuditLine(line, range, AuditState{tallies, call, audit, other});
    EXPECT_TRUE(fast.calls == audit.calls) << "the fast scan's call figures differ from the plain rules'";
    EXPECT_TRUE(fastOther.facts == other.facts) << "the fast scan left another call open";
    return audit;
  }
};

TEST(CallFigures, CountCallsDaysHoursFilesAndCallers) {
  Scan scan;
  const AuditTallies audit = scan.Read({
      Connect("09:59", "Ed Brown", "14400", "03/01/96"), Download("09:59", "doom19s.zip"),
      Download("10:01", "DOOM19S.ZIP"), SeparatorLine(),
      // No " connected", a one-digit hour and a day after.
      "23:10 ED BROWN at 2400 bps on Sat, 03/02/96", Download("9:05 ", "TELIX.ZIP", "200"), SeparatorLine(),
      // A call at another speed: counted among the calls and its downloads.
      Connect("24:00", "ann", "57600", "03/02/96"), Download("24:00", "X.ZIP", "5000"), SeparatorLine(),
      // A call with no download, and one of unknown date.
      Connect("12:00", "SUE", "9600", "03/02/96"), SeparatorLine(),
      Connect("12:30", "SUE", "9600", "13/45/96"), Download("12:31", "", "200"), SeparatorLine(),
      // A download outside any call counts nowhere here.
      Download("13:00", "STRAY.ZIP")});
  const CallFigures& f = audit.calls;
  EXPECT_EQ(f.calls, 5);
  ASSERT_EQ(f.days.size(), 2u);
  EXPECT_EQ(f.days.at(kMarch1).calls, 1);
  EXPECT_EQ(f.days.at(kMarch1).downloads, 2);
  EXPECT_EQ(f.days.at(kMarch2).calls, 3);
  EXPECT_EQ(f.days.at(kMarch2).downloads, 2);
  EXPECT_EQ(f.unknownDate.calls, 1);
  EXPECT_EQ(f.unknownDate.downloads, 1);
  EXPECT_EQ(f.hours[9], 1);
  EXPECT_EQ(f.hours[10], 1);
  EXPECT_EQ(f.hours[12], 1);
  EXPECT_EQ(f.noHour, 2);  // "9:05 " and "24:00"
  ASSERT_EQ(f.files.size(), 4u);
  EXPECT_EQ(f.files.at("DOOM19S.ZIP").shown, "doom19s.zip");  // as first met
  EXPECT_EQ(f.files.at("DOOM19S.ZIP").downloads, 2);
  EXPECT_EQ(f.files.at("DOOM19S.ZIP").latest, kMarch1);
  EXPECT_EQ(f.files.at("X.ZIP").latest, kMarch2);
  EXPECT_EQ(f.files.at("(UNKNOWN)").downloads, 1);
  EXPECT_EQ(f.files.at("(UNKNOWN)").latest, std::nullopt);
  EXPECT_EQ(f.files.count("STRAY.ZIP"), 0u);
  ASSERT_EQ(f.callers.size(), 3u);
  EXPECT_EQ(f.callers.at("ED BROWN").shown, "Ed Brown");
  EXPECT_EQ(f.callers.at("ED BROWN").calls, 2);
  EXPECT_EQ(f.callers.at("ED BROWN").downloads, 3);
  EXPECT_EQ(f.callers.at("24:00 ANN").calls, 1);  // no time of day to take off
  EXPECT_EQ(f.callers.at("SUE").calls, 2);
  EXPECT_EQ(f.callers.at("SUE").downloads, 1);
  EXPECT_EQ(f.bySpeed.at(14400).calls, 1);
  EXPECT_EQ(f.bySpeed.at(14400).withDownload, 1);
  EXPECT_EQ(f.bySpeed.at(57600).withDownload, 1);
  EXPECT_EQ(f.bySpeed.at(9600).calls, 2);
  EXPECT_EQ(f.bySpeed.at(9600).withDownload, 1);
  EXPECT_EQ(audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideCall)], 1);
}

// Downloads the audit does not count are in no figure.
TEST(CallFigures, LeaveOutDownloadsNotCounted) {
  Scan scan;
  const AuditTallies audit = scan.Read({Connect("10:00", "ED", "14400", "03/01/96"),
                                        "10:01 A.ZIP downloaded from area 1 via Zmodem", Download("10:02", "B.ZIP", "99999"),
                                        SeparatorLine()});
  EXPECT_EQ(audit.calls.calls, 1);
  EXPECT_TRUE(audit.calls.files.empty());
  EXPECT_EQ(audit.calls.bySpeed.at(14400).withDownload, 0);
  EXPECT_EQ(audit.calls.days.at(kMarch1).downloads, 0);
}

// The file of a download line, on lines near the usual "HH:MM NAME
// downloaded from" and on lines of other shapes: the fast scan, which tries
// the usual shape first, names the file as the plain rule does.
TEST(CallFigures, NameTheFileOfEveryShapeOfDownloadLine) {
  const std::string tail = "downloaded from area 1 via Zmodem (CPS = 1500)";
  const std::string longName(70, 'q');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"10:01 a.zip " + tail, "a.zip"},
      {"10:01 12:30 " + tail, "12:30"},            // a word like a time, not the line's own
      {"10:01 10:01 " + tail, "(unknown)"},        // the line's own time of day
      {"10:01 " + tail, "(unknown)"},              // no word before the marker
      {"10:01  a.zip " + tail, "a.zip"},           // two blanks after the time
      {"10:01 a.zip  " + tail, "a.zip"},           // two blanks before the marker
      {"10:01 user got a.zip " + tail, "a.zip"},   // more words than one
      {"24:00 a.zip " + tail, "a.zip"},            // no time of day
      {"24:00 24:00 " + tail, "24:00"},
      {"a.zip " + tail, "a.zip"},
      {tail, "(unknown)"},
      {"10:01 " + longName + " " + tail, longName},  // longer than a name is
      {"10:01 TWENTY.CHARACTERS.ZIP " + tail, "TWENTY.CHARACTERS.ZIP"},
      {"10:01 a.zip " + tail + " b.zip downloaded from", "a.zip"},
  };
  for (const auto& [line, file] : cases) {
    SCOPED_TRACE(line);
    Scan scan;
    // Lines after it, so that the fast scan reads it rather than handing
    // the text's last lines to the plain rules.
    std::vector<std::string> lines = {Connect("10:00", "ED", "14400", "03/01/96"), line, SeparatorLine()};
    lines.insert(lines.end(), 8, "10:30 Ed is reading the bulletins of the board, one after another");
    const AuditTallies audit = scan.Read(lines);
    ASSERT_EQ(audit.calls.files.size(), 1u);
    EXPECT_EQ(audit.calls.files.begin()->second.shown, file);
    EXPECT_EQ(audit.calls.files.begin()->second.downloads, 1);
  }
}

// The caller of a connect line wherever its first " at " stands, and of
// every length: the fast scan names the caller as the plain rule does.
TEST(CallFigures, NameTheCallerOfEveryShapeOfConnectLine) {
  const std::string tail = "14400 bps on Fri, 03/01/96";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"10:00 Pat connected at " + tail, "Pat"},
      {"10:00 Matt Pat connected at " + tail, "Matt Pat"},
      {"10:00 Kat Atwood connected at " + tail, "Kat Atwood"},
      {"10:00 connected at " + tail, "connected"},
      {"10:00  at " + tail, "(unknown)"},
      {"Kat at " + tail, "Kat"},
      {"10:00 Tatiana Oates at " + tail, "Tatiana Oates"},
      {"10:00 Sixteen Letters connected at " + tail, "Sixteen Letters"},
      {"10:00 Fifteen Lettrs connected at " + tail, "Fifteen Lettrs"},
      {"10:00 " + std::string(40, 'w') + " connected at " + tail, std::string(40, 'w')},
  };
  for (const auto& [line, caller] : cases) {
    SCOPED_TRACE(line);
    Scan scan;
    std::vector<std::string> lines = {line, Download("10:01", "A.ZIP"), SeparatorLine()};
    lines.insert(lines.end(), 8, "10:30 Ed is reading the bulletins of the board, one after another");
    const AuditTallies audit = scan.Read(lines);
    ASSERT_EQ(audit.calls.callers.size(), 1u);
    EXPECT_EQ(audit.calls.callers.begin()->second.shown, caller);
    EXPECT_EQ(audit.calls.callers.begin()->second.calls, 1);
  }
}

struct RangeCase {
  const char* name;
  std::vector<std::string> lines;
  int64_t calls;
  int64_t counted;
  int64_t outsideRange;
  int64_t outsideCall;
};

// Downloads in a call the range left out are outside the range, up to the
// next separator or the next call; after that, stray lines are outside a call.
TEST(CallFigures, ARangeLeavesCallsOutWithTheirDownloads) {
  DateRange range;
  range.since = kMarch2;
  const std::vector<RangeCase> cases = {
      {"LeftOutThenStray",
       {Connect("10:00", "ED", "14400", "03/01/96"), Download("10:01", "A.ZIP"), SeparatorLine(),
        Download("10:02", "B.ZIP")},
       0, 0, 1, 1},
      {"LeftOutAtAnotherSpeed",
       {Connect("10:00", "ED", "57600", "03/01/96"), Download("10:01", "A.ZIP", "5000"), SeparatorLine()},
       0, 0, 1, 0},
      {"UnreadableDateIsLeftOut",
       {Connect("10:00", "ED", "14400", "13/45/96"), Download("10:01", "A.ZIP"), SeparatorLine()}, 0, 0, 1, 0},
      {"EndedByACallInside",
       {Connect("10:00", "ED", "14400", "03/01/96"), Download("10:01", "A.ZIP"),
        Connect("10:05", "SUE", "14400", "03/02/96"), Download("10:06", "B.ZIP"), SeparatorLine()},
       1, 1, 1, 0},
      {"AZeroSpeedOpensNothing",
       {Connect("10:00", "ED", "0", "03/01/96"), Download("10:01", "A.ZIP"), SeparatorLine()}, 0, 0, 0, 1},
      {"ALeftOutKnownSpeedEndsACallAtAnotherSpeed",
       {Connect("10:00", "ED", "57600", "03/02/96"), Download("10:01", "A.ZIP", "5000"),
        Connect("10:05", "SUE", "14400", "03/01/96"), Download("10:06", "B.ZIP"), SeparatorLine()},
       1, 0, 1, 0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan;
    const AuditTallies audit = scan.Read(c.lines, range);
    EXPECT_EQ(audit.calls.calls, c.calls);
    EXPECT_EQ(scan.tallies.DownloadsShown, c.counted);
    EXPECT_EQ(audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideRange)], c.outsideRange);
    EXPECT_EQ(audit.notCounted[static_cast<size_t>(NotCountedReason::kOutsideCall)], c.outsideCall);
  }
}

// A call whose connect line ends one log keeps its caller and date in the
// next, whose figures hold its downloads.
TEST(CallFigures, ACallCarriedIntoTheNextLogKeepsItsCallerAndDate) {
  Scan scan;
  const AuditTallies first = scan.Read({Connect("23:59", "Ed", "14400", "03/01/96")});
  const AuditTallies second = scan.Read({Download("00:01", "A.ZIP"), SeparatorLine()});
  EXPECT_EQ(first.calls.calls, 1);
  EXPECT_EQ(first.calls.callers.at("ED").calls, 1);
  EXPECT_EQ(first.calls.callers.at("ED").downloads, 0);
  EXPECT_EQ(second.calls.calls, 0);
  EXPECT_EQ(second.calls.callers.at("ED").shown, "Ed");
  EXPECT_EQ(second.calls.callers.at("ED").downloads, 1);
  EXPECT_EQ(second.calls.days.at(kMarch1).downloads, 1);
  EXPECT_EQ(second.calls.days.at(kMarch1).calls, 0);
  EXPECT_EQ(second.calls.files.at("A.ZIP").latest, kMarch1);
  EXPECT_EQ(second.calls.hours[0], 1);
}

void ExpectSameFigures(const CallFigures& a, const CallFigures& b) {
  EXPECT_EQ(a.calls, b.calls);
  EXPECT_EQ(a.hours, b.hours);
  EXPECT_EQ(a.noHour, b.noHour);
  EXPECT_EQ(a.unknownDate.calls, b.unknownDate.calls);
  EXPECT_EQ(a.unknownDate.downloads, b.unknownDate.downloads);
  ASSERT_EQ(a.days.size(), b.days.size());
  for (const auto& [date, count] : a.days) {
    EXPECT_EQ(count.calls, b.days.at(date).calls);
    EXPECT_EQ(count.downloads, b.days.at(date).downloads);
  }
  for (const auto names : {&CallFigures::files, &CallFigures::callers}) {
    ASSERT_EQ((a.*names).size(), (b.*names).size());
    for (const auto& [key, tally] : a.*names) {
      const NamedTally& other = (b.*names).at(key);
      EXPECT_EQ(tally.shown, other.shown) << key;
      EXPECT_EQ(tally.calls, other.calls) << key;
      EXPECT_EQ(tally.downloads, other.downloads) << key;
      EXPECT_EQ(tally.latest, other.latest) << key;
    }
  }
  ASSERT_EQ(a.bySpeed.size(), b.bySpeed.size());
  for (const auto& [bps, count] : a.bySpeed) {
    EXPECT_EQ(count.calls, b.bySpeed.at(bps).calls) << bps;
    EXPECT_EQ(count.withDownload, b.bySpeed.at(bps).withDownload) << bps;
  }
}

// Random logs cut at random line ends: the parts' figures added in order
// are the figures of the whole.
TEST(CallFigures, AddUpFromPartsReadInOrder) {
  std::mt19937 random(20270104);
  for (int round = 0; round < 20; ++round) {
    const std::string log = testing::RandomLog(random, testing::RandomLogShape{});
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();) {
      size_t end = log.find_first_of("\r\n", start);
      if (end == std::string::npos) end = log.size();
      lines.push_back(log.substr(start, end - start));
      start = end + (log.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    DateRange range;
    if (round % 2 == 1) range.since = CalendarDate{1999, 6, 1};
    Scan whole;
    AuditTallies inOneGo;
    try {
      inOneGo = whole.Read(lines, range);
    } catch (...) {
      continue;  // a log that ends the run has no figures to compare
    }
    Scan parts;
    AuditTallies added;
    for (size_t from = 0; from < lines.size();) {
      const size_t to = std::min(lines.size(), from + 1 + random() % 40);
      added.Add(parts.Read(std::vector<std::string>(lines.begin() + from, lines.begin() + to), range));
      from = to;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameFigures(added.calls, inOneGo.calls);
    EXPECT_EQ(added.notCounted, inOneGo.notCounted);
  }
}

}  // namespace
}  // namespace baudstat
