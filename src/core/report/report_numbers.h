#pragma once
// The report's figures: thousands separators and a protocol's share.
#include <cstdint>
#include <string>

namespace baudstat {

// The value right-aligned in 13 characters with thousands separators.
std::string FormatThousands(int32_t value);
// One protocol's share of the grand total in tenths of a percent, computed
// as 64-bit-mantissa reals rounded after the division and the
// multiplication, then to the nearest whole number; 0 when the total is not
// above 0. The caller raises it to at least 1. A share that does not fit
// 16 bits is failure 6.
int32_t ShareTenths(int32_t protocolTotal, int32_t grandTotal);

}  // namespace baudstat
