#include "core/export/csv_export.h"

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeader = "scope,node,protocol,bps,downloads,cps_total,cps_average,kind";
constexpr const char* kCountedKind = "counted";
constexpr const char* kOtherSpeedKind = "other_speed";

// A field holding a comma, a quote or a line break is quoted, its quotes
// doubled.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void AppendRows(std::string& out, const std::string& scopeAndNode, const std::vector<ProtocolFigures>& protocols,
                const char* kind) {
  for (const ProtocolFigures& protocol : protocols) {
    const std::string name = Field(Cp437ToUtf8(protocol.name));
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
