#pragma once
// Where one node's log began, so that its log can be read anew from there,
// and what it adds to the run, for the audit's figures per node.
#include "core/scan/audit_tallies.h"
#include "core/scan/whole_lines.h"
#include "core/transfer_tallies.h"
#include "scan/activity_log_scan.h"
#include "scan/scan_progress.h"

namespace baudstat {

struct ScanTarget {
  TransferTallies& tallies;
  CallState& call;
  ScanAudit* audit = nullptr;  // none: the fixed report's rules alone
};

class NodeRecorder {
 public:
  explicit NodeRecorder(const ScanTarget& target);

  // The rules the node's log is read by: with the audit, into the node's
  // own audit tallies.
  ScanRules Rules();
  // Back to where the node began, on the screen too, for a read of its log
  // anew.
  void Restart(ScanProgress& progress, int32_t node);
  // The node's log is read: its figures go to the run's audit.
  void Read(const LogToScan& log);

 private:
  const ScanTarget& target_;
  TransferTallies before_;
  CallState callBefore_;
  OtherCall otherBefore_;
  AuditTallies node_;
};

}  // namespace baudstat
