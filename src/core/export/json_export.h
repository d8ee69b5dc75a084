#pragma once
// The audit as a JSON document, texts in UTF-8.
#include <string>

#include "core/audit/audit_report.h"
#include "core/export/text_sink.h"

namespace baudstat {

// The whole document, indented, with a final line end, handed to `sink`
// a block at a time as it is written.
void WriteJsonExport(const AuditReport& report, TextSink& sink);
// The same in a string.
std::string JsonExport(const AuditReport& report);

}  // namespace baudstat
