#pragma once
// The audit as data, asked for by options: JSON, CSV and an HTML page, each
// to a file or to standard output.
#include <array>
#include <optional>
#include <string>

#include "core/audit/audit_report.h"
#include "core/options/run_request.h"
#include "files/text_files.h"

namespace baudstat {

// Each export's option and where the request holds its path, in the order
// of the options.
struct ExportField {
  const char* option;
  std::optional<std::string> ExportRequest::*path;
};
inline constexpr std::array<ExportField, 3> kExportFields = {{
    {"--json", &ExportRequest::jsonPath},
    {"--csv", &ExportRequest::csvPath},
    {"--html", &ExportRequest::htmlPath},
}};

// Writes each export asked for; what goes to standard output is returned,
// for the host to write once the screen is given back. An export that
// cannot be written raises its failure with a text naming it and the host's
// reason.
std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files);

}  // namespace baudstat
