// A linear speed axis, so the ceiling is a straight line from the origin.
#include "core/export/html/cps_chart.h"

#include <algorithm>
#include <cstdint>

#include "core/export/html/chart_axis.h"
#include "core/export/html/chart_series.h"
#include "core/export/html/chart_svg.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
constexpr double kWidth = 440.0;
constexpr double kHeight = 316.0;
constexpr double kPlotLeft = 62.0;
constexpr double kPlotRight = 426.0;
constexpr double kPlotTop = 30.0;
constexpr double kPlotBottom = 262.0;
constexpr double kTickLength = 5.0;
constexpr int64_t kSpeedIntervals = 6;
constexpr int64_t kCpsIntervals = 6;
constexpr int64_t kCeilingNumerator = 3;
constexpr int64_t kCeilingDenominator = 20;

struct Scale {
  int64_t maxSpeed = 1;
  int64_t maxCps = 1;
  double X(int64_t bps) const { return kPlotLeft + (kPlotRight - kPlotLeft) * static_cast<double>(bps) / static_cast<double>(maxSpeed); }
  double Y(int64_t cps) const { return kPlotBottom - (kPlotBottom - kPlotTop) * static_cast<double>(cps) / static_cast<double>(maxCps); }
};

// The speeds run to the highest with downloads; the CPS to its ceiling, or
// to the highest average should one lie above it.
Scale ScaleFor(const std::vector<ProtocolFigures>& protocols) {
  Scale scale;
  int64_t highestAverage = 1;
  for (const ProtocolFigures& protocol : protocols) {
    for (const SpeedFigures& speed : protocol.speeds) {
      scale.maxSpeed = std::max<int64_t>(scale.maxSpeed, speed.bps);
      highestAverage = std::max<int64_t>(highestAverage, speed.cpsAverage);
    }
  }
  scale.maxCps = std::max(highestAverage, scale.maxSpeed * kCeilingNumerator / kCeilingDenominator);
  return scale;
}

std::string Attribute(const char* name, double value) { return std::string(" ") + name + "=\"" + Decimal(value) + "\""; }

std::string Line(const char* classes, double x1, double y1, double x2, double y2) {
  return std::string("<line class=\"") + classes + "\"" + Attribute("x1", x1) + Attribute("y1", y1) +
         Attribute("x2", x2) + Attribute("y2", y2) + "/>\n";
}

std::string Label(const char* classes, double x, double y, const char* anchor, const std::string& text) {
  return std::string("<text class=\"") + classes + "\"" + Attribute("x", x) + Attribute("y", y) +
         " text-anchor=\"" + anchor + "\">" + text + "</text>\n";
}

std::string Axes(const Scale& scale) {
  std::string axes = "<g class=\"grid\">\n";
  for (const int64_t cps : TickValues(scale.maxCps, kCpsIntervals)) {
    if (cps > 0) axes += Line("grid-line", kPlotLeft, scale.Y(cps), kPlotRight, scale.Y(cps));
  }
  axes += "</g>\n<g class=\"axis\">\n";
  axes += Line("axis-line", kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom);
  axes += Line("axis-line", kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom);
  for (const int64_t bps : TickValues(scale.maxSpeed, kSpeedIntervals)) {
    axes += Line("tick", scale.X(bps), kPlotBottom, scale.X(bps), kPlotBottom + kTickLength);
    axes += Label("tick-label x-tick", scale.X(bps), kPlotBottom + 20, "middle", GroupedNumber(bps));
  }
  for (const int64_t cps : TickValues(scale.maxCps, kCpsIntervals)) {
    axes += Line("tick", kPlotLeft - kTickLength, scale.Y(cps), kPlotLeft, scale.Y(cps));
    axes += Label("tick-label y-tick", kPlotLeft - 8, scale.Y(cps) + 5, "end", GroupedNumber(cps));
  }
  axes += Label("axis-title", (kPlotLeft + kPlotRight) / 2, kHeight - 8, "middle", "Connect speed (bps)");
  axes += Label("axis-title", kPlotLeft - 8, kPlotTop - 14, "start", "Average CPS");
  return axes + "</g>\n";
}

std::string Ceiling(const Scale& scale) {
  return Line("ceiling", scale.X(0), scale.Y(0), scale.X(scale.maxSpeed),
              scale.Y(scale.maxSpeed * kCeilingNumerator / kCeilingDenominator));
}

std::string PointTitle(const std::string& name, const SpeedFigures& speed) {
  return name + " at " + GroupedNumber(speed.bps) + " bps: " + GroupedNumber(speed.cpsAverage) + " CPS on average over " +
         GroupedNumber(speed.downloads) + (speed.downloads == 1 ? " download" : " downloads");
}

std::string Series(const ProtocolFigures& protocol, size_t slot, const Scale& scale) {
  const SeriesLook look = SeriesLookOf(slot);
  const std::string name = Cp437Markup(protocol.name);
  const std::string dataProtocol = " data-protocol=\"" + name + "\"";
  std::string points;
  for (const SpeedFigures& speed : protocol.speeds) {
    if (!points.empty()) points += ' ';
    points += Decimal(scale.X(speed.bps)) + "," + Decimal(scale.Y(speed.cpsAverage));
  }
  std::string series = "<g class=\"series " + SeriesClass(look) + "\"" + dataProtocol + ">\n";
  series += "<polyline class=\"cps-line\"" + dataProtocol + " points=\"" + points + "\"/>\n";
  for (const SpeedFigures& speed : protocol.speeds) {
    series += "<path class=\"cps-point\"" + dataProtocol + " data-bps=\"" + std::to_string(speed.bps) +
              "\" data-cps=\"" + std::to_string(speed.cpsAverage) + "\" data-downloads=\"" +
              std::to_string(speed.downloads) + "\" transform=\"translate(" + Decimal(scale.X(speed.bps)) + " " +
              Decimal(scale.Y(speed.cpsAverage)) + ")\" d=\"" + kMarkerPaths[look.marker] + "\"><title>" +
              PointTitle(name, speed) + "</title></path>\n";
  }
  return series + "</g>\n";
}

std::string CpsDescription(const std::vector<ProtocolFigures>& protocols, const Scale& scale) {
  std::string description = "Average CPS (y) by connect speed in bps (x, 0 to " + GroupedNumber(scale.maxSpeed) +
                            "), one line per protocol with a marker at each speed it has downloads at:";
  for (size_t slot = 0; slot < protocols.size(); ++slot) {
    description += std::string(slot == 0 ? " " : ", ") + Cp437Markup(protocols[slot].name) + " (" +
                   kMarkerNames[SeriesLookOf(slot).marker] + ")";
  }
  return description + ". The dashed line is the counting ceiling, three twentieths of the speed.";
}

std::string LegendMark(const std::string& name, const std::string& classes, const std::string& shape,
                       const std::string& drawing) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"legend-mark " + classes +
         "\" viewBox=\"-14 -8 28 16\" width=\"28\" height=\"16\" role=\"img\"><title>" + name +
         "</title><desc>" + shape + "</desc>" + drawing + "</svg>";
}
}  // namespace

std::string CpsChart(const std::vector<ProtocolFigures>& protocols) {
  const Scale scale = ScaleFor(protocols);
  std::string svg = SvgStart("cps-chart", "chart", kWidth, kHeight, "Average CPS by connect speed",
                             CpsDescription(protocols, scale));
  svg += Axes(scale);
  svg += Ceiling(scale);
  for (size_t slot = 0; slot < protocols.size(); ++slot) svg += Series(protocols[slot], slot, scale);
  return svg + kSvgEnd;
}

std::string CpsLegend(const std::vector<ProtocolFigures>& protocols) {
  std::string legend = "<ul class=\"legend\" id=\"cps-legend\">\n";
  for (size_t slot = 0; slot < protocols.size(); ++slot) {
    const SeriesLook look = SeriesLookOf(slot);
    const std::string name = Cp437Markup(protocols[slot].name);
    legend += "<li>" +
              LegendMark(name, "series " + SeriesClass(look),
                         std::string("A line with a ") + kMarkerNames[look.marker] + " marker",
                         std::string("<line class=\"legend-line\" x1=\"-13\" y1=\"0\" x2=\"13\" y2=\"0\"/><path class=\"legend-point\" d=\"") +
                             kMarkerPaths[look.marker] + "\"/>") +
              " " + name + "</li>\n";
  }
  legend += "<li>" +
            LegendMark("Ceiling", "", "A dashed line", "<line class=\"ceiling\" x1=\"-13\" y1=\"0\" x2=\"13\" y2=\"0\"/>") +
            " Ceiling: three twentieths of the speed</li>\n";
  return legend + "</ul>\n";
}

}  // namespace baudstat
