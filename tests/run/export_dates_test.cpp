// The date range through a whole run: the command line read as main reads
// it, the calls it lets in, the dates the report's "Date range:" line shows,
// and the downloads of the calls it keeps out counted as outside the range.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "run/export_run.h"
#include "support/case_name.h"

namespace baudstat::testing {
namespace {

using Lines = std::vector<std::string>;

// A call at 14400 with `downloads` Zmodem downloads.
Lines Call(const std::string& date, int downloads = 1) {
  Lines lines{ConnectLine("14400", date)};
  for (int i = 0; i < downloads; ++i) lines.push_back(DownloadLine("Zmodem", "1650"));
  lines.push_back(SeparatorLine());
  return lines;
}

Lines Calls(const std::vector<std::string>& dates) {
  Lines lines;
  for (const std::string& date : dates) {
    const Lines call = Call(date);
    lines.insert(lines.end(), call.begin(), call.end());
  }
  return lines;
}

Lines Joined(const std::vector<Lines>& parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

using Logs = std::vector<std::pair<std::string, Lines>>;

const Logs kAroundMarch = {{"ACTIVITY.1", Calls({"02/29/96", "03/01/96", "03/15/96", "03/31/96", "04/01/96"})}};
// 1980 and 2079 are the ends of the two-digit years.
const Logs kAroundTheCentury = {
    {"ACTIVITY.1", Calls({"01/01/80", "12/30/99", "12/31/99", "01/01/00", "01/02/00", "12/31/79"})}};
// The last call of ACTIVITY.1 has no separator: its downloads are the first
// lines of ACTIVITY.2.
const Logs kCarriedCall = {
    {"ACTIVITY.1", Joined({Call("03/01/96"), {ConnectLine("14400", "03/10/96")}})},
    {"ACTIVITY.2",
     Joined({{DownloadLine("Zmodem", "1650"), DownloadLine("Zmodem", "1650"), SeparatorLine()}, Call("04/10/96")})},
};
// A connect line with no date after "bps on Fri, ", and one whose date is
// no day of the calendar.
const Logs kUndated = {{"ACTIVITY.1", Joined({Call("03/01/96"), Call("", 2), Call("13/45/96"), Call("03/02/96")})}};
// A connect line inside an open call opens nothing and takes no date.
const Logs kConnectInsideACall = {
    {"ACTIVITY.1", {ConnectLine("14400", "03/15/96"), DownloadLine("Zmodem", "1650"), ConnectLine("14400", "05/01/96"),
                    DownloadLine("Zmodem", "1650"), SeparatorLine()}}};

struct DateCase {
  const char* name;
  Logs logs;
  std::vector<std::string> arguments;
  int64_t counted;
  std::string firstDate;
  std::string lastDate;
  int64_t outsideRange;  // every download line here is in a call
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

class DateRanges : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateRanges, CountTheCallsInsideAndShowTheirDates) {
  const DateCase& c = GetParam();
  const RunOptions options = OptionsOf(c.arguments);
  ExportBoard board;
  board.commandLine = options.run.nodeText;
  for (const auto& [name, lines] : c.logs) board.logs.emplace_back(name, DosText(lines));
  const ExportRun run = RunExportBoard(board, JsonAndCsvFiles(options.run.dates));
  ExpectJsonAgreesWithReport(run, static_cast<int32_t>(c.logs.size()));
  ASSERT_FALSE(run.json.empty());
  const nlohmann::json json = nlohmann::json::parse(run.json);
  EXPECT_EQ(json["counted"], c.counted);
  EXPECT_EQ(json["first_date_text"], c.firstDate);
  EXPECT_EQ(json["last_date_text"], c.lastDate);
  EXPECT_EQ(json["not_counted"]["outside_range"], c.outsideRange);
  EXPECT_EQ(json["not_counted"]["outside_call"], 0);
  EXPECT_EQ(json["download_lines"], c.counted + c.outsideRange);

  // The range alone, without an export, gives the same report and screen.
  const ExportRun rangeOnly = RunExportBoard(board, WithExports({}, options.run.dates));
  EXPECT_EQ(rangeOnly.status, 0);
  EXPECT_EQ(rangeOnly.report, run.report);
  EXPECT_TRUE(rangeOnly.screen == run.screen) << "the screens differ";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateRanges,
    ::testing::Values(
        DateCase{"BothEndsInclusive", kAroundMarch, {"1", "--since", "1996-03-01", "--until", "1996-03-31"}, 3,
                 "03/01/96", "03/31/96", 2},
        DateCase{"BothEndsAsTheLogsWriteThem", kAroundMarch, {"1", "--since", "03/01/96", "--until", "03/31/96"}, 3,
                 "03/01/96", "03/31/96", 2},
        DateCase{"BothFormsMixed", kAroundMarch, {"--since=1996-03-01", "--until=03/31/96", "1"}, 3, "03/01/96",
                 "03/31/96", 2},
        DateCase{"SinceAlone", kAroundMarch, {"1", "--since", "03/31/96"}, 2, "03/31/96", "04/01/96", 3},
        DateCase{"UntilAloneOnALeapDay", kAroundMarch, {"1", "--until", "1996-02-29"}, 1, "02/29/96", "02/29/96", 4},
        DateCase{"OneDay", kAroundMarch, {"1", "--since", "1996-03-15", "--until", "03/15/96"}, 1, "03/15/96",
                 "03/15/96", 4},
        DateCase{"NoCallInside", kAroundMarch, {"1", "--since", "2001-01-01"}, 0, "", "", 5},
        DateCase{"NoRange", kAroundMarch, {"1"}, 5, "02/29/96", "04/01/96", 0},
        DateCase{"AcrossTheCentury", kAroundTheCentury, {"1", "--since", "12/31/99", "--until", "2000-01-01"}, 2,
                 "12/31/99", "01/01/00", 4},
        DateCase{"FromTheYear2000", kAroundTheCentury, {"1", "--since", "01/01/00"}, 3, "01/01/00", "12/31/79", 3},
        DateCase{"UpToTheEndOf1999", kAroundTheCentury, {"1", "--until", "1999-12-31"}, 3, "01/01/80", "12/31/99", 3},
        DateCase{"YearEightyIs1980", kAroundTheCentury, {"1", "--until", "1980-12-31"}, 1, "01/01/80", "01/01/80", 5},
        DateCase{"YearSeventyNineIs2079", kAroundTheCentury, {"1", "--since", "2079-01-01"}, 1, "12/31/79",
                 "12/31/79", 5},
        DateCase{"CallCarriedIntoTheNextLog", kCarriedCall, {"ALL", "--since", "1996-03-05", "--until", "1996-03-31"}, 2,
                 "03/10/96", "03/10/96", 2},
        DateCase{"CallCarriedIntoTheNextLogWithoutRange", kCarriedCall, {"ALL"}, 4, "03/01/96", "04/10/96", 0},
        DateCase{"ConnectLinesWithoutADateOpenNoCallInARange", kUndated, {"1", "--since", "1996-01-01"}, 2,
                 "03/01/96", "03/02/96", 3},
        DateCase{"ConnectLinesWithoutADateOpenCallsWithoutARange", kUndated, {"1"}, 5, "03/01/96", "03/02/96", 0},
        DateCase{"AConnectLineInsideACallIsNoCall", kConnectInsideACall,
                 {"1", "--since", "1996-03-01", "--until", "1996-03-31"}, 2, "03/15/96", "03/15/96", 0}),
    CaseName{});

}  // namespace
}  // namespace baudstat::testing
