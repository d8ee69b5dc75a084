#pragma once
// The audit as CSV (RFC 4180): one row per protocol and connect speed with
// downloads, texts in UTF-8, lines ended by CR LF.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

// The header, the rows of the run (scope "all" and node "all" for a
// combined run, scope "node" for a single node's), then for a combined run
// the rows of each node read, scope "node": one filter on the scope gives
// the totals without counting a download twice.
std::string CsvExport(const AuditReport& report);

// A text cell: kept from being read as a formula (a single quote before a
// first `=`, `+`, `-`, `@`, tab or CR), then, if it holds a comma, a quote
// or a line break, quoted with its quotes doubled.
std::string CsvTextCell(const std::string& utf8);

}  // namespace baudstat
