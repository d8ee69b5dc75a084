#include "core/export/json_reference.h"

#include "core/cp437.h"

namespace baudstat::testing {

namespace {
// Keys keep the order they are written in, so the document reads from the
// top down as the fixed report does.
using Json = nlohmann::ordered_json;

constexpr int32_t kSchema = 2;
constexpr const char* kGeneratorName = "baudstat";
constexpr int kIndent = 2;

Json DateJson(const std::optional<CalendarDate>& date) { return date ? Json(IsoDateText(*date)) : Json(nullptr); }

// The report's tenths as a percentage with one decimal.
double SharePercent(int32_t tenths) { return tenths / 10.0; }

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
                    {"share_percent", SharePercent(protocol.shareTenths)},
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

// The call figures, the same keys for the run and for each node.
void AddActivity(Json& into, const ActivityFigures& activity) {
  into["calls"] = activity.calls;
  Json speeds = Json::array();
  for (const SpeedCallFigures& speed : activity.callsBySpeed) {
    speeds.push_back({{"bps", speed.bps}, {"calls", speed.calls}, {"calls_with_downloads", speed.withDownload}});
  }
  into["calls_by_speed"] = std::move(speeds);
  Json days = Json::array();
  for (const DayFigures& day : activity.days) {
    days.push_back({{"date", IsoDateText(day.date)}, {"calls", day.calls}, {"downloads", day.downloads}});
  }
  into["days"] = std::move(days);
  into["undated"] = {{"calls", activity.undatedCalls}, {"downloads", activity.undatedDownloads}};
  into["hours"] = activity.hours;
  into["downloads_without_hour"] = activity.downloadsWithoutHour;
  Json files = Json::array();
  for (const NamedFigures& file : activity.files) {
    files.push_back({{"name", Cp437ToUtf8(file.name)}, {"downloads", file.downloads}, {"latest_date", DateJson(file.latest)}});
  }
  into["files"] = std::move(files);
  Json callers = Json::array();
  for (const NamedFigures& caller : activity.callers) {
    callers.push_back({{"name", Cp437ToUtf8(caller.name)}, {"calls", caller.calls}, {"downloads", caller.downloads}});
  }
  into["callers"] = std::move(callers);
}

Json NodeJson(const NodeAudit& node) {
  Json json = {{"node", node.node},
               {"log", Cp437ToUtf8(node.logName)},
               {"protocols", ProtocolsJson(node.figures.protocols)},
               {"other_speeds", ProtocolsJson(node.figures.otherSpeeds)},
               {"download_lines", node.figures.downloadLines},
               {"counted", node.figures.counted},
               {"not_counted", NotCountedJson(node.figures.notCounted)}};
  AddActivity(json, node.figures.activity);
  return json;
}
}  // namespace

nlohmann::ordered_json ReferenceJsonTree(const AuditReport& report) {
  Json document = Json::object();
  document["schema"] = kSchema;
  document["generator"] = {{"name", kGeneratorName}, {"version", report.generatorVersion}};
  document["generated"] = report.generated;
  document["bbs"] = Cp437ToUtf8(report.bbsName);
  document["wildcat_version"] = report.wildcatVersion;
  document["range"] = {{"since", DateJson(report.range.since)}, {"until", DateJson(report.range.until)}};
  document["scope"] = report.combined ? "all" : "node";
  document["node"] = report.combined ? Json(nullptr) : Json(report.node);
  document["first_date"] = DateJson(ReadLogDate(report.firstDate));
  document["first_date_text"] = Cp437ToUtf8(report.firstDate);
  document["last_date"] = DateJson(ReadLogDate(report.lastDate));
  document["last_date_text"] = Cp437ToUtf8(report.lastDate);
  document["logs_read"] = report.logsRead;
  document["download_lines"] = report.figures.downloadLines;
  document["counted"] = report.figures.counted;
  document["protocols"] = ProtocolsJson(report.figures.protocols);
  document["other_speeds"] = ProtocolsJson(report.figures.otherSpeeds);
  document["not_counted"] = NotCountedJson(report.figures.notCounted);
  AddActivity(document, report.figures.activity);
  if (report.combined) {
    Json nodes = Json::array();
    for (const NodeAudit& node : report.nodes) nodes.push_back(NodeJson(node));
    document["nodes"] = std::move(nodes);
  }
  return document;
}

std::string ReferenceJsonExport(const AuditReport& report) { return ReferenceJsonTree(report).dump(kIndent) + "\n"; }

}  // namespace baudstat::testing
