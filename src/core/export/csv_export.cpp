#include "core/export/csv_export.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeader = "node,protocol,bps,downloads,cps_total,cps_average,kind";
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

// A number and the comma after it, appended in place: a board's rows are
// many, and each made of texts joined anew cost an allocation a field.
void AppendNumber(std::string& out, int64_t value) {
  std::array<char, 24> digits;
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
  out += ',';
}

void AppendRows(std::string& out, const std::string& node, const std::vector<ProtocolFigures>& protocols,
                const char* kind) {
  for (const ProtocolFigures& protocol : protocols) {
    const std::string name = Field(Cp437ToUtf8(protocol.name));
    for (const SpeedFigures& speed : protocol.speeds) {
      out += node;
      out += ',';
      out += name;
      out += ',';
      AppendNumber(out, speed.bps);
      AppendNumber(out, speed.downloads);
      AppendNumber(out, speed.cpsTotal);
      AppendNumber(out, speed.cpsAverage);
      out += kind;
      out += kLineEnd;
    }
  }
}

void AppendFigures(PieceBuffer& out, const std::string& node, const AuditFigures& figures) {
  AppendRows(out.Text(), node, figures.protocols, kCountedKind);
  AppendRows(out.Text(), node, figures.otherSpeeds, kOtherSpeedKind);
  out.MaybeFlush();
}
}  // namespace

void WriteCsvExport(const AuditReport& report, TextSink& sink) {
  PieceBuffer out(sink);
  out.Text() += kHeader;
  out.Text() += kLineEnd;
  AppendFigures(out, report.combined ? "all" : std::to_string(report.node), report.figures);
  if (report.combined) {
    for (const NodeAudit& node : report.nodes) AppendFigures(out, std::to_string(node.node), node.figures);
  }
  out.Flush();
}

std::string CsvExport(const AuditReport& report) {
  StringSink text;
  WriteCsvExport(report, text);
  return std::move(text.Text());
}

}  // namespace baudstat
