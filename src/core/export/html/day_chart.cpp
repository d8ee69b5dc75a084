#include "core/export/html/day_chart.h"

#include <array>
#include <map>

#include "core/export/html/bar_chart.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
constexpr size_t kMostLabels = 8;
constexpr int64_t kDaysPerWeek = 7;
// 1970-01-01 was a Thursday: three days after the Monday that starts its week.
constexpr int64_t kEpochAfterMonday = 3;
constexpr int64_t kMonthsPerYear = 12;
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

enum class Period { kDay, kWeek, kMonth };

struct PeriodRule {
  const char* noun;
  int64_t (*indexOf)(const CalendarDate& date);
  CalendarDate (*startOf)(int64_t index);
};

int64_t FloorDiv(int64_t value, int64_t by) { return value / by - (value % by < 0 ? 1 : 0); }

const std::array<PeriodRule, 3> kPeriods = {{
    {"day", [](const CalendarDate& date) { return DaysSinceEpoch(date); },
     [](int64_t index) { return DateOfDaysSinceEpoch(index); }},
    {"week", [](const CalendarDate& date) { return FloorDiv(DaysSinceEpoch(date) + kEpochAfterMonday, kDaysPerWeek); },
     [](int64_t index) { return DateOfDaysSinceEpoch(index * kDaysPerWeek - kEpochAfterMonday); }},
    {"month", [](const CalendarDate& date) { return int64_t{date.year} * kMonthsPerYear + date.month - 1; },
     [](int64_t index) {
       return CalendarDate{static_cast<int32_t>(FloorDiv(index, kMonthsPerYear)),
                           static_cast<int32_t>(index - FloorDiv(index, kMonthsPerYear) * kMonthsPerYear + 1), 1};
     }},
}};

Period PeriodFor(const std::vector<DayFigures>& days) {
  const int64_t span = DaysSinceEpoch(days.back().date) - DaysSinceEpoch(days.front().date) + 1;
  if (span <= kMostDaysShownByDay) return Period::kDay;
  if (span <= kMostWeeksShownByWeek * kDaysPerWeek) return Period::kWeek;
  return Period::kMonth;
}

std::string LabelOf(const CalendarDate& date, Period period) {
  const std::string month = kMonthNames[static_cast<size_t>(date.month - 1)];
  if (period == Period::kMonth) return month + " " + std::to_string(date.year);
  return std::to_string(date.day) + " " + month;
}

std::string Description(const ActivityFigures& activity, const char* noun, size_t periods) {
  const DayFigures* busiest = &activity.days.front();
  for (const DayFigures& day : activity.days) {
    if (day.downloads > busiest->downloads) busiest = &day;
  }
  std::string text = "From " + IsoDateText(activity.days.front().date) + " to " + IsoDateText(activity.days.back().date) +
                     ": downloads as bars and calls as points, one mark per " + noun + " with calls, " +
                     GroupedNumber(static_cast<int64_t>(periods)) + " in all. The most downloads on one day, " +
                     GroupedNumber(busiest->downloads) + ", were on " + IsoDateText(busiest->date) + ".";
  if (activity.undatedCalls > 0) {
    text += " " + GroupedNumber(activity.undatedCalls) + " calls of unknown date are not shown.";
  }
  return text;
}
}  // namespace

std::string DayChart(const ActivityFigures& activity) {
  if (activity.days.empty()) return "<p class=\"note\">No call has a date.</p>\n";
  const Period period = PeriodFor(activity.days);
  const PeriodRule& rule = kPeriods[static_cast<size_t>(period)];
  std::map<int64_t, DayFigures> periods;  // by period, the date unused
  for (const DayFigures& day : activity.days) {
    DayFigures& count = periods[rule.indexOf(day.date)];
    count.calls += day.calls;
    count.downloads += day.downloads;
  }
  const int64_t first = periods.begin()->first;
  BarChartSpec spec;
  spec.id = "day-chart";
  spec.title = std::string("Downloads and calls per ") + rule.noun;
  spec.description = Description(activity, rule.noun, periods.size());
  spec.slots = periods.rbegin()->first - first + 1;
  spec.barClass = "day-bar";
  spec.pointClass = "day-calls";
  for (const auto& [index, count] : periods) {
    spec.marks.push_back(BarMark{index - first, count.downloads, count.calls,
                                 "data-period=\"" + IsoDateText(rule.startOf(index)) + "\" data-calls=\"" +
                                     std::to_string(count.calls) + "\" data-downloads=\"" +
                                     std::to_string(count.downloads) + "\""});
  }
  const int64_t labelStep = (spec.slots + static_cast<int64_t>(kMostLabels) - 1) / static_cast<int64_t>(kMostLabels);
  for (int64_t slot = 0; slot < spec.slots; slot += labelStep) {
    spec.labels.push_back(SlotLabel{slot, LabelOf(rule.startOf(first + slot), period)});
  }
  return BarChart(spec);
}

}  // namespace baudstat
