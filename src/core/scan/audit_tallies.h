#pragma once
// What the audit counts beside the fixed report's tallies: every line that
// holds "downloaded from", why those not counted were not, and the calls
// at speeds outside the table, which the fixed report never sees.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/scan/call_figures.h"
#include "core/scan/not_counted.h"
#include "core/scan/tally_cache.h"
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
// Moved, not copied, as their list grows: the nodes of bySpeed stay put.
static_assert(std::is_nothrow_move_constructible_v<OtherSpeedProtocol>);

// Where each protocol of the list stands in it, by a hash table of
// positions, so that finding a name costs the same however many the list
// holds: a log may name thousands at other speeds.
class NameIndex {
 public:
  // The position of `name` in `list`, or list.size() when it is not there.
  // A list that grew or changed without the index is indexed anew first.
  size_t Find(std::string_view name, const std::vector<OtherSpeedProtocol>& list);
  // The name just put at the end of the list.
  void Added(std::string_view name, size_t position);
  // Names compared so far, so that tests can bound the work.
  uint64_t Comparisons() const { return comparisons_; }

 private:
  // A name of up to 15 bytes as its bytes and its length, so that equal
  // keys are equal names and no text is compared; a longer one, which no
  // log line gives, as its hash and length, its text compared as well.
  using Key = ShortKey;
  static constexpr size_t kShortName = ShortKey::kLongest;
  struct Cell {
    Key key;
    uint32_t position = kEmpty;  // a position + 1
  };
  static constexpr uint32_t kEmpty = 0;
  static constexpr size_t kStale = ~size_t{0};
  static Key KeyOf(std::string_view name);
  size_t CellOf(const Key& key) const;
  void Put(const Key& key, size_t position);
  void Rebuild(const std::vector<OtherSpeedProtocol>& list);

  std::vector<Cell> cells_;  // a power of two of them, at most half full
  size_t count_ = 0;         // positions held; kStale when to be made anew
  uint64_t comparisons_ = 0;
};

struct AuditTallies {
  int64_t downloadLines = 0;
  std::array<int64_t, kNotCountedReasons> notCounted{};
  std::vector<OtherSpeedProtocol> otherSpeeds;  // in the order the names first appear
  CallFigures calls;

  void Add(const AuditTallies& more);
  // Counts one download of a call at a speed outside the table.
  void CountOther(std::string_view name, int32_t bps, int32_t cps);
  // The cell of a name at a speed outside the table, made when new. It
  // stays where it is while these tallies live: the protocols move as the
  // list grows, their cells do not.
  OtherSpeedCell& OtherSpeedCellOf(std::string_view name, int32_t bps);
  void NotCounted(NotCountedReason reason) { ++notCounted[static_cast<size_t>(reason)]; }
  int64_t OtherSpeedDownloads() const;
  const NameIndex& OtherSpeedNames() const { return names_; }

 private:
  OtherSpeedProtocol& OtherSpeedOf(std::string_view name);
  NameIndex names_;  // of otherSpeeds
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
