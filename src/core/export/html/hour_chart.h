#pragma once
// Downloads by the hour of day their lines give: 24 bars.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

// <svg id="hour-chart">: a rect.hour-bar per hour with data-hour and
// data-downloads.
std::string HourChart(const ActivityFigures& activity);

}  // namespace baudstat
