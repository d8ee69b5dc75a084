#include "core/scan/log_line_rules.h"

#include <cstddef>
#include <cstdint>

#include "core/number_value.h"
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

// The first place of a marker in the line: the reference reads each line
// plainly; the fast path of the scan is elsewhere.
size_t Find(std::string_view line, std::string_view marker) { return line.find(marker); }

enum class Download { kNotCounted, kCounted, kNoFreeSlot };

// The connect check: true when the line opens a call.
bool OpenCall(std::string_view line, TransferTallies& tallies, CallState& call) {
  const size_t connect = Find(line, kConnect);
  if (connect == std::string_view::npos) return false;
  const size_t at = Find(line, kAt);
  if (at == std::string_view::npos) return false;
  KeepDates(tallies, LinePiece(line, connect + markers::kDateOffset, markers::kDateLength));
  const int32_t speed = Nearest(NumberValue(LinePiece(line, at + Length(kAt), markers::kSpeedLength)));
  const int index = SpeedIndexOf(speed);
  if (index < 0) return false;
  call.SpeedIndex = index;
  call.CallOpen = true;
  return true;
}

Download ReadDownload(std::string_view line, TransferTallies& tallies, const CallState& call) {
  if (Find(line, kDownload) == std::string_view::npos) return Download::kNotCounted;
  const size_t via = Find(line, kVia);
  // A download that names no protocol (no " via ", or nothing after it) has
  // no slot to be counted under; crediting some other protocol's slot would
  // be wrong, so it is not counted and takes no slot.
  if (via == std::string_view::npos) return Download::kNotCounted;
  const std::string_view name = ProtocolNameAfter(line, via);
  if (name.empty()) return Download::kNotCounted;
  const size_t slot = TakeProtocolSlot(tallies, name);
  if (slot == kNoSlot) return Download::kNoFreeSlot;
  const size_t cps = Find(line, kCps);
  if (cps == std::string_view::npos) return Download::kNotCounted;
  const int32_t value = Nearest(NumberValue(LinePiece(line, cps + Length(kCps))));
  if (value > CpsCeilings[call.SpeedIndex]) return Download::kNotCounted;
  CountDownload(tallies, slot, call.SpeedIndex, value);
  return Download::kCounted;
}

bool IsSeparator(std::string_view line) { return line.starts_with(kSeparator); }
}  // namespace

bool ReadLogLine(std::string_view line, TransferTallies& tallies, CallState& call) {
  if (!call.CallOpen && !OpenCall(line, tallies, call)) return false;
  const Download download = ReadDownload(line, tallies, call);
  // A 22nd protocol: the whole line is passed over, its separator check too.
  if (download == Download::kNoFreeSlot) return false;
  if (IsSeparator(line)) call.CallOpen = false;
  return download == Download::kCounted;
}

}  // namespace baudstat
