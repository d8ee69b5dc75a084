// The dashboard's parts on small audits: the day chart's periods, the
// hour chart, the top tables with how many more there are, the protocol-by-
// speed table and its shades, the tiles and the footer.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/export/html/day_chart.h"
#include "core/export/html/page_reading.h"
#include "core/export/html/speed_tables.h"
#include "core/export/html/top_tables.h"

namespace baudstat {
namespace {

AuditReport WithDays(const std::vector<DayFigures>& days) {
  AuditReport report;
  report.bbsName = "B";
  report.figures.activity.days = days;
  for (const DayFigures& day : days) report.figures.activity.calls += day.calls;
  return report;
}

struct PeriodCase {
  const char* name;
  std::vector<DayFigures> days;
  std::string title;
  std::vector<std::string> periods;  // each mark's first date
  std::vector<int64_t> downloads;
};

TEST(DayChart, MarksEachDayUpTo120DaysThenWeeksThenMonths) {
  const std::vector<PeriodCase> cases = {
      {"OneDay", {{{1996, 3, 1}, 2, 3}}, "Downloads and calls per day", {"1996-03-01"}, {3}},
      {"GapsKeepTheirPlace",
       {{{1996, 3, 1}, 2, 3}, {{1996, 3, 5}, 1, 0}},
       "Downloads and calls per day",
       {"1996-03-01", "1996-03-05"},
       {3, 0}},
      {"120DaysAreStillDays",
       {{{1996, 1, 1}, 1, 1}, {{1996, 4, 29}, 1, 2}},
       "Downloads and calls per day",
       {"1996-01-01", "1996-04-29"},
       {1, 2}},
      // 121 days: weeks from Monday; 1996-01-01 was a Monday, 1996-01-07 a Sunday.
      {"121DaysAreWeeks",
       {{{1996, 1, 1}, 1, 1}, {{1996, 1, 7}, 1, 4}, {{1996, 1, 8}, 1, 2}, {{1996, 4, 30}, 1, 5}},
       "Downloads and calls per week",
       {"1996-01-01", "1996-01-08", "1996-04-29"},
       {5, 2, 5}},
      {"AWeekAcrossTheNewYear",
       {{{1999, 12, 30}, 1, 1}, {{2000, 1, 2}, 1, 1}, {{2000, 5, 1}, 1, 1}},
       "Downloads and calls per week",
       {"1999-12-27", "2000-05-01"},
       {2, 1}},
      {"Beyond120WeeksAreMonths",
       {{{1996, 1, 31}, 1, 1}, {{1996, 2, 1}, 1, 2}, {{1996, 2, 29}, 2, 3}, {{1998, 6, 1}, 1, 1}},
       "Downloads and calls per month",
       {"1996-01-01", "1996-02-01", "1998-06-01"},
       {1, 5, 1}},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument page = Page(WithDays(c.days));
    const XmlElement* chart = WithId(page.root, "day-chart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->children[0].text, c.title);
    std::vector<std::string> periods;
    std::vector<int64_t> downloads;
    for (const XmlElement* bar : WithClass(*chart, "day-bar")) {
      periods.push_back(AttributeOf(*bar, "data-period"));
      downloads.push_back(std::stoll(AttributeOf(*bar, "data-downloads")));
    }
    EXPECT_EQ(periods, c.periods);
    EXPECT_EQ(downloads, c.downloads);
    EXPECT_EQ(WithClass(*chart, "day-calls").size(), c.periods.size());
  }
}

TEST(DayChart, SaysSoWhenNoCallHasADate) {
  AuditReport report = WithDays({});
  report.figures.activity.undatedCalls = 3;
  const XmlDocument page = Page(report);
  EXPECT_EQ(WithId(page.root, "day-chart"), nullptr);
  EXPECT_NE(WithId(page.root, "activity"), nullptr);
}

TEST(HourChart, HasABarForEachOfTheDaysHours) {
  AuditReport report = WithDays({{{1996, 3, 1}, 1, 4}});
  report.figures.activity.hours[0] = 1;
  report.figures.activity.hours[23] = 3;
  report.figures.activity.downloadsWithoutHour = 2;
  const XmlDocument page = Page(report);
  const auto bars = WithClass(page.root, "hour-bar");
  ASSERT_EQ(bars.size(), 24u);
  for (size_t hour = 0; hour < 24; ++hour) {
    EXPECT_EQ(AttributeOf(*bars[hour], "data-hour"), std::to_string(hour));
    EXPECT_EQ(AttributeOf(*bars[hour], "data-downloads"), std::to_string(report.figures.activity.hours[hour]));
  }
  const XmlElement* chart = WithId(page.root, "hour-chart");
  EXPECT_NE(chart->children[1].text.find("2 download lines give no time of day"), std::string::npos)
      << chart->children[1].text;
}

std::vector<NamedFigures> Files(size_t count) {
  std::vector<NamedFigures> files;
  for (size_t index = 0; index < count; ++index) {
    files.push_back({"F" + std::to_string(index) + ".ZIP", 0, static_cast<int64_t>(100 - index), std::nullopt});
  }
  return files;
}

TEST(TopTables, ShowTheFirstTwentyAndHowManyMore) {
  for (const size_t count : {size_t{1}, size_t{20}, size_t{21}, size_t{57}}) {
    SCOPED_TRACE(count);
    AuditReport report = WithDays({{{1996, 3, 1}, 1, 1}});
    report.figures.activity.files = Files(count);
    report.figures.activity.callers = Files(count);
    const XmlDocument page = Page(report);
    for (const char* id : {"top-files-table", "top-callers-table"}) {
      const auto rows = BodyRows(*WithId(page.root, id));
      ASSERT_EQ(rows.size(), std::min<size_t>(count, kTopRows)) << id;
      for (size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index][0], std::to_string(index + 1));
        EXPECT_EQ(rows[index][1], report.figures.activity.files[index].name);
      }
    }
    const auto more = WithClass(page.root, "more");
    if (count <= kTopRows) {
      EXPECT_TRUE(more.empty());
    } else {
      ASSERT_EQ(more.size(), 2u);
      EXPECT_EQ(more[0]->text, "and " + std::to_string(count - kTopRows) + " more files");
      EXPECT_EQ(more[1]->text, "and " + std::to_string(count - kTopRows) + " more callers");
    }
  }
}

TEST(SpeedTables, ShadeEachCellByItsEfficiency) {
  struct Case {
    int32_t cps;
    int32_t bps;
    int percent;
    int shade;
  };
  for (const Case& c : {Case{276, 2400, 115, 3}, Case{216, 2400, 90, 1}, Case{215, 2400, 89, 0},
                        Case{3360, 33600, 100, 2}, Case{4032, 33600, 120, 4}, Case{0, 1200, 0, 0}}) {
    EXPECT_EQ(EfficiencyPercent(c.cps, c.bps), c.percent) << c.cps << " at " << c.bps;
    EXPECT_EQ(EfficiencyShade(c.percent), c.shade) << c.percent;
  }
}

TEST(SpeedTables, GiveOneRowPerProtocolAndAColumnPerSpeed) {
  AuditReport report = WithDays({{{1996, 3, 1}, 1, 1}});
  report.figures.protocols = {{"Zmodem", 600, {{2400, 3, 828, 276}, {28800, 1, 3000, 3000}}},
                              {"Kermit", 400, {{9600, 2, 2000, 1000}}}};
  const XmlDocument page = Page(report);
  const XmlElement* table = WithId(page.root, "protocol-speed-table");
  ASSERT_NE(table, nullptr);
  std::vector<std::string> header;
  for (const XmlElement& cell : table->children[1].children[0].children) header.push_back(cell.text);
  EXPECT_EQ(header, (std::vector<std::string>{"Protocol", "2,400", "9,600", "28,800"}));
  const auto rows = BodyRows(*table);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Zmodem");
  EXPECT_EQ(rows[0][2], "");
  EXPECT_EQ(rows[1][0], "Kermit");
  const auto shaded = FindAll(*table, [](const XmlElement& e) { return e.Attribute("data-efficiency") != nullptr; });
  ASSERT_EQ(shaded.size(), 3u);
  EXPECT_EQ(AttributeOf(*shaded[0], "data-efficiency"), "115");
  EXPECT_TRUE(shaded[0]->HasClass("eff-3"));
  EXPECT_EQ(AttributeOf(*shaded[1], "data-efficiency"), "104");  // 3,000 CPS at 28,800
  EXPECT_EQ(AttributeOf(*shaded[2], "data-efficiency"), "104");  // 1,000 CPS at 9,600
}

TEST(SpeedTables, ListTheCallsAtEachSpeedWithThePartThatDownloaded) {
  AuditReport report = WithDays({{{1996, 3, 1}, 1, 1}});
  report.figures.activity.callsBySpeed = {{2400, 4, 1}, {57600, 2, 2}};
  const XmlDocument page = Page(report);
  // The bar's own text (its title and description) follows the numbers.
  EXPECT_EQ(BodyRows(*WithId(page.root, "calls-by-speed-table")),
            (std::vector<std::vector<std::string>>{{"2,400", "4", "1", "44 of 4, of which 1"},
                                                   {"57,600", "2", "2", "22 of 4, of which 2"}}));
  const auto parts = WithClass(page.root, "row-bar-part");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(AttributeOf(*parts[0], "width"), "25");  // 1 of the most calls, 4
  EXPECT_EQ(AttributeOf(*parts[1], "width"), "50");
}

TEST(Tiles, GiveTheFiguresReadFirst) {
  AuditReport report = WithDays({{{1996, 3, 1}, 7, 9}});
  report.firstDate = "03/01/96";
  report.lastDate = "13/45/96";
  report.logsRead = 1;
  report.figures.counted = 9;
  report.figures.otherSpeedDownloads = 2;
  report.figures.downloadLines = 12;
  report.figures.notCounted[0] = 1;
  report.figures.protocols = {{"Kermit", 333, {}}, {"Zmodem", 667, {}}};
  const XmlDocument page = Page(report);
  std::vector<std::string> values;
  for (const XmlElement* value : WithClass(page.root, "tile-value")) values.push_back(value->text);
  EXPECT_EQ(values, (std::vector<std::string>{"9", "7", "1996-03-01", "Zmodem", "8.3%"}));
  std::vector<std::string> details;
  for (const XmlElement* detail : WithClass(page.root, "tile-detail")) details.push_back(detail->text);
  EXPECT_EQ(details[2], "to 13/45/96");  // not a date: as the logs write it
  EXPECT_EQ(details[4], "1 of 12 download lines");
}

TEST(Footer, SaysWhenAndByWhichVersion) {
  AuditReport report = WithDays({});
  report.generatorVersion = "1.20";
  report.generated = "2023-11-14T22:13:20Z";
  const XmlDocument page = Page(report);
  const XmlElement* made = WithId(page.root, "made");
  ASSERT_NE(made, nullptr);
  const auto times = Named(*made, "time");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(AttributeOf(*times[0], "datetime"), "2023-11-14T22:13:20Z");
  EXPECT_NE(HtmlPage(report).find("Written by baudstat 1.20 on <time"), std::string::npos);
}

}  // namespace
}  // namespace baudstat
