#pragma once
// What the audit counts beside the fixed report's tallies: every line that
// holds "downloaded from", why those not counted were not, and the calls
// at speeds outside the table, which the fixed report never sees.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/scan/call_figures.h"
#include "core/scan/not_counted.h"
#include "core/calendar_date.h"
#include "core/transfer_tallies.h"

namespace baudstat {

struct OtherSpeedCell {
  int32_t downloads = 0;
  int64_t cpsTotal = 0;
};

struct OtherSpeedProtocol {
  std::string name;
  std::map<int32_t, OtherSpeedCell> bySpeed;
};

struct AuditTallies {
  int64_t downloadLines = 0;
  std::array<int64_t, kNotCountedReasons> notCounted{};
  std::vector<OtherSpeedProtocol> otherSpeeds;  // in the order the names first appear
  CallFigures calls;

  void Add(const AuditTallies& more);
  // Counts one download of a call at a speed outside the table.
  void CountOther(const std::string& name, int32_t bps, int32_t cps);
  void NotCounted(NotCountedReason reason) { ++notCounted[static_cast<size_t>(reason)]; }
  int64_t OtherSpeedDownloads() const;
};

// A call at a speed outside the table: opened, when no call is open, by a
// connect line whose speed reads as a positive whole number outside it; it
// ends at the next separator line or when a call at a known speed begins
// (with a date range, also one outside the range, which opens no call).
// It carries the facts of whichever call is open, for the call figures:
// they run on from log to log and piece to piece just as it does.
struct OtherCall {
  bool open = false;
  int32_t bps = 0;
  CallFacts facts;
};

// One node's part of the run, for the audit's figures per node.
struct NodeScan {
  int32_t node = 0;
  std::string logName;
  TransferTallies tallies;  // the node's downloads alone, in the run's slots
  AuditTallies audit;
};

// The audit's part of the scan, when the audit is asked for.
struct ScanAudit {
  DateRange range;
  AuditTallies total;
  OtherCall other;
  std::vector<NodeScan> nodes;  // every node whose log was read
};

}  // namespace baudstat
