#pragma once
// How a run of whole lines is read: by the one fast scan, for the fixed
// report's rules alone or with the audit's sink beside them (exports asked
// for, or a date range).
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/scan/audit_sink.h"
#include "core/scan/audit_tallies.h"
#include "core/scan/protocol_index.h"
#include "core/scan/vector_scan.h"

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

  // The same rules, with `protocols` kept from one run of lines to the next:
  // made from the tallies, it must see every change to their names.
  ScanRules KeepingIndex(ProtocolIndex& protocols) const {
    ScanRules rules = *this;
    rules.protocols_ = &protocols;
    return rules;
  }

  // Reads whole lines up to the first Ctrl-Z, which ends the text; gives
  // where that stands, or the size of `lines`. The one choice between the
  // plain scan and the audited one is made here, once for the whole run of
  // lines.
  size_t Read(std::string_view lines) const {
    std::optional<ProtocolIndex> own;
    ProtocolIndex& protocols = protocols_ != nullptr ? *protocols_ : own.emplace(tallies_);
    if (audit_.audit == nullptr) return ReadLogLines(lines, tallies_, call_, protocols);
    return ReadAuditedLines(lines, tallies_, call_, protocols, AuditSink(*audit_.range, *audit_.audit, *audit_.other));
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
