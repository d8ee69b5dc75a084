#pragma once
// The audit as CSV (RFC 4180): one row per protocol and connect speed with
// downloads, texts in UTF-8, lines ended by CR LF.
#include <string>

#include "core/audit/audit_report.h"
#include "core/export/text_sink.h"

namespace baudstat {

// The header, the rows of the run ("all" in the node column for a combined
// run), then for a combined run the rows of each node read.
void WriteCsvExport(const AuditReport& report, TextSink& sink);
std::string CsvExport(const AuditReport& report);

}  // namespace baudstat
