#include "core/scan/vector_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/scan/simd/byte_vectors.h"
#include "core/scan/log_line_rules.h"
#include "core/scan/vector_scan_x86.h"
#include "core/scan/marker_search.h"
#include "core/scan/protocol_index.h"
#include "core/scan/scan_sink.h"
#include "core/scan/short_numbers.h"
#include "core/scan/speed_windows.h"
#include "core/scan/tally_steps.h"

namespace baudstat {

namespace scan16 {
#include "core/scan/simd/line_marks_body.inc"
#include "core/scan/simd/fast_scan_body.inc"
}  // namespace scan16

bool CpuRuns(ScanWidth width) {
  switch (width) {
    case ScanWidth::k64:
      return CpuHasAvx512();
    case ScanWidth::k32:
      return CpuHasAvx2();
    case ScanWidth::k16:
      break;
  }
  return true;
}

size_t ReadLogLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call,
                        ProtocolIndex& protocols) {
  switch (width) {
    case ScanWidth::k64:
      return ReadLogLinesAvx512(text, tallies, call, protocols);
    case ScanWidth::k32:
      return ReadLogLinesAvx2(text, tallies, call, protocols);
    case ScanWidth::k16:
      break;
  }
  return scan16::ReadLines(text, tallies, call, protocols, NoAudit{});
}

size_t ReadAuditedLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call,
                            ProtocolIndex& protocols, const AuditSink& audit) {
  switch (width) {
    case ScanWidth::k64:
      return ReadAuditedLinesAvx512(text, tallies, call, protocols, audit);
    case ScanWidth::k32:
      return ReadAuditedLinesAvx2(text, tallies, call, protocols, audit);
    case ScanWidth::k16:
      break;
  }
  return scan16::ReadLines(text, tallies, call, protocols, audit);
}

size_t ReadLogLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call) {
  ProtocolIndex protocols(tallies);
  return ReadLogLinesWith(width, text, tallies, call, protocols);
}

namespace {
ScanWidth WidestWidth() {
  if (CpuHasAvx512()) return ScanWidth::k64;
  return CpuHasAvx2() ? ScanWidth::k32 : ScanWidth::k16;
}
// Asked once: the CPU does not change while the program runs.
ScanWidth Widest() {
  static const ScanWidth kWidest = WidestWidth();
  return kWidest;
}
}  // namespace

size_t ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols) {
  return ReadLogLinesWith(Widest(), text, tallies, call, protocols);
}

size_t ReadAuditedLines(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                        const AuditSink& audit) {
  return ReadAuditedLinesWith(Widest(), text, tallies, call, protocols, audit);
}

size_t ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call) {
  ProtocolIndex protocols(tallies);
  return ReadLogLines(text, tallies, call, protocols);
}

}  // namespace baudstat
