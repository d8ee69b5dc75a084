#include "core/export/html/hour_chart.h"

#include "core/export/html/bar_chart.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
constexpr int64_t kHours = 24;
constexpr int64_t kHoursPerLabel = 3;

std::string Description(const ActivityFigures& activity) {
  int64_t busiest = 0;
  for (int64_t hour = 1; hour < kHours; ++hour) {
    if (activity.hours[static_cast<size_t>(hour)] > activity.hours[static_cast<size_t>(busiest)]) busiest = hour;
  }
  std::string text = "One bar per hour of the day, from 0 to 23. The busiest hour is " + std::to_string(busiest) +
                     ", with " + GroupedNumber(activity.hours[static_cast<size_t>(busiest)]) + " downloads.";
  if (activity.downloadsWithoutHour > 0) {
    text += " " + GroupedNumber(activity.downloadsWithoutHour) + " download lines give no time of day.";
  }
  return text;
}
}  // namespace

std::string HourChart(const ActivityFigures& activity) {
  BarChartSpec spec;
  spec.id = "hour-chart";
  spec.title = "Downloads by hour of day";
  spec.description = Description(activity);
  spec.slots = kHours;
  spec.barClass = "hour-bar";
  for (int64_t hour = 0; hour < kHours; ++hour) {
    const int64_t downloads = activity.hours[static_cast<size_t>(hour)];
    spec.marks.push_back(BarMark{hour, downloads, std::nullopt,
                                 "data-hour=\"" + std::to_string(hour) + "\" data-downloads=\"" +
                                     std::to_string(downloads) + "\""});
    if (hour % kHoursPerLabel == 0) spec.labels.push_back(SlotLabel{hour, std::to_string(hour) + ":00"});
  }
  return BarChart(spec);
}

}  // namespace baudstat
