#pragma once
// The line rules with the audit beside them. A line does to the fixed
// report's tallies and call state exactly what ReadLogLine does, except
// that with a date range set a connect line whose date is outside the
// range, or does not read as a date, opens no call and takes no date. Each
// line holding "downloaded from" is counted, with the reason it was not
// counted when it was not; calls at speeds outside the table are followed
// and their downloads counted apart.
#include <string_view>

#include "core/scan/audit_tallies.h"
#include "core/calendar_date.h"
#include "core/transfer_tallies.h"

namespace baudstat {

struct AuditState {
  TransferTallies& tallies;
  CallState& call;
  AuditTallies& audit;
  OtherCall& other;
};

// One line, written plainly: the reference that the fast scan with the
// audit's sink (audit_sink.h) is held to, and what that scan hands the few
// lines it does not read itself, near the end of a text.
void ReadAuditLine(std::string_view line, const DateRange& range, AuditState state);

}  // namespace baudstat
