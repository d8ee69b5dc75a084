#pragma once
// Takes a run of whole log lines through the line rules, handing them only
// the lines that can change something: a line with "bps on" while no call is
// open; a line with "downloaded from", or one that begins with "------",
// while one is. Every other line leaves the tallies and the call state as
// they are, so passing over it unread gives the same result as reading it.
#include <cstddef>
#include <string_view>

#include "core/scan/audit_sink.h"
#include "core/scan/protocol_index.h"
#include "core/transfer_tallies.h"

namespace baudstat {

// Reads the lines of `text` as ReadLogLine would read them one by one. A
// line end (CR, LF, CR LF) follows each line except perhaps the last; the
// text starts a line. A Ctrl-Z ends the text: the lines are read up to it,
// and where it stands is given; else the text's size. It runs the widest
// vectors the CPU has.
size_t ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call);
// The same, with an index of the protocol names kept by the caller from one
// run of lines to the next, instead of one made anew for each: it must have
// been made from `tallies` and have seen every change to their names since.
size_t ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols);
// The same scan with the audit's sink: the figures the audit's plain rules
// (ReadAuditLine) give line by line, beside the same tallies.
size_t ReadAuditedLines(std::string_view text, TransferTallies& tallies, CallState& call, ProtocolIndex& protocols,
                        const AuditSink& audit);

// The vector widths the scan is written for, so that tests can hold each to
// the rules on a CPU that has it.
enum class ScanWidth { k16, k32, k64 };
constexpr size_t ScanWidthBytes(ScanWidth width) {
  return width == ScanWidth::k64 ? 64 : width == ScanWidth::k32 ? 32 : 16;
}
bool CpuRuns(ScanWidth width);
// ReadLogLines with the given width, which the CPU must run.
size_t ReadLogLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call);
size_t ReadLogLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call,
                        ProtocolIndex& protocols);
size_t ReadAuditedLinesWith(ScanWidth width, std::string_view text, TransferTallies& tallies, CallState& call,
                            ProtocolIndex& protocols, const AuditSink& audit);

}  // namespace baudstat
