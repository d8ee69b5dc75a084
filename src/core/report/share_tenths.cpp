// A protocol's share of all downloads in tenths of a percent, reckoned as
// the 80-bit reals of the original reckoned it: a 64-bit mantissa, rounded
// to nearest (ties to even) after the division and after the
// multiplication. Done in integers so that every CPU gives the same answer.
#include <bit>
#include <cstdint>

#include "core/report/report_numbers.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
__extension__ typedef unsigned __int128 Wide;

constexpr int kMantissaBits = 64;
constexpr int kWideBits = 128;

// The value mantissa * 2^-fractionBits.
struct Extended {
  Wide mantissa = 0;
  int fractionBits = 0;
};

int BitLength(Wide value) {
  const auto high = static_cast<uint64_t>(value >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<uint64_t>(value));
}

// value / 2^shift to the nearest whole number, ties to the even one.
Wide RoundShiftRight(Wide value, int shift) {
  if (shift <= 0) return value;
  if (shift >= kWideBits) return 0;  // below a half: every value here has fewer bits
  const Wide quotient = value >> shift;
  const Wide rest = value & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  if (rest > half || (rest == half && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// Rounds to 64 significant bits; a carry out of the top bit costs one bit.
Extended Rounded(Wide mantissa, int fractionBits) {
  const int excess = BitLength(mantissa) - kMantissaBits;
  if (excess <= 0) return {mantissa, fractionBits};
  mantissa = RoundShiftRight(mantissa, excess);
  fractionBits -= excess;
  if (BitLength(mantissa) > kMantissaBits) {
    mantissa >>= 1;  // exactly 2^64: no bit is lost
    --fractionBits;
  }
  return {mantissa, fractionBits};
}

// numerator / denominator rounded to a 64-bit mantissa; both above 0.
Extended Divided(uint64_t numerator, uint64_t denominator) {
  int shift = kMantissaBits - BitLength(numerator) + BitLength(denominator);
  Wide quotient = (Wide{numerator} << shift) / denominator;
  if (BitLength(quotient) > kMantissaBits) --shift;  // one bit too many: take one less
  const Wide scaled = Wide{numerator} << shift;
  quotient = scaled / denominator;
  const Wide rest = scaled % denominator;
  const Wide twiceRest = rest * 2;
  if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1) != 0)) ++quotient;
  return Rounded(quotient, shift);
}

Extended Times(const Extended& value, uint32_t factor) {
  return Rounded(value.mantissa * factor, value.fractionBits);
}

int64_t NearestWhole(const Extended& value) {
  if (value.fractionBits <= 0) return static_cast<int64_t>(value.mantissa << -value.fractionBits);
  return static_cast<int64_t>(RoundShiftRight(value.mantissa, value.fractionBits));
}
}  // namespace

int32_t ShareTenths(int32_t protocolTotal, int32_t grandTotal) {
  if (grandTotal <= 0 || protocolTotal == 0) return 0;
  const int64_t total = protocolTotal;
  const auto magnitude = static_cast<uint64_t>(total < 0 ? -total : total);
  // Rounding to nearest is symmetric, so the sign can wait until the end.
  const int64_t tenths = NearestWhole(Times(Divided(magnitude, static_cast<uint64_t>(grandTotal)), 1000));
  return ToInt16(total < 0 ? -tenths : tenths);
}

}  // namespace baudstat
