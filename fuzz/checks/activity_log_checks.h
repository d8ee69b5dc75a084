#pragma once
// Arbitrary bytes as an activity log: the line reader, the fast scan at each
// vector width and the whole run (in sequence and on threads) held to the
// rules applied line by line.
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <string>
#include <string_view>
#include <vector>

#include "checks/board_run.h"
#include "core/calendar_date.h"
#include "core/scan/audit_tallies.h"
#include "core/transfer_tallies.h"

namespace baudstat::fuzz {

// The log cut into lines the plain way: CR LF, LF or CR end a line, Ctrl-Z
// ends the text, a last line without an end counts when not empty.
std::vector<std::string_view> ReferenceLines(std::string_view text);

// What differs between two tallies, if anything.
std::string CompareTallies(const TransferTallies& got, const TransferTallies& want);

// What differs between the audit's figures of two scans, if anything: every
// line holding "downloaded from", the reasons, the downloads at other speeds
// name by name in order, and the call figures.
std::string CompareAudits(const AuditTallies& got, const AuditTallies& want);

// The audit line by line: ReadAuditLine over the lines of each log in turn,
// the call states running on from log to log, each log's figures apart.
struct ReferenceAudit {
  TransferTallies tallies;
  CallState call;
  OtherCall other;
  AuditTallies total;
  std::vector<AuditTallies> logs;
  int failure = 0;
};
ReferenceAudit AuditLines(const std::vector<std::string_view>& logs, const DateRange& range);

// An audited run against the audit's rules line by line over its logs (in
// node order, each log's figures apart), or the same failure.
std::string CompareAuditWithReference(const BoardRun& run, const ReferenceAudit& reference);

// Arbitrary bytes as ACTIVITY.7 of a valid board: the whole run gives the
// same tallies as the rules applied line by line, or the same failure, and
// the scan on threads gives the same run.
std::string CheckActivityLog(const std::string& bytes);

}  // namespace baudstat::fuzz
