#pragma once
// A vertical bar chart that scales with its box: one bar per mark at its
// slot along the axis, and beside the bars an optional second count drawn as
// a point (the calls beside the downloads).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace baudstat {

struct BarMark {
  int64_t slot = 0;  // 0 up to the chart's slots
  int64_t value = 0;
  std::optional<int64_t> point;
  std::string attributes;  // data-* attributes for the bar, escaped
};

struct SlotLabel {
  int64_t slot = 0;
  std::string text;  // escaped
};

struct BarChartSpec {
  std::string id;
  std::string title;        // escaped
  std::string description;  // escaped
  int64_t slots = 1;
  std::vector<BarMark> marks;
  std::vector<SlotLabel> labels;
  std::string barClass;    // of each bar's rect
  std::string pointClass;  // of each point's circle
};

std::string BarChart(const BarChartSpec& spec);

}  // namespace baudstat
