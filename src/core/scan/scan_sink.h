#pragma once
// What the fast scan tells, beside the fixed tallies, about the lines it
// reads: a sink chosen at compile time. The plain run's sink, NoAudit, has
// every hook empty, so the scan built with it is the fixed report's scan
// and nothing more; the audit's sink (audit_sink.h) fills the hooks in.
//
// The hooks, each called where the scan already stands on the line, with
// the line (without its line end) for figures that read more of it:
//
// A connect line ("bps on" and " at ") while no call at a known speed is
// open, before its dates are taken:
//   bool AdmitsCall(date)          false: the line opens no call and takes
//                                  no date (a date range leaves it out);
//   void CallLeftOut(line, speed)  then told, with its speed's text.
//   void CallAtKnownSpeed(line, speedIndex)  the line opens a call.
//   void CallAtOtherSpeed(line, speed)       its speed is none of the table's.
// A line holding "downloaded from" in a call at a known speed: exactly one of
//   void Counted(line, slot, speedIndex, cps)
//   void NotCounted(line, reason)
// A line outside a call at a known speed (none open, or the connect line
// just told as left out or at another speed), only when kEveryLine:
//   void DownloadOutsideCall(line, name, cps)  it holds "downloaded from";
//                                  `name` the protocol's (empty: none), `cps`
//                                  the text after "(CPS = " to the line end
//                                  (empty when nothing follows it), a null
//                                  view when the line has none;
//   bool WantsSeparatorOutsideCall()  whether the next hook matters now;
//   void SeparatorOutsideCall(line)   it starts with "------".
// A line the scan leaves to the plain rules (near the end of a text, or
// too long for its vector reads there):
//   void ReadByRules(line, tallies, call)  ReadLogLine, or the audit's own
//                                  plain rules, ReadAuditLine.
//
// A figure added later is one call in the hook where its line is met, and
// the same figure in the audit's plain rules (audit_rules.cpp), which the
// differential tests hold the scan to.
#include <string_view>

#include "core/scan/log_line_rules.h"
#include "core/scan/not_counted.h"
#include "core/transfer_tallies.h"

namespace baudstat {

struct NoAudit {
  // Lines outside a call at a known speed are passed over.
  static constexpr bool kEveryLine = false;

  static constexpr bool AdmitsCall(std::string_view) { return true; }
  static void CallLeftOut(std::string_view, std::string_view) {}
  static void CallAtKnownSpeed(std::string_view, int) {}
  static void CallAtOtherSpeed(std::string_view, std::string_view) {}
  static void Counted(std::string_view, size_t, int, int32_t) {}
  static void NotCounted(std::string_view, NotCountedReason) {}
  static void DownloadOutsideCall(std::string_view, std::string_view, std::string_view) {}
  static constexpr bool WantsSeparatorOutsideCall() { return false; }
  static void SeparatorOutsideCall(std::string_view) {}
  static void ReadByRules(std::string_view line, TransferTallies& tallies, CallState& call) {
    ReadLogLine(line, tallies, call);
  }
};

}  // namespace baudstat
