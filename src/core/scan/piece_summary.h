#pragma once
// A piece of a log (whole lines) summarised on its own, so that pieces can
// be read on several threads and folded in order with exactly the result of
// reading them one after another.
//
// After a separator line (it starts with "------" and holds no
// "downloaded from") no call is open, whatever came before. So only the
// piece's prefix, up to and including its first such line, needs the true
// state it is entered with; the rest (its body) is read from "no call open"
// into tallies of its own, whose slots are the body's protocols in the order
// they first appear. The fold reads the prefix with the rules and then adds
// the body's tallies, unless it cannot tell that doing so gives the same
// result; the caller then reads the piece in sequence.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/scan/whole_lines.h"
#include "core/transfer_tallies.h"

namespace baudstat {

struct PieceSummary {
  size_t prefixLength = 0;  // the whole text when no separator line ends a prefix
  bool hasBody = false;
  TransferTallies body;     // the body's tallies, slots local to the piece
  CallState endCall;        // the call state after the body
  bool bodyTookDate = false;
  bool bodyFailed = false;  // reading the body raised a failure: only a read in sequence can place it
  // With the audit: the body's own audit, and the call at another speed
  // after it.
  bool audited = false;
  AuditTallies audit;
  OtherCall endOther;
};

// A body's last date starts as this text, longer than any date a connect
// line gives, so that the body's last date tells whether it took one.
inline const std::string kNoDateTaken(9, '\x01');

// Whether the line (without its line end) is a separator line after which
// no call is open: it starts with "------" and holds no "downloaded from".
bool IsSeparatorLine(std::string_view line);

// Where the text's first separator line ends, its line end included; npos
// when it has none that ends.
size_t PrefixLengthOf(std::string_view text);

// The body is read with the audit beside the rules when `auditRange` is
// given.
PieceSummary SummarisePiece(std::string_view text, const DateRange* auditRange = nullptr);

// Adds the body of a summary whose prefix the caller has just read into
// `tallies` and `call`. False, with nothing changed, when the body cannot be
// folded exactly: a failure in it, a protocol that may find no free slot, a
// sum that may overflow, a negative CPS value counted.
bool FoldBody(const PieceSummary& summary, const ScanRules& rules);

}  // namespace baudstat
