#pragma once
// The steps by which a log line changes the tallies, and where its fields
// stand, shared by the line rules and the fast scan so that both count,
// round and overflow alike.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/scan/simd/byte_vectors.h"
#include "core/scan/log_markers.h"
#include "core/runtime_failure.h"
#include "core/transfer_tallies.h"

namespace baudstat {

// The slot a download is given when every slot holds another name.
inline constexpr size_t kNoSlot = kProtocolSlots;

// To the nearest whole number; a whole value, the usual case, is taken as
// it is, without the library's rounding.
inline int32_t Nearest(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0) {
    const auto whole = static_cast<int32_t>(value);
    if (static_cast<double>(whole) == value) return whole;
  }
  return RoundToInt32(value);
}

// The same without the failure, for a value only the audit reads: it must
// not end a run that would otherwise go on. False when it does not fit.
inline bool NearestFits(double value, int32_t& rounded) {
  if (!(value >= -2147483648.5 && value < 2147483647.5)) return false;
  rounded = RoundToInt32(value);
  return true;
}

// A date of another length than the one it replaces: out of line, as it
// comes once a log or so.
[[gnu::noinline, gnu::cold]] inline void AssignDate(std::string& text, std::string_view value) { text.assign(value); }

// A date taken from a connect line: most are as long as the one they
// replace, and are then written over it in place.
inline void KeepDate(std::string& text, std::string_view value) {
  if (value.size() == markers::kDateLength && text.size() == markers::kDateLength) {
    std::memcpy(text.data(), value.data(), markers::kDateLength);
    return;
  }
  AssignDate(text, value);
}

// The date of a connect line goes to the last date, and to the first while
// there is none.
inline void KeepDates(TransferTallies& tallies, std::string_view date) {
  if (tallies.FirstDate.empty()) KeepDate(tallies.FirstDate, date);
  KeepDate(tallies.LastDate, date);
}

// CheckedAdd for the sums of the tallies, which it is left to only when the
// sum does not fit, to raise the overflow.
inline int32_t AddToTally(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  if (sum < INT32_MIN || sum > INT32_MAX) return CheckedAdd(a, b);
  return static_cast<int32_t>(sum);
}

namespace speeds {
// Every known speed is a multiple of this, so a speed's quotient by it
// indexes a table of the entries of BaudRates.
inline constexpr int32_t kStep = 300;
inline constexpr int32_t kMostSteps = 33600 / kStep;
inline constexpr std::array<int8_t, kMostSteps + 1> kIndexBySteps = [] {
  std::array<int8_t, kMostSteps + 1> table{};
  table.fill(-1);
  for (int index = kSpeedCount - 1; index >= 0; --index) {
    table[static_cast<size_t>(BaudRates[static_cast<size_t>(index)] / kStep)] = static_cast<int8_t>(index);
  }
  return table;
}();
static_assert([] {
  for (const int32_t rate : BaudRates) {
    if (rate % kStep != 0 || rate / kStep > kMostSteps) return false;
  }
  return true;
}());
}  // namespace speeds

// The index of the first entry of BaudRates equal to the speed, -1 when
// there is none.
constexpr int SpeedIndexOf(int32_t speed) {
  const int32_t steps = speed / speeds::kStep;
  if (speed % speeds::kStep != 0 || steps < 0 || steps > speeds::kMostSteps) return -1;
  return speeds::kIndexBySteps[static_cast<size_t>(steps)];
}

// Up to `length` characters of a line from `start`; shorter or empty past
// its end.
inline std::string_view LinePiece(std::string_view line, size_t start, size_t length = std::string_view::npos) {
  return start < line.size() ? line.substr(start, length) : std::string_view();
}

// The protocol's name after " via " at `via`: up to twelve characters, cut
// at the first blank after the first; a blank in front is part of the name.
inline std::string_view ProtocolNameAfter(std::string_view line, size_t via) {
  const std::string_view name = LinePiece(line, via + markers::Length(markers::kVia), kProtocolNameLength);
  if (name.empty() || name[0] == ' ') return name;
  return name.substr(0, name.find(' ', 1));
}

// The slot holding the name, or the lowest free one, which takes it;
// kNoSlot when every slot holds another name. Slots are looked at in turn:
// the plain form of the rules, as the line-by-line readers take it.
inline size_t TakeProtocolSlot(TransferTallies& tallies, std::string_view name) {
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

// One download under its slot and the call's speed. All three sums are
// checked before any is changed, so an overflow leaves them as they were.
inline void CountDownload(TransferTallies& tallies, size_t slot, int speedIndex, int32_t cps) {
  const int32_t count = AddToTally(tallies.DownloadCount[slot][speedIndex], 1);
  const int32_t total = AddToTally(tallies.CpsTotal[slot][speedIndex], cps);
  const int32_t shown = AddToTally(tallies.DownloadsShown, 1);
  tallies.DownloadCount[slot][speedIndex] = count;
  tallies.CpsTotal[slot][speedIndex] = total;
  tallies.DownloadsShown = shown;
  tallies.negativeCpsCounted |= cps < 0;
}

}  // namespace baudstat
