#pragma once
// The audit as data, asked for by options: JSON, CSV and an HTML page, each
// to a file or to standard output.
#include <array>
#include <optional>
#include <string>

#include "core/audit/audit_report.h"
#include "core/calendar_date.h"
#include "files/text_files.h"

namespace baudstat {

struct ExportRequest {
  std::optional<std::string> jsonPath;  // "-": standard output
  std::optional<std::string> csvPath;
  std::optional<std::string> htmlPath;
  DateRange range;

  bool AnyExport() const { return jsonPath || csvPath || htmlPath; }
  // Whether an export goes to standard output.
  bool ToStandardOutput() const;
  // The scan counts the audit beside the fixed tallies.
  bool AuditWanted() const { return AnyExport() || range.IsSet(); }
};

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
// cannot be written raises its failure with `failureText` naming it and the
// host's reason.
std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files,
                         std::string& failureText);

}  // namespace baudstat
