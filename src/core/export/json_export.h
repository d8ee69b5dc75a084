#pragma once
// The audit as a JSON document, texts in UTF-8.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

// The whole document, indented, with a final line end.
std::string JsonExport(const AuditReport& report);

}  // namespace baudstat
