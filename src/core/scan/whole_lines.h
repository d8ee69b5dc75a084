#pragma once
// How a run of whole lines is read: by the fixed report's rules alone, or
// with the audit beside them (exports asked for, or a date range).
#include <cstddef>
#include <string_view>

#include "core/scan/audit_rules.h"
#include "core/scan/log_markers.h"
#include "core/scan/vector_scan.h"
#include "core/scan/protocol_index.h"

namespace baudstat {

// The audit's part of a scan: its tallies, the call at another speed that
// runs on from log to log, and the date range.
struct AuditScan {
  AuditTallies* audit = nullptr;
  OtherCall* other = nullptr;
  const DateRange* range = nullptr;
};

class ScanRules {
 public:
  ScanRules(TransferTallies& tallies, CallState& call) : tallies_(tallies), call_(call) {}
  ScanRules(TransferTallies& tallies, CallState& call, const AuditScan& audit)
      : tallies_(tallies), call_(call), audit_(audit) {}

  // The same rules, with `protocols` kept from one run of lines to the next
  // for the fixed report's rules: made from the tallies, it must see every
  // change to their names. The audit finds its slots its own way.
  ScanRules KeepingIndex(ProtocolIndex& protocols) const {
    ScanRules rules = *this;
    rules.protocols_ = &protocols;
    return rules;
  }

  // Reads whole lines up to the first Ctrl-Z, which ends the text; gives
  // where that stands, or the size of `lines`.
  size_t Read(std::string_view lines) const {
    if (audit_.audit == nullptr) {
      return protocols_ != nullptr ? ReadLogLines(lines, tallies_, call_, *protocols_)
                                   : ReadLogLines(lines, tallies_, call_);
    }
    lines = lines.substr(0, lines.find(markers::kEndOfText));
    ReadAuditLines(lines, *audit_.range, AuditState{tallies_, call_, *audit_.audit, *audit_.other});
    return lines.size();
  }
  TransferTallies& tallies() const { return tallies_; }
  CallState& call() const { return call_; }
  const AuditScan& audit() const { return audit_; }
  bool Audited() const { return audit_.audit != nullptr; }

 private:
  TransferTallies& tallies_;
  CallState& call_;
  AuditScan audit_;
  ProtocolIndex* protocols_ = nullptr;
};

}  // namespace baudstat
