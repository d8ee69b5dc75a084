// Counts from zero up, ticks at round steps, bars centred in their slots.
#include "core/export/html/bar_chart.h"

#include <algorithm>

#include "core/export/html/chart_axis.h"
#include "core/export/html/chart_svg.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
constexpr double kWidth = 720.0;
constexpr double kHeight = 250.0;
constexpr double kPlotLeft = 56.0;
constexpr double kPlotRight = 708.0;
constexpr double kPlotTop = 14.0;
constexpr double kPlotBottom = 212.0;
constexpr double kBarFill = 0.72;  // of its slot's width
constexpr double kLeastBarWidth = 1.0;
constexpr double kPointRadius = 3.5;
constexpr double kLabelGap = 18.0;
constexpr int64_t kCountIntervals = 5;

std::string Attribute(const char* name, double value) { return std::string(" ") + name + "=\"" + Decimal(value) + "\""; }

struct Scale {
  int64_t slots = 1;
  int64_t top = 1;
  double SlotWidth() const { return (kPlotRight - kPlotLeft) / static_cast<double>(slots); }
  double Centre(int64_t slot) const { return kPlotLeft + SlotWidth() * (static_cast<double>(slot) + 0.5); }
  double Y(int64_t count) const {
    return kPlotBottom - (kPlotBottom - kPlotTop) * static_cast<double>(count) / static_cast<double>(top);
  }
};

std::string CountAxis(const Scale& scale) {
  std::string axis;
  for (const int64_t tick : TickValues(scale.top, kCountIntervals)) {
    const double y = scale.Y(tick);
    axis += "<line class=\"grid-line\"" + Attribute("x1", kPlotLeft) + Attribute("y1", y) + Attribute("x2", kPlotRight) +
            Attribute("y2", y) + "/>\n";
    axis += "<text class=\"bar-y-tick\"" + Attribute("x", kPlotLeft - 8) + Attribute("y", y + 4) +
            " text-anchor=\"end\">" + GroupedNumber(tick) + "</text>\n";
  }
  return axis;
}

std::string SlotAxis(const BarChartSpec& spec, const Scale& scale) {
  std::string axis = "<line class=\"axis-line\"" + Attribute("x1", kPlotLeft) + Attribute("y1", kPlotBottom) +
                     Attribute("x2", kPlotRight) + Attribute("y2", kPlotBottom) + "/>\n";
  for (const SlotLabel& label : spec.labels) {
    const double x = scale.Centre(label.slot);
    axis += "<line class=\"tick\"" + Attribute("x1", x) + Attribute("y1", kPlotBottom) + Attribute("x2", x) +
            Attribute("y2", kPlotBottom + 5) + "/>\n";
    axis += "<text class=\"bar-x-tick\"" + Attribute("x", x) + Attribute("y", kPlotBottom + kLabelGap) +
            " text-anchor=\"middle\">" + label.text + "</text>\n";
  }
  return axis;
}
}  // namespace

std::string BarChart(const BarChartSpec& spec) {
  Scale scale;
  scale.slots = std::max<int64_t>(1, spec.slots);
  int64_t highest = 1;
  for (const BarMark& mark : spec.marks) highest = std::max({highest, mark.value, mark.point.value_or(0)});
  // Up to the next tick, so that the axis ends labelled.
  const int64_t step = TickStep(highest, kCountIntervals);
  scale.top = (highest + step - 1) / step * step;
  std::string svg = SvgStart(spec.id, "chart bar-chart", kWidth, kHeight, spec.title, spec.description);
  svg += CountAxis(scale) + SlotAxis(spec, scale);
  const double barWidth = std::max(kLeastBarWidth, scale.SlotWidth() * kBarFill);
  std::string points;
  for (const BarMark& mark : spec.marks) {
    const double x = scale.Centre(mark.slot);
    const double y = scale.Y(mark.value);
    svg += "<rect class=\"" + spec.barClass + "\"" + Attribute("x", x - barWidth / 2) + Attribute("y", y) +
           Attribute("width", barWidth) + Attribute("height", kPlotBottom - y) + " " + mark.attributes + "/>\n";
    if (mark.point) {
      points += "<circle class=\"" + spec.pointClass + "\"" + Attribute("cx", x) + Attribute("cy", scale.Y(*mark.point)) +
                Attribute("r", kPointRadius) + "/>\n";
    }
  }
  return svg + points + kSvgEnd;
}

}  // namespace baudstat
