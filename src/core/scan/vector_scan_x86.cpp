#include "core/scan/vector_scan_x86.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/scan/log_line_rules.h"
#include "core/scan/log_markers.h"
#include "core/scan/protocol_index.h"
#include "core/scan/scan_sink.h"
#include "core/scan/short_numbers.h"
#include "core/scan/speed_windows.h"
#include "core/scan/tally_steps.h"

#if defined(__x86_64__)

// Each width's code, from here on, is compiled for its instructions alone,
// in a namespace of its own, so that no inline function of another file is
// ever taken for it. What it calls from the headers above stays as built for
// every CPU.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif

#include "core/scan/simd/byte_vectors_avx2.h"

namespace baudstat {
namespace scan32 {
namespace vectors = baudstat::vectors_avx2;
#include "core/scan/simd/marker_search_body.inc"
#include "core/scan/simd/line_marks_body.inc"
#include "core/scan/simd/fast_scan_body.inc"
}  // namespace scan32

size_t ReadLogLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols) {
  return scan32::ReadLines(text, tallies, call, protocols, NoAudit{});
}
size_t ReadAuditedLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                          const AuditSink& audit) {
  return scan32::ReadLines(text, tallies, call, protocols, audit);
}
}  // namespace baudstat

#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx2,bmi,bmi2,popcnt")
#endif

#include "core/scan/simd/byte_vectors_avx512.h"

namespace baudstat {
namespace scan64 {
namespace vectors = baudstat::vectors_avx512;
#include "core/scan/simd/marker_search_body.inc"
#include "core/scan/simd/line_marks_body.inc"
#include "core/scan/simd/fast_scan_body.inc"
}  // namespace scan64

size_t ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols) {
  return scan64::ReadLines(text, tallies, call, protocols, NoAudit{});
}
size_t ReadAuditedLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                          const AuditSink& audit) {
  return scan64::ReadLines(text, tallies, call, protocols, audit);
}
}  // namespace baudstat

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace baudstat {
bool CpuHasAvx2() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
}
bool CpuHasAvx512() {
  return CpuHasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
}  // namespace baudstat

#else

namespace baudstat {
bool CpuHasAvx2() { return false; }
bool CpuHasAvx512() { return false; }
size_t ReadLogLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols) {
  return ReadLogLines(text, tallies, call, protocols);
}
size_t ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols) {
  return ReadLogLines(text, tallies, call, protocols);
}
size_t ReadAuditedLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                            const AuditSink& audit) {
  return ReadAuditedLines(text, tallies, call, protocols, audit);
}
size_t ReadAuditedLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call,
                              ProtocolIndex& protocols, const AuditSink& audit) {
  return ReadAuditedLines(text, tallies, call, protocols, audit);
}
}  // namespace baudstat

#endif
