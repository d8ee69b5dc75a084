#include "core/scan/audit_rules.h"

#include <cstdint>

#include "core/scan/call_figures.h"
#include "core/scan/log_markers.h"
#include "core/number_value.h"
#include "core/runtime_failure.h"
#include "core/scan/tally_steps.h"

namespace baudstat {

namespace {
using markers::kAt;
using markers::kConnect;
using markers::kCps;
using markers::kDownload;
using markers::kSeparator;
using markers::kVia;
using markers::Length;
using markers::kDateLength;
using markers::kDateOffset;
using markers::kSpeedLength;
constexpr auto npos = std::string_view::npos;

bool Has(std::string_view line, std::string_view marker) { return line.find(marker) != npos; }

// A call opened: counted in the call figures when they are read; either
// way a call the range left out is over.
void CallOpened(std::string_view line, std::string_view date, int32_t speed, const DateRange& range,
                AuditState& state) {
  if (range.callFigures) return CountCallOpened(state.audit.calls, state.other.facts, line, date, speed);
  EndLeftOutCall(state.other.facts);
}

void DownloadOfCall(std::string_view line, const DateRange& range, AuditState& state) {
  if (range.callFigures) CountDownloadOfCall(state.audit.calls, state.other.facts, line);
}

// The connect check while no call at a known speed is open: true when the
// line opens one.
bool OpenCall(std::string_view line, const DateRange& range, AuditState& state) {
  const size_t connect = line.find(kConnect);
  if (connect == npos) return false;
  const size_t at = line.find(kAt);
  if (at == npos) return false;
  const std::string_view date = LinePiece(line, connect + kDateOffset, kDateLength);
  const std::string_view speedText = LinePiece(line, at + Length(kAt), kSpeedLength);
  if (range.IsSet() && !AdmitsLogDate(range, date)) {
    // It opens no call, but a call at a known speed began all the same: one
    // at another speed before it is over.
    int32_t speed = 0;
    if (!NearestFits(NumberValue(speedText), speed)) return false;
    const bool known = SpeedIndexOf(speed) >= 0;
    if (known) state.other.open = false;
    if (known || (speed > 0 && !state.other.open)) StartLeftOutCall(state.other.facts);
    return false;
  }
  KeepDates(state.tallies, date);
  const int32_t speed = Nearest(NumberValue(speedText));
  const int index = SpeedIndexOf(speed);
  if (index < 0) {
    if (speed <= 0 || state.other.open) return false;
    state.other.open = true;
    state.other.bps = speed;
    CallOpened(line, date, speed, range, state);
    return false;
  }
  state.other.open = false;
  state.call.SpeedIndex = index;
  state.call.CallOpen = true;
  CallOpened(line, date, speed, range, state);
  return true;
}

enum class Download { kNone, kCounted, kNotCounted, kNoFreeSlot };

// A download line in a call at a known speed.
Download ReadKnownDownload(std::string_view line, AuditState& state) {
  const size_t via = line.find(kVia);
  const std::string_view name = via == npos ? std::string_view() : ProtocolNameAfter(line, via);
  if (name.empty()) {
    state.audit.NotCounted(NotCountedReason::kNoProtocol);
    return Download::kNotCounted;
  }
  const size_t slot = TakeProtocolSlot(state.tallies, name);
  if (slot == kNoSlot) {
    state.audit.NotCounted(NotCountedReason::kTableFull);
    return Download::kNoFreeSlot;
  }
  const size_t cps = line.find(kCps);
  if (cps == npos) {
    state.audit.NotCounted(NotCountedReason::kNoCpsValue);
    return Download::kNotCounted;
  }
  const int32_t value = Nearest(NumberValue(LinePiece(line, cps + Length(kCps))));
  if (value > CpsCeilings[state.call.SpeedIndex]) {
    state.audit.NotCounted(NotCountedReason::kAboveCeiling);
    return Download::kNotCounted;
  }
  CountDownload(state.tallies, slot, state.call.SpeedIndex, value);
  return Download::kCounted;
}

// A download line in a call at a speed outside the table: its ceiling is
// three twentieths of the speed.
// True when it is counted.
bool ReadOtherDownload(std::string_view line, AuditState& state) {
  const size_t via = line.find(kVia);
  const std::string_view name = via == npos ? std::string_view() : ProtocolNameAfter(line, via);
  const auto notCounted = [&](NotCountedReason reason) {
    state.audit.NotCounted(reason);
    return false;
  };
  if (name.empty()) return notCounted(NotCountedReason::kNoProtocol);
  const size_t cps = line.find(kCps);
  if (cps == npos) return notCounted(NotCountedReason::kNoCpsValue);
  int32_t value = 0;
  if (!NearestFits(NumberValue(LinePiece(line, cps + Length(kCps))), value) ||
      int64_t{value} * 20 > int64_t{state.other.bps} * 3) {
    return notCounted(NotCountedReason::kAboveCeiling);
  }
  state.audit.CountOther(name, state.other.bps, value);
  return true;
}
}  // namespace

void ReadAuditLine(std::string_view line, const DateRange& range, AuditState state) {
  const bool download = Has(line, kDownload);
  if (download) ++state.audit.downloadLines;
  const bool separator = line.starts_with(kSeparator);
  if (state.call.CallOpen || OpenCall(line, range, state)) {
    const Download read = download ? ReadKnownDownload(line, state) : Download::kNone;
    if (read == Download::kCounted) DownloadOfCall(line, range, state);
    if (read == Download::kNoFreeSlot) return;
    if (separator) state.call.CallOpen = false;
    return;
  }
  if (!state.other.open) {
    const bool leftOut = state.other.facts.leftOut;
    if (download) state.audit.NotCounted(leftOut ? NotCountedReason::kOutsideRange : NotCountedReason::kOutsideCall);
    if (separator) EndLeftOutCall(state.other.facts);
    return;
  }
  if (download && ReadOtherDownload(line, state)) DownloadOfCall(line, range, state);
  if (separator) state.other.open = false;
}

}  // namespace baudstat
