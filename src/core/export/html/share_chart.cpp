// Bars from the largest share down; each protocol keeps its slot's colour,
// as in the CPS chart.
#include "core/export/html/share_chart.h"

#include <algorithm>

#include "core/export/html/chart_series.h"
#include "core/export/html/chart_svg.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
constexpr double kWidth = 440.0;
constexpr double kRowHeight = 28.0;
constexpr double kBarHeight = 18.0;
constexpr double kPadding = 6.0;
constexpr double kNameRight = 118.0;
constexpr double kTrackLeft = 126.0;
constexpr double kValueLeft = kTrackLeft + kShareFullScale + 8.0;
constexpr double kTextBaseline = 14.0;  // from the top of the bar

// The slots from the largest share down, equal shares in slot order.
std::vector<size_t> ByShare(const std::vector<ProtocolFigures>& protocols) {
  std::vector<size_t> order(protocols.size());
  for (size_t slot = 0; slot < order.size(); ++slot) order[slot] = slot;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return protocols[a].shareTenths > protocols[b].shareTenths; });
  return order;
}

std::string ShareDescription(const std::vector<ProtocolFigures>& protocols, const std::vector<size_t>& order) {
  std::string description = "One bar per protocol, the largest share first, the full track being 100 percent:";
  for (size_t row = 0; row < order.size(); ++row) {
    description += (row == 0 ? " " : ", ") + Cp437Markup(protocols[order[row]].name) + " " +
                   PercentText(protocols[order[row]].shareTenths) + " percent";
  }
  return description + ".";
}

std::string ShareRow(const ProtocolFigures& protocol, size_t slot, size_t position) {
  const std::string name = Cp437Markup(protocol.name);
  const std::string top = Decimal(kPadding + kRowHeight * static_cast<double>(position));
  const std::string baseline = Decimal(kPadding + kRowHeight * static_cast<double>(position) + kTextBaseline);
  const std::string length = Decimal(kShareFullScale * protocol.shareTenths / 1000.0);
  std::string row = "<g class=\"share-row " + SeriesClass(SeriesLookOf(slot)) + "\" data-protocol=\"" + name + "\">\n";
  row += "<text class=\"share-name\" x=\"" + Decimal(kNameRight) + "\" y=\"" + baseline + "\" text-anchor=\"end\">" +
         name + "</text>\n";
  row += "<rect class=\"share-track\" x=\"" + Decimal(kTrackLeft) + "\" y=\"" + top + "\" width=\"" +
         Decimal(kShareFullScale) + "\" height=\"" + Decimal(kBarHeight) + "\"/>\n";
  row += "<rect class=\"share-bar\" x=\"" + Decimal(kTrackLeft) + "\" y=\"" + top + "\" width=\"" + length +
         "\" height=\"" + Decimal(kBarHeight) + "\" data-share-tenths=\"" + std::to_string(protocol.shareTenths) +
         "\"/>\n";
  row += "<text class=\"share-value\" x=\"" + Decimal(kValueLeft) + "\" y=\"" + baseline + "\">" +
         PercentText(protocol.shareTenths) + "%</text>\n";
  return row + "</g>\n";
}
}  // namespace

std::string ShareChart(const std::vector<ProtocolFigures>& protocols) {
  const double height = 2 * kPadding + kRowHeight * static_cast<double>(protocols.size()) - (kRowHeight - kBarHeight);
  const std::vector<size_t> order = ByShare(protocols);
  std::string svg = SvgStart("share-chart", "chart", kWidth, height, "Share of the counted downloads by protocol",
                             ShareDescription(protocols, order));
  for (size_t row = 0; row < order.size(); ++row) svg += ShareRow(protocols[order[row]], order[row], row);
  return svg + kSvgEnd;
}

}  // namespace baudstat
