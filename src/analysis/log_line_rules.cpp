#include "analysis/log_line_rules.h"

#include <cstddef>

#include "analysis/number_value.h"
#include "platform/runtime_failure.h"

namespace baudstat {

namespace {
constexpr std::string_view kConnectMarker = "bps on";
constexpr std::string_view kAtMarker = " at ";
constexpr std::string_view kDownloadMarker = "downloaded from";
constexpr std::string_view kViaMarker = " via ";
constexpr std::string_view kCpsMarker = "(CPS = ";
constexpr std::string_view kSeparator = "------";
constexpr size_t kDateOffset = 12;  // from the start of "bps on"
constexpr size_t kDateLength = 8;
constexpr size_t kSpeedLength = 6;
constexpr size_t kNoSlot = kProtocolSlots;

enum class Download { kNotCounted, kCounted, kNoFreeSlot };

// Up to `length` characters from `start`; shorter or empty past the end.
std::string_view Piece(std::string_view line, size_t start, size_t length = std::string_view::npos) {
  return start < line.size() ? line.substr(start, length) : std::string_view();
}

// The connect check: true when the line opens a call.
bool OpenCall(std::string_view line, TransferTallies& tallies, CallState& call) {
  const size_t connect = line.find(kConnectMarker);
  if (connect == std::string_view::npos) return false;
  const size_t at = line.find(kAtMarker);
  if (at == std::string_view::npos) return false;
  const std::string_view date = Piece(line, connect + kDateOffset, kDateLength);
  if (tallies.FirstDate.empty()) tallies.FirstDate.assign(date);
  tallies.LastDate.assign(date);
  const int32_t speed = RoundToInt32(NumberValue(Piece(line, at + kAtMarker.size(), kSpeedLength)));
  for (int index = 0; index < kSpeedCount; ++index) {
    if (BaudRates[index] != speed) continue;
    call.SpeedIndex = index;
    call.CallOpen = kTrue;
    return true;
  }
  return false;
}

std::string_view ProtocolName(std::string_view line, size_t via) {
  std::string_view name = Piece(line, via + kViaMarker.size(), kProtocolNameLength);
  // A blank in front of the name is part of it, not its end.
  const size_t blank = name.find(' ');
  if (blank != std::string_view::npos && blank > 0) name = name.substr(0, blank);
  return name;
}

// The slot holding the name, or the lowest free one, which takes it.
size_t ProtocolSlot(TransferTallies& tallies, std::string_view name) {
  for (size_t slot = 0; slot < kProtocolSlots; ++slot) {
    std::string& held = tallies.ProtocolNames[slot];
    if (held == name) return slot;
    if (held.empty()) {
      held.assign(name);
      return slot;
    }
  }
  return kNoSlot;
}

void Count(TransferTallies& tallies, size_t slot, int speedIndex, int32_t cps) {
  // All three sums are checked before any is changed.
  const int32_t count = CheckedAdd(tallies.DownloadCount[slot][speedIndex], 1);
  const int32_t total = CheckedAdd(tallies.CpsTotal[slot][speedIndex], cps);
  const int32_t shown = CheckedAdd(tallies.DownloadsShown, 1);
  tallies.DownloadCount[slot][speedIndex] = count;
  tallies.CpsTotal[slot][speedIndex] = total;
  tallies.DownloadsShown = shown;
}

Download ReadDownload(std::string_view line, TransferTallies& tallies, const CallState& call) {
  if (line.find(kDownloadMarker) == std::string_view::npos) return Download::kNotCounted;
  const size_t via = line.find(kViaMarker);
  // A download that names no protocol (no " via ", or nothing after it) has
  // no slot to be counted under; crediting some other protocol's slot would
  // be wrong, so it is not counted and takes no slot.
  if (via == std::string_view::npos) return Download::kNotCounted;
  const std::string_view name = ProtocolName(line, via);
  if (name.empty()) return Download::kNotCounted;
  const size_t slot = ProtocolSlot(tallies, name);
  if (slot == kNoSlot) return Download::kNoFreeSlot;
  const size_t cps = line.find(kCpsMarker);
  if (cps == std::string_view::npos) return Download::kNotCounted;
  const int32_t value = RoundToInt32(NumberValue(Piece(line, cps + kCpsMarker.size())));
  if (value > CpsCeilings[call.SpeedIndex]) return Download::kNotCounted;
  Count(tallies, slot, call.SpeedIndex, value);
  return Download::kCounted;
}

bool IsSeparator(std::string_view line) { return line.starts_with(kSeparator); }
}  // namespace

bool ReadLogLine(std::string_view line, TransferTallies& tallies, CallState& call) {
  if (call.CallOpen != kTrue && !OpenCall(line, tallies, call)) return false;
  const Download download = ReadDownload(line, tallies, call);
  // A 22nd protocol: the whole line is passed over, its separator check too.
  if (download == Download::kNoFreeSlot) return false;
  if (IsSeparator(line)) call.CallOpen = kFalse;
  return download == Download::kCounted;
}

}  // namespace baudstat
