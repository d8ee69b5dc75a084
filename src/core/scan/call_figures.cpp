#include "core/scan/call_figures.h"

#include "core/scan/line_facts.h"

namespace baudstat {

NamedTally& TallyOf(NamedTallies& tallies, std::string_view key, std::string_view shown) {
  const auto found = tallies.find(key);
  if (found != tallies.end()) return found->second;
  return tallies.emplace(std::string(key), NamedTally{std::string(shown), 0, 0, std::nullopt}).first->second;
}

void KeepLatest(std::optional<CalendarDate>& latest, const std::optional<CalendarDate>& date) {
  if (date && (!latest || *latest < *date)) latest = date;
}

namespace {
// The tallies of `more` into `into`; a name first met in `into` keeps the
// way it was shown there.
void AddNamed(NamedTallies& into, const NamedTallies& more) {
  for (const auto& [key, tally] : more) {
    NamedTally& held = TallyOf(into, key, tally.shown);
    held.calls += tally.calls;
    held.downloads += tally.downloads;
    KeepLatest(held.latest, tally.latest);
  }
}

CallAndDownloadCount& DayOf(CallFigures& figures, const std::optional<CalendarDate>& date) {
  return date ? figures.days[*date] : figures.unknownDate;
}
}  // namespace

void CallFigures::Add(const CallFigures& more) {
  calls += more.calls;
  for (const auto& [date, count] : more.days) {
    days[date].calls += count.calls;
    days[date].downloads += count.downloads;
  }
  unknownDate.calls += more.unknownDate.calls;
  unknownDate.downloads += more.unknownDate.downloads;
  for (size_t hour = 0; hour < kHoursPerDay; ++hour) hours[hour] += more.hours[hour];
  noHour += more.noHour;
  AddNamed(files, more.files);
  AddNamed(callers, more.callers);
  for (const auto& [bps, count] : more.bySpeed) {
    bySpeed[bps].calls += count.calls;
    bySpeed[bps].withDownload += count.withDownload;
  }
  for (const auto& [bps, count] : more.carriedWithDownload) carriedWithDownload[bps] += count;
}

void CountCallOpened(CallFigures& figures, CallFacts& facts, std::string_view connectLine,
                     std::string_view dateText, int32_t bps) {
  const std::string_view shown = CallerTextOf(connectLine);
  facts = CallFacts{false, CallDateOf(dateText), GroupingKeyOf(shown), std::string(shown), bps, false, false, 0};
  ++figures.calls;
  ++DayOf(figures, facts.date).calls;
  ++TallyOf(figures.callers, facts.callerKey, facts.callerShown).calls;
  ++figures.bySpeed[bps].calls;
}

void StartLeftOutCall(CallFacts& facts) { facts.leftOut = true; }

void EndLeftOutCall(CallFacts& facts) { facts.leftOut = false; }

void CountDownloadOfCall(CallFigures& figures, CallFacts& facts, std::string_view downloadLine) {
  ++DayOf(figures, facts.date).downloads;
  const std::optional<int> hour = HourOfLine(downloadLine);
  ++(hour ? figures.hours[static_cast<size_t>(*hour)] : figures.noHour);
  const std::string file = DownloadedFileOf(downloadLine);
  NamedTally& fileTally = TallyOf(figures.files, GroupingKeyOf(file), file);
  ++fileTally.downloads;
  KeepLatest(fileTally.latest, facts.date);
  ++TallyOf(figures.callers, facts.callerKey, facts.callerShown).downloads;
  if (!facts.downloaded) {
    ++figures.bySpeed[facts.bps].withDownload;
    if (facts.carried) ++figures.carriedWithDownload[facts.bps];
  }
  facts.downloaded = true;
}

void CarryCallIntoNextLog(CallFacts& facts, size_t origin) {
  if (facts.carried) return;
  facts.carried = true;
  facts.origin = origin;
}

void MoveCarriedCalls(CallFigures& from, CallFigures& to) {
  for (const auto& [bps, count] : from.carriedWithDownload) {
    from.bySpeed[bps].withDownload -= count;
    to.bySpeed[bps].withDownload += count;
  }
  from.carriedWithDownload.clear();
}

}  // namespace baudstat
