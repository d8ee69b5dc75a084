#pragma once
// Why a line holding "downloaded from" was not counted: found by the scan,
// listed by the audit and the exports.
#include <array>
#include <cstddef>

namespace baudstat {

// In the order the exports list them.
enum class NotCountedReason {
  kAboveCeiling,   // its CPS is above three twentieths of the call's speed
  kNoCpsValue,     // no "(CPS = " on the line
  kNoProtocol,     // no " via ", or nothing after it
  kTableFull,      // a 22nd protocol: no free slot
  kOutsideCall,    // no call open
  kOutsideRange,   // in a call the date range left out
};
inline constexpr size_t kNotCountedReasons = 6;
inline constexpr std::array<const char*, kNotCountedReasons> kNotCountedNames = {
    "cps_above_ceiling", "no_cps_value", "no_protocol", "protocol_table_full", "outside_call",
    "outside_range"};

}  // namespace baudstat
