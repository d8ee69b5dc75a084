#pragma once
// Finds, in a run of log lines, the few lines that can change the call state,
// sixteen bytes at a time, so that the lines in between are passed over
// without being cut out. Positions are offsets into the text, whose offset 0
// starts a line. Inline, as the scan calls them for every line it reads.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/byte_vectors.h"

namespace baudstat {

namespace marker {
inline constexpr char kConnect[] = "bps on";
inline constexpr char kDownload[] = "downloaded from";
inline constexpr char kSeparator[] = "------";

inline bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

template <size_t kSize>
bool At(std::string_view text, size_t pos, const char (&marker)[kSize]) {
  return pos + (kSize - 1) <= text.size() && std::memcmp(text.data() + pos, marker, kSize - 1) == 0;
}

inline bool CallMarkerAt(std::string_view text, size_t pos) {
  return At(text, pos, kDownload) || ((pos == 0 || IsLineEnd(text[pos - 1])) && At(text, pos, kSeparator));
}
}  // namespace marker

// The first "bps on" at or after `from`; npos when there is none.
inline size_t FindConnectMarker(std::string_view text, size_t from) {
  using namespace vectors;
  // Candidates have the marker's 'b' and its 'n' five bytes on; only they
  // are compared whole.
  constexpr size_t kLast = 5;
  const char* data = text.data();
  const size_t size = text.size();
  const Bytes first = Splat('b');
  const Bytes last = Splat('n');
  size_t pos = from;
  for (; pos + 2 * kWidth + kLast <= size; pos += 2 * kWidth) {
    const Bytes low = (Load(data + pos) == first) & (Load(data + pos + kLast) == last);
    const Bytes high = (Load(data + pos + kWidth) == first) & (Load(data + pos + kWidth + kLast) == last);
    for (uint32_t mask = MaskOf(low) | MaskOf(high) << kWidth; mask != 0; mask &= mask - 1) {
      const size_t at = pos + static_cast<size_t>(std::countr_zero(mask));
      if (marker::At(text, at, marker::kConnect)) return at;
    }
  }
  for (; pos < size; ++pos) {
    if (marker::At(text, pos, marker::kConnect)) return pos;
  }
  return std::string_view::npos;
}

// The first "downloaded from", or "------" at the start of a line, at or
// after `from`, whichever comes first; npos when there is neither.
inline size_t FindCallMarker(std::string_view text, size_t from) {
  using namespace vectors;
  // Candidates: a 'd' with the marker's 'm' fourteen bytes on, or a hyphen
  // right after a line end; only they are compared whole.
  constexpr size_t kLast = 14;
  const char* data = text.data();
  const size_t size = text.size();
  size_t pos = from;
  if (pos == 0) {
    // No byte stands before the text: its first line is checked on its own.
    if (size > 0 && marker::CallMarkerAt(text, 0)) return 0;
    pos = 1;
  }
  const Bytes first = Splat('d');
  const Bytes last = Splat('m');
  const Bytes hyphen = Splat('-');
  // LF (0x0A) and CR (0x0D) both become 0x0F with the low three bits set,
  // and so do only six other control characters: one comparison finds both.
  const Bytes lowBits = Splat(0x07);
  const Bytes lineEnd = Splat(0x0F);
  const auto candidates = [&](const char* at) {
    const Bytes here = Load(at);
    const Bytes afterLineEnd = (Load(at - 1) | lowBits) == lineEnd;
    return MaskOf(((here == first) & (Load(at + kLast) == last)) | (afterLineEnd & (here == hyphen)));
  };
  for (; pos + 2 * kWidth + kLast <= size; pos += 2 * kWidth) {
    for (uint32_t mask = candidates(data + pos) | candidates(data + pos + kWidth) << kWidth; mask != 0;
         mask &= mask - 1) {
      const size_t at = pos + static_cast<size_t>(std::countr_zero(mask));
      if (marker::CallMarkerAt(text, at)) return at;
    }
  }
  for (; pos < size; ++pos) {
    if (marker::CallMarkerAt(text, pos)) return pos;
  }
  return std::string_view::npos;
}

namespace marker {
// Bit i set where byte i of the sixteen at `at` may end a line: CR and LF,
// and the six other control characters that the test of FindCallMarker
// takes with them; the callers look at the byte itself.
inline uint32_t LineEndsAt(const char* at) {
  using namespace vectors;
  return MaskOf((Load(at) | Splat(0x07)) == Splat(0x0F));
}
}  // namespace marker

// The start of the line that holds `pos`, not before `floor`.
inline size_t LineStartOf(std::string_view text, size_t floor, size_t pos) {
  using vectors::kWidth;
  const char* data = text.data();
  // Most lines start within two vectors of a marker: both are looked at at
  // once, so that the usual case takes one branch. The vectors may reach
  // back before `floor`, though not before the text: a line end there only
  // means that the line starts at `floor`.
  for (; pos > floor && pos >= 2 * kWidth; pos -= 2 * kWidth) {
    uint32_t mask = marker::LineEndsAt(data + pos - 2 * kWidth) | marker::LineEndsAt(data + pos - kWidth) << kWidth;
    for (; mask != 0; mask &= ~(uint32_t{1} << (std::bit_width(mask) - 1))) {
      const size_t start = pos - 2 * kWidth + static_cast<size_t>(std::bit_width(mask));
      if (start <= floor) return floor;
      if (marker::IsLineEnd(data[start - 1])) return start;
    }
  }
  if (pos < floor) return floor;
  while (pos > floor && !marker::IsLineEnd(data[pos - 1])) --pos;
  return pos;
}

// The first CR or LF at or after `pos`; the text's size when there is none.
inline size_t LineEndOf(std::string_view text, size_t pos) {
  using vectors::kWidth;
  const char* data = text.data();
  const size_t size = text.size();
  for (; pos + 2 * kWidth <= size; pos += 2 * kWidth) {
    uint32_t mask = marker::LineEndsAt(data + pos) | marker::LineEndsAt(data + pos + kWidth) << kWidth;
    for (; mask != 0; mask &= mask - 1) {
      const size_t end = pos + static_cast<size_t>(std::countr_zero(mask));
      if (marker::IsLineEnd(data[end])) return end;
    }
  }
  while (pos < size && !marker::IsLineEnd(data[pos])) ++pos;
  return pos;
}

}  // namespace baudstat
