#include "scan/node_recorder.h"

#include "core/scan/call_figures.h"

namespace baudstat {

namespace {
TransferTallies Difference(const TransferTallies& after, const TransferTallies& before) {
  TransferTallies node;
  node.ProtocolNames = after.ProtocolNames;
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      node.DownloadCount[slot][speed] = after.DownloadCount[slot][speed] - before.DownloadCount[slot][speed];
      node.CpsTotal[slot][speed] = after.CpsTotal[slot][speed] - before.CpsTotal[slot][speed];
    }
  }
  node.DownloadsShown = after.DownloadsShown - before.DownloadsShown;
  node.LogsRead = 1;
  return node;
}
}  // namespace

NodeRecorder::NodeRecorder(const ScanTarget& target)
    : target_(target), before_(target.tallies), callBefore_(target.call) {
  if (target_.audit == nullptr) return;
  // A call open as the log begins was opened in the last log read.
  ScanAudit& audit = *target_.audit;
  if ((target_.call.CallOpen || audit.other.open) && !audit.nodes.empty()) {
    CarryCallIntoNextLog(audit.other.facts, audit.nodes.size() - 1);
  }
  otherBefore_ = audit.other;
}

ScanRules NodeRecorder::Rules() {
  if (target_.audit == nullptr) return ScanRules(target_.tallies, target_.call);
  return ScanRules(target_.tallies, target_.call, AuditScan{&node_, &target_.audit->other, &target_.audit->range});
}

void NodeRecorder::Restart(ScanProgress& progress, int32_t node) {
  progress.Reread(node);
  target_.tallies = before_;
  target_.call = callBefore_;
  node_ = AuditTallies{};
  if (target_.audit != nullptr) target_.audit->other = otherBefore_;
}

void NodeRecorder::Read(const LogToScan& log) {
  if (target_.audit == nullptr) return;
  target_.audit->total.Add(node_);
  target_.audit->total.calls.carriedWithDownload.clear();
  // A call carried in from an earlier log is a call of that log.
  if (!node_.calls.carriedWithDownload.empty()) {
    MoveCarriedCalls(node_.calls, target_.audit->nodes[otherBefore_.facts.origin].audit.calls);
  }
  target_.audit->nodes.push_back(NodeScan{log.node, log.fileName, Difference(target_.tallies, before_), node_});
}

}  // namespace baudstat
