#include "core/log_text_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/log_line_rules.h"
#include "core/log_text_scan_avx2.h"
#include "core/marker_search.h"
#include "core/protocol_index.h"
#include "core/short_numbers.h"
#include "core/tally_steps.h"

namespace baudstat {

namespace scan16 {
#include "core/line_marks_body.inc"
#include "core/fast_scan_body.inc"
}  // namespace scan16

bool CpuRuns(ScanWidth width) { return width == ScanWidth::k16 || CpuHasAvx2(); }

void ReadLogLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call) {
  if (width == ScanWidth::k32) {
    ReadLogLinesAvx2(text, tallies, call);
  } else {
    scan16::ReadLines(text, tallies, call);
  }
}

void ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call) {
  ReadLogLinesWith(CpuHasAvx2() ? ScanWidth::k32 : ScanWidth::k16, text, tallies, call);
}

}  // namespace baudstat
