#pragma once
// The log scan with sixty-four bytes at a time, for CPUs with AVX-512BW; built
// for x86-64 only, and elsewhere never run.
#include <string_view>

#include "core/transfer_tallies.h"

namespace baudstat {

bool CpuHasAvx512();
// ReadLogLines with AVX-512; only where CpuHasAvx512().
void ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call);

}  // namespace baudstat
