#pragma once
// The figures of the calls, for the exports: when they came, who called,
// what was downloaded and at which hour. Counted as lines are read and
// added up piece by piece and log by log: adding the figures of lines read
// one after another gives the figures of reading them all in one go.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/calendar_date.h"
#include "core/scan/figure_shortcuts.h"

namespace baudstat {

inline constexpr size_t kHoursPerDay = 24;

struct CallAndDownloadCount {
  int64_t calls = 0;
  int64_t downloads = 0;
  bool operator==(const CallAndDownloadCount&) const = default;
};

// A caller or a file, held by its grouping key.
struct NamedTally {
  std::string shown;  // as first met
  int64_t calls = 0;
  int64_t downloads = 0;
  std::optional<CalendarDate> latest;  // the latest date of its downloads
  bool operator==(const NamedTally&) const = default;
};

// Hashes a name by its bytes, eight at a time, so that a name can be looked
// up by a view of its bytes without building a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15u;
    uint64_t hash = name.size() * kMix;
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= name.size(); at += sizeof(uint64_t)) hash = Mixed(hash, Word(name, at, sizeof(uint64_t)));
    if (at < name.size()) hash = Mixed(hash, Word(name, at, name.size() - at));
    return static_cast<size_t>(hash);
  }

 private:
  static uint64_t Word(std::string_view name, size_t at, size_t length) {
    uint64_t word = 0;
    std::memcpy(&word, name.data() + at, length);
    return word;
  }
  static uint64_t Mixed(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 32);
  }
};
// Tallies by grouping key, in no order: the exports sort them.
using NamedTallies = std::unordered_map<std::string, NamedTally, NameHash, std::equal_to<>>;

struct SpeedCallCount {
  int64_t calls = 0;
  int64_t withDownload = 0;  // calls with at least one download counted
  bool operator==(const SpeedCallCount&) const = default;
};

struct CallFigures {
  int64_t calls = 0;
  std::map<CalendarDate, CallAndDownloadCount> days;
  CallAndDownloadCount unknownDate;
  std::array<int64_t, kHoursPerDay> hours{};
  int64_t noHour = 0;
  NamedTallies files;
  NamedTallies callers;
  std::map<int32_t, SpeedCallCount> bySpeed;
  // Of bySpeed's calls with a download, those whose first download is here
  // while their connect line is in an earlier log: they belong to that log.
  std::map<int32_t, int64_t> carriedWithDownload;
  // For the fast scan's counts: no figure.
  FigureShortcuts shortcuts;

  // Adds the figures of lines read after these.
  void Add(const CallFigures& more);
  bool operator==(const CallFigures&) const = default;
};

// What the figures follow of the call open now. It runs on with the call
// from one log into the next and from one piece into the next.
struct CallFacts {
  bool leftOut = false;  // a call the date range left out is open
  std::optional<CalendarDate> date;
  std::string callerKey;
  std::string callerShown;
  int32_t bps = 0;
  bool downloaded = false;
  bool carried = false;  // its connect line is in an earlier log
  size_t origin = 0;     // which of the logs read, when carried
  bool operator==(const CallFacts&) const = default;
};

// The tally held by `key`, made with `shown` when there is none yet: looked
// up before anything is copied, as most lookups find their tally.
NamedTally& TallyOf(NamedTallies& tallies, std::string_view key, std::string_view shown);
// A download of `date` may be the latest.
void KeepLatest(std::optional<CalendarDate>& latest, const std::optional<CalendarDate>& date);

// A connect line opened a call at `bps` (known or another speed).
void CountCallOpened(CallFigures& figures, CallFacts& facts, std::string_view connectLine,
                     std::string_view dateText, int32_t bps);
// A connect line the range left out would have opened a call: its
// downloads are left out with it.
void StartLeftOutCall(CallFacts& facts);
// A separator line: a call the range left out is over.
void EndLeftOutCall(CallFacts& facts);
// A download line of the open call was counted.
void CountDownloadOfCall(CallFigures& figures, CallFacts& facts, std::string_view downloadLine);

// A log begins while a call is open: its connect line is in the log read as
// `origin` (or earlier, when it was carried already).
void CarryCallIntoNextLog(CallFacts& facts, size_t origin);
// The calls with a download that `from` holds for an earlier log, moved to
// that log's figures.
void MoveCarriedCalls(CallFigures& from, CallFigures& to);

}  // namespace baudstat
