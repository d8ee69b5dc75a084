#include "core/scan/call_figures_counter.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/scan/line_facts.h"
#include "core/scan/log_markers.h"

namespace baudstat {

namespace {
constexpr size_t kClockTextLength = 5;  // "HH:MM"
constexpr std::string_view kDownloadMarker = markers::kDownload;
constexpr std::string_view kAtMarker = markers::kAt;

// The first " at " of a line: eight places at a time, each place's four
// bytes compared at once, then place by place near the line's end.
size_t FirstAtOf(std::string_view line) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const auto word = [&](size_t at) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, line.data() + at, sizeof bytes);
    return bytes;
  };
  // Zero bytes of `bytes` with their high bit set; the lowest is exact.
  const auto zeros = [&](uint64_t bytes) { return (bytes - kOnes) & ~bytes & kHighs; };
  size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + sizeof(uint64_t) + kAtMarker.size() - 1 <= line.size(); at += sizeof(uint64_t)) {
      const uint64_t differ = (word(at) ^ (kOnes * ' ')) | (word(at + 1) ^ (kOnes * 'a')) |
                              (word(at + 2) ^ (kOnes * 't')) | (word(at + 3) ^ (kOnes * ' '));
      if (const uint64_t found = zeros(differ)) return at + static_cast<size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; at + kAtMarker.size() <= line.size(); ++at) {
    if (line.compare(at, kAtMarker.size(), kAtMarker) == 0) return at;
  }
  return std::string_view::npos;
}

// The file of a line with a time of day: most read "HH:MM NAME downloaded
// from ...", where the word after the time is the file. Nothing when the
// line is not of that shape; then the general rule decides.
std::optional<std::string_view> UsualFileOf(std::string_view line) {
  // File names are short: a loop finds the blank sooner than a search call.
  size_t blank = kTimeOfDayLength;
  while (blank < line.size() && line[blank] != ' ') ++blank;
  if (blank == kTimeOfDayLength || line.size() - blank <= kDownloadMarker.size()) return std::nullopt;
  if (std::memcmp(line.data() + blank + 1, markers::kDownload, sizeof markers::kDownload - 1) != 0) {
    return std::nullopt;
  }
  // No "downloaded from" can start earlier: the time holds no 'd' and the
  // word no blank.
  const std::string_view word = line.substr(kTimeOfDayLength, blank - kTimeOfDayLength);
  return word == line.substr(0, kClockTextLength) ? kUnknownName : word;
}

// The tally of `name`, found again by `cache` through its short key
// `key` when it has one.
NamedTally& CachedTallyOf(TallyCache& cache, NamedTallies& tallies, std::string_view name,
                          const std::optional<ShortKey>& key) {
  if (!key) return TallyOf(tallies, GroupingKeyOf(name), name);
  if (NamedTally* held = cache.Find(*key)) return *held;
  NamedTally& tally = TallyOf(tallies, GroupingKeyOf(name), name);
  cache.Put(*key, &tally);
  return tally;
}

// The short key of `name`, if it is short. Bytes past the name are read
// only where the name stands in `line` (kUnknownName does not, and the same
// literal may stand at another address in each file that names it).
std::optional<ShortKey> ShortKeyOf(std::string_view name, std::string_view line) {
  if (name.size() > ShortKey::kLongest) return std::nullopt;
  const auto at = reinterpret_cast<std::uintptr_t>(name.data());
  const auto from = reinterpret_cast<std::uintptr_t>(line.data());
  const bool inLine = at >= from && at + name.size() <= from + line.size();
  const char* readable = inLine ? line.data() + line.size() : name.data() + name.size();
  return ShortKey::Grouped(name, readable);
}

std::string_view FileTextOf(std::string_view line, bool hasTime) {
  if (hasTime) {
    if (const std::optional<std::string_view> usual = UsualFileOf(line)) return *usual;
  }
  return DownloadedFileTextOf(line);
}
}  // namespace

const std::optional<CalendarDate>& CallFiguresCounter::DateOf(std::string_view dateText) {
  const bool holdable = dateText.size() == kDateTextLength;
  if (holdable && dateTextHeld_ && std::memcmp(dateText.data(), dateText_, kDateTextLength) == 0) return date_;
  date_ = CallDateOf(dateText);
  dateTextHeld_ = holdable;
  if (holdable) std::memcpy(dateText_, dateText.data(), kDateTextLength);
  return date_;
}

CallAndDownloadCount& CallFiguresCounter::DayOf(const std::optional<CalendarDate>& date) {
  if (!date) return figures_->unknownDate;
  FigureShortcuts& shortcuts = figures_->shortcuts;
  if (shortcuts.day == nullptr || shortcuts.dayDate != date) {
    shortcuts.day = &figures_->days[*date];
    shortcuts.dayDate = date;
  }
  return *shortcuts.day;
}

SpeedCallCount& CallFiguresCounter::SpeedOf(int32_t bps) {
  FigureShortcuts::SpeedCell& cell =
      figures_->shortcuts.speeds[(static_cast<uint32_t>(bps) * 2654435761u >> 16) % FigureShortcuts::kSpeedCells];
  if (cell.count == nullptr || cell.bps != bps) cell = FigureShortcuts::SpeedCell{bps, &figures_->bySpeed[bps]};
  return *cell.count;
}

NamedTally& CallFiguresCounter::FileOf(std::string_view downloadLine, bool hasTime) {
  const std::string_view file = FileTextOf(downloadLine, hasTime);
  return CachedTallyOf(figures_->shortcuts.files, figures_->files, file, ShortKeyOf(file, downloadLine));
}

void CallFiguresCounter::CallOpened(CallFacts& facts, std::string_view connectLine, std::string_view dateText,
                                    int32_t bps) {
  const std::string_view shown = CallerTextBefore(connectLine, FirstAtOf(connectLine));
  facts.leftOut = false;
  facts.date = DateOf(dateText);
  facts.callerShown.assign(shown);
  const std::optional<ShortKey> key = ShortKeyOf(shown, connectLine);
  if (key) {
    char bytes[ShortKey::kLongest + 1];
    key->CopyTo(bytes);
    facts.callerKey.assign(bytes, shown.size());
  } else {
    facts.callerKey = GroupingKeyOf(shown);
  }
  facts.bps = bps;
  facts.downloaded = false;
  facts.carried = false;
  facts.origin = 0;
  caller_ = &CachedTallyOf(figures_->shortcuts.callers, figures_->callers, shown, key);
  ++figures_->calls;
  ++DayOf(facts.date).calls;
  ++caller_->calls;
  ++SpeedOf(bps).calls;
}

void CallFiguresCounter::DownloadOfCall(CallFacts& facts, std::string_view downloadLine) {
  ++DayOf(facts.date).downloads;
  const std::optional<int> hour = HourOfLine(downloadLine);
  ++(hour ? figures_->hours[static_cast<size_t>(*hour)] : figures_->noHour);
  NamedTally& file = FileOf(downloadLine, hour.has_value());
  ++file.downloads;
  KeepLatest(file.latest, facts.date);
  // A call carried in from before this counter: its caller looked up once.
  if (caller_ == nullptr) {
    const std::string_view shown = facts.callerShown;
    caller_ = &CachedTallyOf(figures_->shortcuts.callers, figures_->callers, shown, ShortKeyOf(shown, shown));
  }
  ++caller_->downloads;
  if (!facts.downloaded) {
    ++SpeedOf(facts.bps).withDownload;
    if (facts.carried) ++figures_->carriedWithDownload[facts.bps];
  }
  facts.downloaded = true;
}

}  // namespace baudstat
