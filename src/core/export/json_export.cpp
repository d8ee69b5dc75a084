#include "core/export/json_export.h"

#include <nlohmann/json.hpp>

#include "core/cp437.h"

namespace baudstat {

namespace {
// Keys keep the order they are written in, so the document reads from the
// top down as the fixed report does.
using Json = nlohmann::ordered_json;

constexpr int32_t kSchema = 1;
constexpr int kIndent = 2;

Json SpeedsJson(const std::vector<SpeedFigures>& speeds) {
  Json list = Json::array();
  for (const SpeedFigures& speed : speeds) {
    list.push_back({{"bps", speed.bps},
                    {"downloads", speed.downloads},
                    {"cps_total", speed.cpsTotal},
                    {"cps_average", speed.cpsAverage}});
  }
  return list;
}

Json ProtocolsJson(const std::vector<ProtocolFigures>& protocols) {
  Json list = Json::array();
  for (const ProtocolFigures& protocol : protocols) {
    list.push_back({{"name", Cp437ToUtf8(protocol.name)},
                    {"share_tenths", protocol.shareTenths},
                    {"speeds", SpeedsJson(protocol.speeds)}});
  }
  return list;
}

Json NotCountedJson(const std::array<int64_t, kNotCountedReasons>& counts) {
  Json reasons = Json::object();
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
    reasons[kNotCountedNames[reason]] = counts[reason];
  }
  return reasons;
}

Json NodeJson(const NodeAudit& node) {
  return {{"node", node.node},
          {"log", Cp437ToUtf8(node.logName)},
          {"protocols", ProtocolsJson(node.figures.protocols)},
          {"other_speeds", ProtocolsJson(node.figures.otherSpeeds)},
          {"download_lines", node.figures.downloadLines},
          {"counted", node.figures.counted},
          {"not_counted", NotCountedJson(node.figures.notCounted)}};
}
}  // namespace

std::string JsonExport(const AuditReport& report) {
  Json document = Json::object();
  document["schema"] = kSchema;
  document["bbs"] = Cp437ToUtf8(report.bbsName);
  document["wildcat_version"] = report.wildcatVersion;
  document["node"] = report.combined ? Json("all") : Json(report.node);
  document["first_date"] = Cp437ToUtf8(report.firstDate);
  document["last_date"] = Cp437ToUtf8(report.lastDate);
  document["logs_read"] = report.logsRead;
  document["download_lines"] = report.figures.downloadLines;
  document["counted"] = report.figures.counted;
  document["protocols"] = ProtocolsJson(report.figures.protocols);
  document["other_speeds"] = ProtocolsJson(report.figures.otherSpeeds);
  document["not_counted"] = NotCountedJson(report.figures.notCounted);
  if (report.combined) {
    Json nodes = Json::array();
    for (const NodeAudit& node : report.nodes) nodes.push_back(NodeJson(node));
    document["nodes"] = std::move(nodes);
  }
  return document.dump(kIndent) + "\n";
}

}  // namespace baudstat
