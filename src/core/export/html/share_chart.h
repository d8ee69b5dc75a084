#pragma once
// The protocols' shares of the downloads as a horizontal bar chart.
#include <string>
#include <vector>

#include "core/audit/audit_report.h"

namespace baudstat {

// A bar of the full scale stands for 100 percent; each bar lies on a track
// of that length, so a reader sees the share of the whole.
inline constexpr double kShareFullScale = 250.0;

// <svg id="share-chart">: per protocol a <g class="share-row"> holding its
// name, a rect.share-track of the full scale and a rect.share-bar with
// data-share-tenths, and the percentage; the largest share first.
std::string ShareChart(const std::vector<ProtocolFigures>& protocols);

}  // namespace baudstat
