// Table markup: numbers right-aligned and grouped, names escaped.
#include "core/export/html/html_tables.h"

#include <array>
#include <numeric>
#include <utility>

#include "core/export/html/markup_text.h"
#include "core/export/html/table_markup.h"

namespace baudstat {

namespace {
// In the order of NotCountedReason.
constexpr std::array<const char*, kNotCountedReasons> kReasonTexts = {
    "CPS above the ceiling", "No CPS value",      "No protocol named",
    "Protocol table full",   "Not inside a call", "In a call the date range left out"};
}  // namespace

std::string FiguresTable(const std::string& id, const std::string& caption,
                         const std::vector<ProtocolFigures>& protocols) {
  std::string table = TableStart(id, caption);
  table += Head({{"Protocol", false}, {"Speed (bps)", true}, {"Downloads", true}, {"Average CPS", true}});
  for (const ProtocolFigures& protocol : protocols) {
    const std::string name = Cp437Markup(protocol.name);
    table += "<tbody data-protocol=\"" + name + "\">\n";
    for (const SpeedFigures& speed : protocol.speeds) {
      table += "<tr><th scope=\"row\">" + name + "</th>" + NumberCell(speed.bps) + NumberCell(speed.downloads) +
               NumberCell(speed.cpsAverage) + "</tr>\n";
    }
    table += "</tbody>\n";
  }
  return table + "</table>\n";
}

int64_t NotCountedTotal(const AuditFigures& figures) {
  return std::accumulate(figures.notCounted.begin(), figures.notCounted.end(), int64_t{0});
}

std::string NotCountedTable(const AuditFigures& figures) {
  std::string table = TableStart("not-counted-table", "Download lines not counted, by reason");
  table += Head({{"Reason", false}, {"Lines", true}});
  table += "<tbody>\n";
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
    if (figures.notCounted[reason] == 0) continue;
    table += std::string("<tr data-reason=\"") + kNotCountedNames[reason] + "\"><th scope=\"row\">" +
             kReasonTexts[reason] + "</th>" + NumberCell(figures.notCounted[reason]) + "</tr>\n";
  }
  table += "</tbody>\n<tfoot><tr><th scope=\"row\">All not counted</th>" + NumberCell(NotCountedTotal(figures)) +
           "</tr></tfoot>\n";
  return table + "</table>\n";
}

std::string NodesTable(const std::vector<NodeAudit>& nodes) {
  std::string table = TableStart("nodes-table", "Downloads per node");
  table += Head({{"Node", false}, {"Log", false}, {"Counted", true}, {"Other speeds", true}, {"Not counted", true}});
  table += "<tbody>\n";
  for (const NodeAudit& node : nodes) {
    table += "<tr data-node=\"" + std::to_string(node.node) + "\"><th scope=\"row\">" + std::to_string(node.node) +
             "</th><td>" + Cp437Markup(node.logName) + "</td>" + NumberCell(node.figures.counted) +
             NumberCell(node.figures.otherSpeedDownloads) + NumberCell(NotCountedTotal(node.figures)) + "</tr>\n";
  }
  return table + "</tbody>\n</table>\n";
}

}  // namespace baudstat
