#pragma once
// The average CPS by connect speed as a line chart: one line per protocol,
// a point only where the protocol has downloads, and the counting ceiling
// (three twentieths of the speed) as a dashed reference line.
#include <string>
#include <vector>

#include "core/audit/audit_report.h"

namespace baudstat {

// <svg id="cps-chart">: per protocol a <g class="series"> holding one
// polyline.cps-line and a path.cps-point per speed, both with
// data-protocol; the ceiling is line.ceiling.
std::string CpsChart(const std::vector<ProtocolFigures>& protocols);
// The chart's key: an <ul id="cps-legend"> with each protocol's colour,
// marker and name, and the ceiling's dashes.
std::string CpsLegend(const std::vector<ProtocolFigures>& protocols);

}  // namespace baudstat
