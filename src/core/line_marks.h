#pragma once
// One pass over a log line that finds where it ends and where each of a few
// markers first stands in it, thirty-two bytes at a time, so that the rules
// take positions instead of searching the line once per marker.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/byte_vectors.h"
#include "core/marker_search.h"

namespace baudstat {

// A marker and the one of its characters that picks out the places worth
// comparing whole: one that is rare in the lines it is looked for in.
struct LineMarker {
  const char* text;
  size_t length;
  size_t key;  // an offset into the marker
};

// What the pass found: offsets into the text; npos for a marker that the
// line does not hold.
template <size_t kMarkers>
struct LineMarks {
  size_t end = std::string_view::npos;  // the first CR or LF from the start
  std::array<size_t, kMarkers> at;
};

namespace line_marks {
inline constexpr size_t kBlock = 2 * vectors::kWidth;
// How far past a block the pass and its callers may read: a block, its
// markers' keys and comparisons, and sixteen bytes from anywhere in the line.
inline constexpr size_t kSlack = 2 * kBlock;

template <const LineMarker& kMarker>
vectors::Bytes KeyHitsAt(const char* at) {
  using namespace vectors;
  static_assert(kMarker.key < kMarker.length && kMarker.length <= kWidth);
  return Load(at + kMarker.key) == Splat(kMarker.text[kMarker.key]);
}

// Bit i set where byte i of the block may start one of the markers.
template <const LineMarker&... kMarkers>
uint32_t CandidatesAt(const char* block) {
  using namespace vectors;
  return MaskOf((KeyHitsAt<kMarkers>(block) | ...)) | MaskOf((KeyHitsAt<kMarkers>(block + kWidth) | ...)) << kWidth;
}

// Takes the marker's place when it stands whole at `at` and was not found
// before.
template <const LineMarker& kMarker>
void Take(const char* data, size_t at, size_t& found) {
  if (found == std::string_view::npos && data[at + kMarker.key] == kMarker.text[kMarker.key] &&
      std::memcmp(data + at, kMarker.text, kMarker.length) == 0) {
    found = at;
  }
}

// The offset in the block of its first CR or LF; kBlock when it has none.
inline size_t LineEndIn(const char* block) {
  for (uint32_t mask = marker::LineEndsAt(block) | marker::LineEndsAt(block + vectors::kWidth) << vectors::kWidth;
       mask != 0; mask &= mask - 1) {
    const auto at = static_cast<size_t>(std::countr_zero(mask));
    if (marker::IsLineEnd(block[at])) return at;
  }
  return kBlock;
}
}  // namespace line_marks

// Reads a line from `start`: its start, or any place in it before which none
// of the markers can start. False, with nothing found, when the line reaches
// within line_marks::kSlack bytes of the text's end: the caller reads such a
// line another way. On true, line_marks::kSlack bytes past the line end may
// be read.
template <const LineMarker&... kMarkers>
bool MarkLine(std::string_view text, size_t start, LineMarks<sizeof...(kMarkers)>& marks) {
  using namespace line_marks;
  const char* data = text.data();
  marks.at.fill(std::string_view::npos);
  for (size_t block = start; block + kBlock + kSlack <= text.size(); block += kBlock) {
    const size_t end = LineEndIn(data + block);
    // Candidates at or past the line end belong to the lines after it.
    const uint32_t inLine = end == kBlock ? ~uint32_t{0} : (uint32_t{1} << end) - 1;
    for (uint32_t mask = CandidatesAt<kMarkers...>(data + block) & inLine; mask != 0; mask &= mask - 1) {
      const size_t at = block + static_cast<size_t>(std::countr_zero(mask));
      size_t index = 0;
      (Take<kMarkers>(data, at, marks.at[index++]), ...);
    }
    if (end != kBlock) {
      marks.end = block + end;
      return true;
    }
  }
  return false;
}

// The end of the run of `c` from `from`: the first other byte, or a place in
// the run as near the text's end as MarkLine starts from.
inline size_t EndOfRun(std::string_view text, size_t from, char c) {
  using namespace vectors;
  using line_marks::kBlock;
  const char* data = text.data();
  for (size_t block = from; block + kBlock + line_marks::kSlack <= text.size(); block += kBlock) {
    const uint32_t same = MaskOf(Load(data + block) == Splat(c)) | MaskOf(Load(data + block + kWidth) == Splat(c)) << kWidth;
    if (same != ~uint32_t{0}) return block + static_cast<size_t>(std::countr_one(same));
  }
  return from;
}

}  // namespace baudstat
