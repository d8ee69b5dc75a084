#include "core/export/csv_export.h"

#include <string_view>

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeader = "scope,node,protocol,bps,downloads,cps_total,cps_average,kind";
constexpr const char* kCountedKind = "counted";
constexpr const char* kOtherSpeedKind = "other_speed";

// A spreadsheet takes a cell that starts with one of these for a formula:
// a text cell so starting gets a single quote in front, which it shows as
// text. Number cells never start so and are never given one.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

}  // namespace

std::string CsvTextCell(const std::string& given) {
  const bool formulaLike = !given.empty() && kFormulaStarts.find(given.front()) != std::string_view::npos;
  const std::string text = formulaLike ? "'" + given : given;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

namespace {

void AppendRows(std::string& out, const std::string& scopeAndNode, const std::vector<ProtocolFigures>& protocols,
                const char* kind) {
  for (const ProtocolFigures& protocol : protocols) {
    const std::string name = CsvTextCell(Cp437ToUtf8(protocol.name));
    for (const SpeedFigures& speed : protocol.speeds) {
      out += scopeAndNode + ',' + name + ',' + std::to_string(speed.bps) + ',' + std::to_string(speed.downloads) + ',' +
             std::to_string(speed.cpsTotal) + ',' + std::to_string(speed.cpsAverage) + ',' + kind + kLineEnd;
    }
  }
}

void AppendFigures(std::string& out, const std::string& scopeAndNode, const AuditFigures& figures) {
  AppendRows(out, scopeAndNode, figures.protocols, kCountedKind);
  AppendRows(out, scopeAndNode, figures.otherSpeeds, kOtherSpeedKind);
}
}  // namespace

std::string CsvExport(const AuditReport& report) {
  std::string out = std::string(kHeader) + kLineEnd;
  AppendFigures(out, report.combined ? "all,all" : "node," + std::to_string(report.node), report.figures);
  if (report.combined) {
    for (const NodeAudit& node : report.nodes) AppendFigures(out, "node," + std::to_string(node.node), node.figures);
  }
  return out;
}

}  // namespace baudstat
