#pragma once
// The log scan with thirty-two bytes at a time, for CPUs with AVX2; built
// for x86-64 only, and elsewhere never run.
#include <string_view>

#include "core/transfer_tallies.h"

namespace baudstat {

bool CpuHasAvx2();
// ReadLogLines with AVX2; only where CpuHasAvx2().
void ReadLogLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call);

}  // namespace baudstat
