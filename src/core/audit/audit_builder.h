#pragma once
// The audit as values, from what the scan counted: the fixed report's
// figures exactly as the report shows them, and the audit's own.
#include <string>

#include "core/audit/audit_report.h"
#include "core/scan/audit_tallies.h"
#include "core/transfer_tallies.h"
#include "core/options/makewild_decoding.h"

namespace baudstat {

// Which program made the exports, and when (an ISO time).
struct ExportStamp {
  std::string version;
  std::string generated;
};

struct AuditSource {
  const WildcatConfig& config;
  bool combined = false;
  int32_t node = 0;
  const TransferTallies& tallies;
  const ScanAudit& scan;
  ExportStamp stamp;
};

AuditFigures AuditFiguresOf(const TransferTallies& tallies, const AuditTallies& audit, bool everyUsedSlot);
AuditReport BuildAuditReport(const AuditSource& source);

}  // namespace baudstat
