#include "core/audit/audit_builder.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/report/report_lines.h"
#include "core/report/report_numbers.h"
#include "core/report/report_text.h"

namespace baudstat {

namespace {
int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Rounded down, as the report rounds the average.
int32_t FloorAverage(int64_t total, int64_t count) {
  if (count <= 0) return 0;
  int64_t average = total / count;
  if (total % count != 0 && total < 0) --average;
  return Clamped(average);
}

// Slots in order; a used slot without downloads shows as the report shows
// it when `everyUsedSlot`.
std::vector<ProtocolFigures> ProtocolsOf(const TransferTallies& tallies, bool everyUsedSlot) {
  std::vector<ProtocolFigures> protocols;
  const int32_t grandTotal = GrandTotalOf(tallies);
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    const std::string& name = tallies.ProtocolNames[slot];
    if (name.empty()) continue;
    ProtocolFigures protocol{name, ShownShareTenths(tallies, slot, grandTotal), {}};
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      const int32_t count = tallies.DownloadCount[slot][speed];
      if (count == 0) continue;
      const int32_t total = tallies.CpsTotal[slot][speed];
      protocol.speeds.push_back(SpeedFigures{BaudRates[speed], count, total, AverageCps(total, count)});
    }
    if (everyUsedSlot || !protocol.speeds.empty()) protocols.push_back(std::move(protocol));
  }
  return protocols;
}

std::vector<ProtocolFigures> OtherSpeedsOf(const AuditTallies& audit) {
  std::vector<ProtocolFigures> protocols;
  const int64_t otherTotal = audit.OtherSpeedDownloads();
  for (const OtherSpeedProtocol& held : audit.otherSpeeds) {
    ProtocolFigures protocol{held.name, 0, {}};
    int64_t downloads = 0;
    for (const auto& [bps, cell] : held.bySpeed) {
      protocol.speeds.push_back(SpeedFigures{bps, cell.downloads, cell.cpsTotal, FloorAverage(cell.cpsTotal, cell.downloads)});
      downloads += cell.downloads;
    }
    protocol.shareTenths = std::max(1, ShareTenths(Clamped(downloads), Clamped(otherTotal)));
    protocols.push_back(std::move(protocol));
  }
  return protocols;
}
// Ties go by the grouping key: the upper-cased name.
std::vector<NamedFigures> Ranked(const NamedTallies& tallies, bool callsBreakTies) {
  std::vector<std::pair<const std::string*, const NamedTally*>> order;
  for (const auto& [key, tally] : tallies) order.emplace_back(&key, &tally);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.second->downloads != b.second->downloads) return a.second->downloads > b.second->downloads;
    if (callsBreakTies && a.second->calls != b.second->calls) return a.second->calls > b.second->calls;
    return *a.first < *b.first;
  });
  std::vector<NamedFigures> ranked;
  for (const auto& [key, tally] : order) {
    ranked.push_back(NamedFigures{tally->shown, tally->calls, tally->downloads, tally->latest});
  }
  return ranked;
}

ActivityFigures ActivityOf(const CallFigures& calls) {
  ActivityFigures activity;
  activity.calls = calls.calls;
  for (const auto& [bps, count] : calls.bySpeed) {
    activity.callsBySpeed.push_back(SpeedCallFigures{bps, count.calls, count.withDownload});
  }
  for (const auto& [date, count] : calls.days) activity.days.push_back(DayFigures{date, count.calls, count.downloads});
  activity.undatedCalls = calls.unknownDate.calls;
  activity.undatedDownloads = calls.unknownDate.downloads;
  activity.hours = calls.hours;
  activity.downloadsWithoutHour = calls.noHour;
  activity.files = Ranked(calls.files, false);
  activity.callers = Ranked(calls.callers, true);
  return activity;
}
}  // namespace

AuditFigures AuditFiguresOf(const TransferTallies& tallies, const AuditTallies& audit, bool everyUsedSlot) {
  AuditFigures figures;
  figures.protocols = ProtocolsOf(tallies, everyUsedSlot);
  figures.otherSpeeds = OtherSpeedsOf(audit);
  figures.downloadLines = audit.downloadLines;
  figures.counted = tallies.DownloadsShown;
  figures.otherSpeedDownloads = audit.OtherSpeedDownloads();
  figures.notCounted = audit.notCounted;
  figures.activity = ActivityOf(audit.calls);
  return figures;
}

AuditReport BuildAuditReport(const AuditSource& source) {
  AuditReport report;
  report.generatorVersion = source.stamp.version;
  report.generated = source.stamp.generated;
  report.range = source.scan.range;
  report.bbsName = source.config.BbsName;
  report.wildcatVersion = source.config.WildcatVersion;
  report.combined = source.combined;
  report.node = source.node;
  report.firstDate = source.tallies.FirstDate;
  report.lastDate = source.tallies.LastDate;
  report.logsRead = source.tallies.LogsRead;
  report.figures = AuditFiguresOf(source.tallies, source.scan.total, true);
  if (source.combined) {
    for (const NodeScan& node : source.scan.nodes) {
      report.nodes.push_back(NodeAudit{node.node, node.logName, AuditFiguresOf(node.tallies, node.audit, false)});
    }
  }
  return report;
}

}  // namespace baudstat
