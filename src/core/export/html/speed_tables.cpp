#include "core/export/html/speed_tables.h"

#include <array>
#include <set>

#include "core/export/html/table_markup.h"

namespace baudstat {

namespace {
// The lowest efficiency of each shade but the first.
constexpr std::array<int, kEfficiencyShades - 1> kShadeFloors = {90, 100, 110, 120};

const SpeedFigures* AtSpeed(const ProtocolFigures& protocol, int32_t bps) {
  for (const SpeedFigures& speed : protocol.speeds) {
    if (speed.bps == bps) return &speed;
  }
  return nullptr;
}

std::string Cell(const SpeedFigures* speed) {
  if (speed == nullptr) return "<td class=\"number empty\"></td>";
  const int efficiency = EfficiencyPercent(speed->cpsAverage, speed->bps);
  return "<td class=\"number eff-" + std::to_string(EfficiencyShade(efficiency)) + "\" data-efficiency=\"" +
         std::to_string(efficiency) + "\" title=\"" + std::to_string(efficiency) + "% of the line's speed\">" +
         "<span class=\"cell-downloads\">" + GroupedNumber(speed->downloads) + "</span> <span class=\"cell-cps\">" +
         GroupedNumber(speed->cpsAverage) + " CPS</span></td>";
}
}  // namespace

int EfficiencyPercent(int32_t cpsAverage, int32_t bps) {
  if (bps <= 0) return 0;
  return static_cast<int>(int64_t{cpsAverage} * 1000 / bps);
}

int EfficiencyShade(int efficiencyPercent) {
  int shade = 0;
  for (const int floor : kShadeFloors) shade += efficiencyPercent >= floor ? 1 : 0;
  return shade;
}

std::string ProtocolSpeedTable(const std::vector<ProtocolFigures>& protocols) {
  std::set<int32_t> speeds;
  for (const ProtocolFigures& protocol : protocols) {
    for (const SpeedFigures& speed : protocol.speeds) speeds.insert(speed.bps);
  }
  std::string table = TableStart("protocol-speed-table",
                                 "Downloads and average CPS by protocol and connect speed (bps), shaded by efficiency");
  table += "<thead><tr>" + HeaderCell("Protocol", false);
  for (const int32_t bps : speeds) table += "<th scope=\"col\" class=\"number\">" + GroupedNumber(bps) + "</th>";
  table += "</tr></thead>\n<tbody>\n";
  for (const ProtocolFigures& protocol : protocols) {
    const std::string name = Cp437Markup(protocol.name);
    table += "<tr data-protocol=\"" + name + "\"><th scope=\"row\">" + name + "</th>";
    for (const int32_t bps : speeds) table += Cell(AtSpeed(protocol, bps));
    table += "</tr>\n";
  }
  return table + "</tbody>\n</table>\n";
}

std::string CallsBySpeedTable(const ActivityFigures& activity) {
  if (activity.callsBySpeed.empty()) return "<p class=\"note\">No calls were found.</p>\n";
  int64_t most = 0;
  for (const SpeedCallFigures& speed : activity.callsBySpeed) most = std::max(most, speed.calls);
  std::string table = TableStart("calls-by-speed-table", "Calls by connect speed, and the part that downloaded");
  table += Head({{"Speed (bps)", true}, {"Calls", true}, {"With downloads", true}, {"", false}});
  table += "<tbody>\n";
  for (const SpeedCallFigures& speed : activity.callsBySpeed) {
    table += "<tr data-bps=\"" + std::to_string(speed.bps) + "\"><th scope=\"row\" class=\"number\">" +
             GroupedNumber(speed.bps) + "</th>" + NumberCell(speed.calls) + NumberCell(speed.withDownload) +
             BarCell(speed.calls, most, speed.withDownload) + "</tr>\n";
  }
  return table + "</tbody>\n</table>\n";
}

}  // namespace baudstat
