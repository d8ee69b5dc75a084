#pragma once
// The audit as data, asked for by options: JSON, CSV and an HTML page, each
// to a file or to standard output.
#include <cstdint>
#include <optional>
#include <string>

#include "core/audit/audit_report.h"
#include "core/options/run_request.h"
#include "files/text_files.h"

namespace baudstat {

// Writes each export asked for; what goes to standard output is returned,
// for the host to write once the screen is given back.
std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files);

}  // namespace baudstat
