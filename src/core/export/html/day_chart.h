#pragma once
// Downloads and calls over time: one mark per calendar day with calls while
// the dates span at most 120 days, per week (from Monday) or per month
// beyond, along an axis of dates.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

inline constexpr int64_t kMostDaysShownByDay = 120;
inline constexpr int64_t kMostWeeksShownByWeek = 120;

// <svg id="day-chart">: a rect.day-bar per period with data-period (its
// first date, ISO), data-calls and data-downloads, and a circle.day-calls
// per period for its calls.
std::string DayChart(const ActivityFigures& activity);

}  // namespace baudstat
