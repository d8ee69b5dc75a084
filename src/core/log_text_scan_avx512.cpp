#include "core/log_text_scan_avx512.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/log_line_rules.h"
#include "core/protocol_index.h"
#include "core/short_numbers.h"
#include "core/tally_steps.h"

#if defined(__x86_64__)

// Everything defined from here on is compiled for AVX-512BW, as the AVX2
// scan is for AVX2 (log_text_scan_avx2.cpp): the scan's own code in a
// namespace of its own; what it calls from the headers above stays as built
// for every CPU.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx2,bmi,bmi2,popcnt")
#endif

#include "core/log_markers.h"
#include "core/byte_vectors_avx512.h"

namespace baudstat {

namespace scan64 {
namespace vectors = baudstat::vectors_avx512;
#include "core/marker_search_body.inc"
#include "core/line_marks_body.inc"
#include "core/fast_scan_body.inc"
}  // namespace scan64

void ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call) {
  scan64::ReadLines(text, tallies, call);
}

}  // namespace baudstat

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace baudstat {
bool CpuHasAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx2") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
}  // namespace baudstat

#else

namespace baudstat {
bool CpuHasAvx512() { return false; }
void ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call) {
  ReadLogLines(text, tallies, call);
}
}  // namespace baudstat

#endif
