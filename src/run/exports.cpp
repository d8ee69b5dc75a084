#include "run/exports.h"

#include <array>
#include <functional>

#include "core/export/csv_export.h"
#include "core/export/html/html_page.h"
#include "core/export/json_export.h"

namespace baudstat {

namespace {
struct ExportKind {
  const std::optional<std::string> ExportRequest::*path;
  std::string (*write)(const AuditReport&);
};

constexpr std::array<ExportKind, 3> kExports = {{
    {&ExportRequest::jsonPath, JsonExport},
    {&ExportRequest::csvPath, CsvExport},
    {&ExportRequest::htmlPath, HtmlPage},
}};
}  // namespace

std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files) {
  std::string standardOutput;
  for (const ExportKind& kind : kExports) {
    const std::optional<std::string>& path = request.*kind.path;
    if (!path) continue;
    const std::string text = kind.write(report);
    if (*path == kStandardOutput) {
      standardOutput += text;
      continue;
    }
    const int fileNumber = files.CreateOutput(*path, TextFiles::NameRule::kExact);
    files.Write(fileNumber, text);
    files.Close(fileNumber);
  }
  return standardOutput;
}

}  // namespace baudstat
