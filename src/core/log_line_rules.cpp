#include "core/log_line_rules.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/number_value.h"
#include "core/tally_steps.h"

namespace baudstat {

namespace {
using layout::kAtMarker;
using layout::kConnectMarker;
using layout::kCpsMarker;
using layout::kDownloadMarker;
using layout::kViaMarker;
using layout::Length;
// The character each is searched for by: one that is rare in log lines.
constexpr size_t kConnectKey = 0;   // 'b'
constexpr size_t kAtKey = 1;        // 'a'
constexpr size_t kDownloadKey = 2;  // 'w'
constexpr size_t kViaKey = 1;       // 'v'
constexpr size_t kCpsKey = 0;       // '('
constexpr size_t kNoSlot = layout::kNoSlot;

// The first occurrence of `marker` in the line. Candidates are the places of
// its character at `kKey`, one that is rare in a log line, found sixteen
// bytes at a time; only they are compared whole.
template <size_t kKey, size_t kSize>
size_t Find(std::string_view line, const char (&marker)[kSize]) {
  using namespace vectors;
  constexpr size_t kLength = kSize - 1;
  static_assert(kKey < kLength);
  if (line.size() < kLength) return std::string_view::npos;
  const char* data = line.data();
  const size_t last = line.size() - kLength;  // the last place the marker fits
  const Bytes key = Splat(marker[kKey]);
  size_t pos = 0;
  for (; pos + kKey + kWidth <= line.size(); pos += kWidth) {
    for (uint32_t mask = MaskOf(Load(data + pos + kKey) == key); mask != 0; mask &= mask - 1) {
      const size_t start = pos + static_cast<size_t>(std::countr_zero(mask));
      if (start > last) return std::string_view::npos;
      if (std::memcmp(data + start, marker, kLength) == 0) return start;
    }
  }
  for (; pos <= last; ++pos) {
    if (data[pos + kKey] == marker[kKey] && std::memcmp(data + pos, marker, kLength) == 0) return pos;
  }
  return std::string_view::npos;
}

// Protocol names compared in place: they are a few characters, too few for
// a library call to pay.
bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

enum class Download { kNotCounted, kCounted, kNoFreeSlot };

// Up to `length` characters from `start`; shorter or empty past the end.
std::string_view Piece(std::string_view line, size_t start, size_t length = std::string_view::npos) {
  return start < line.size() ? line.substr(start, length) : std::string_view();
}

// The connect check: true when the line opens a call.
bool OpenCall(std::string_view line, TransferTallies& tallies, CallState& call) {
  const size_t connect = Find<kConnectKey>(line, kConnectMarker);
  if (connect == std::string_view::npos) return false;
  const size_t at = Find<kAtKey>(line, kAtMarker);
  if (at == std::string_view::npos) return false;
  KeepDates(tallies, Piece(line, connect + layout::kDateOffset, layout::kDateLength));
  const int32_t speed = Nearest(NumberValue(Piece(line, at + Length(kAtMarker), layout::kSpeedLength)));
  const int index = SpeedIndexOf(speed);
  if (index < 0) return false;
  call.SpeedIndex = index;
  call.CallOpen = true;
  return true;
}

std::string_view ProtocolName(std::string_view line, size_t via) {
  const std::string_view name = Piece(line, via + Length(kViaMarker), kProtocolNameLength);
  // A blank in front of the name is part of it, not its end.
  if (name.empty() || name[0] == ' ') return name;
  size_t cut = name.size();
  if (line.size() - (via + Length(kViaMarker)) >= vectors::kWidth) {
    // Sixteen bytes of the line are there to look at at once, so that the
    // first blank costs no guess at the name's length.
    using namespace vectors;
    cut = static_cast<size_t>(std::countr_zero(MaskOf(Load(name.data()) == Splat(' ')) | uint32_t{1} << cut));
  } else {
    for (size_t blank = 1; blank < cut; ++blank) {
      if (name[blank] == ' ') cut = blank;
    }
  }
  return name.substr(0, cut);
}

// The slot holding the name, or the lowest free one, which takes it.
size_t ProtocolSlot(TransferTallies& tallies, std::string_view name) {
  for (size_t slot = 0; slot < kProtocolSlots; ++slot) {
    std::string& held = tallies.ProtocolNames[slot];
    if (Same(held, name)) return slot;
    if (held.empty()) {
      held.assign(name);
      return slot;
    }
  }
  return kNoSlot;
}

Download ReadDownload(std::string_view line, TransferTallies& tallies, const CallState& call) {
  if (Find<kDownloadKey>(line, kDownloadMarker) == std::string_view::npos) return Download::kNotCounted;
  const size_t via = Find<kViaKey>(line, kViaMarker);
  // A download that names no protocol (no " via ", or nothing after it) has
  // no slot to be counted under; crediting some other protocol's slot would
  // be wrong, so it is not counted and takes no slot.
  if (via == std::string_view::npos) return Download::kNotCounted;
  const std::string_view name = ProtocolName(line, via);
  if (name.empty()) return Download::kNotCounted;
  const size_t slot = ProtocolSlot(tallies, name);
  if (slot == kNoSlot) return Download::kNoFreeSlot;
  const size_t cps = Find<kCpsKey>(line, kCpsMarker);
  if (cps == std::string_view::npos) return Download::kNotCounted;
  const int32_t value = Nearest(NumberValue(Piece(line, cps + Length(kCpsMarker))));
  if (value > CpsCeilings[call.SpeedIndex]) return Download::kNotCounted;
  CountDownload(tallies, slot, call.SpeedIndex, value);
  return Download::kCounted;
}

bool IsSeparator(std::string_view line) { return line.starts_with(layout::kSeparator); }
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
