#pragma once
// The CPS values and connect speeds of log lines, read as NumberValue reads
// them. Nearly all are a few digits followed by a character that ends the
// number; those are read with one vector comparison and a few multiplies,
// and anything else is left to NumberValue, so the result is the same.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/scan/simd/byte_vectors.h"
#include "core/number_value.h"
#include "core/scan/tally_steps.h"

namespace baudstat::short_numbers {

// Most digits read here; more go to NumberValue.
inline constexpr size_t kMostDigits = 8;

// Characters that NumberValue takes on with after a digit: the ones it
// skips, the point and the exponent marks.
inline constexpr std::array<bool, 256> kContinuesNumber = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : std::string_view(" \t\r\n.EeDd0123456789")) table[c] = true;
  return table;
}();

inline bool ContinuesNumber(char c) { return kContinuesNumber[static_cast<unsigned char>(c)]; }

// How many decimal digits lead the sixteen bytes at `at` (16 when all are).
inline size_t LeadingDigits(const char* at) {
  using namespace vectors;
  const Bytes bytes = Load(at);
  return static_cast<size_t>(std::countr_one(MaskOf((bytes > Splat('0' - 1)) & (bytes < Splat('9' + 1)))));
}

// The value of the `count` digits at `at`, 1 to 8 of them, all at once: the
// digits are moved to the top of a word, so that missing ones read as
// leading zeros, and combined in pairs, fours and eights. Eight bytes at `at`
// may be read.
inline int32_t DigitsValue(const char* at, size_t count) {
  uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  // The digits lie below the bytes beyond them, so their borrows never
  // reach a digit; those bytes are shifted out.
  chunk -= 0x3030303030303030ULL;
  chunk <<= 8 * (kMostDigits - count);
  chunk = chunk * 10 + (chunk >> 8);
  chunk = ((chunk & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
           ((chunk >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
          32;
  return static_cast<int32_t>(chunk);
}

// The rounded value of the text from `at` to `end` by NumberValue: the long
// way, out of line so that the short one needs no registers for it.
[[gnu::noinline, gnu::cold]] inline int32_t ValueTheLongWay(const char* at, const char* end) {
  return Nearest(NumberValue(std::string_view(at, static_cast<size_t>(end - at))));
}

// The rounded value of the text from `at` to `end`, the end of its line,
// which is where a CPS value runs to. Sixteen bytes at `at` may be read, and
// the byte at `end` is a line end.
inline int32_t CpsValue(const char* at, const char* end) {
  const size_t digits = LeadingDigits(at);
  const bool plain = digits >= 1 && digits <= kMostDigits && (at + digits == end || !ContinuesNumber(at[digits]));
  if (plain) return DigitsValue(at, digits);
  return ValueTheLongWay(at, end);
}

// The rounded value of the six characters from `at`, fewer when the line
// ends first at `end`: where a connect speed is read. Sixteen bytes at `at`
// may be read, and the byte at `end` is a line end.
inline int32_t SpeedValue(const char* at, const char* end) {
  const size_t window = std::min(markers::kSpeedLength, static_cast<size_t>(end - at));
  const size_t digits = std::min(LeadingDigits(at), window);
  size_t next = digits;
  // Blanks after the digits are passed over: what follows them decides.
  while (next < window && (at[next] == ' ' || at[next] == '\t')) ++next;
  const bool plain = digits >= 1 && (next == window || !ContinuesNumber(at[next]));
  if (plain) return DigitsValue(at, digits);
  return Nearest(NumberValue(std::string_view(at, window)));
}

// The rounded value of a short text as NumberValue reads it, for the
// values only the audit reads, which raise no failure: false when it does
// not fit in 32 bits. Digits followed by blanks and then a character that
// ends the number, or by nothing, are read here; anything else goes to
// NumberValue.
inline bool ValueFits(std::string_view text, int32_t& value) {
  size_t digits = 0;
  int32_t read = 0;
  while (digits < text.size() && digits < kMostDigits && text[digits] >= '0' && text[digits] <= '9') {
    read = read * 10 + (text[digits++] - '0');
  }
  size_t next = digits;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
  if (digits >= 1 && (next == text.size() || !ContinuesNumber(text[next]))) {
    value = read;
    return true;
  }
  return NearestFits(NumberValue(text), value);
}

}  // namespace baudstat::short_numbers
