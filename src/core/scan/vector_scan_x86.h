#pragma once
// The log scan with the wider vectors of x86-64: thirty-two bytes at a time
// with AVX2, sixty-four with AVX-512BW. Built for x86-64 only; elsewhere the
// CPU is said to have neither, and they are never run.
#include <cstddef>
#include <string_view>

#include "core/scan/audit_sink.h"
#include "core/scan/protocol_index.h"
#include "core/transfer_tallies.h"

namespace baudstat {

bool CpuHasAvx2();
bool CpuHasAvx512();
// ReadLogLines with AVX2; only where CpuHasAvx2().
size_t ReadLogLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols);
// ReadLogLines with AVX-512; only where CpuHasAvx512().
size_t ReadLogLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols);
// ReadAuditedLines with each, on the same terms.
size_t ReadAuditedLinesAvx2(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                            const AuditSink& audit);
size_t ReadAuditedLinesAvx512(std::string_view text, TransferTallies& tallies, CallState& call,
                              ProtocolIndex& protocols, const AuditSink& audit);

}  // namespace baudstat
