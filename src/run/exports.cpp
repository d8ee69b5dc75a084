#include "run/exports.h"

#include <array>
#include <cstring>
#include <functional>

#include "core/export/csv_export.h"
#include "core/export/html/html_page.h"
#include "core/export/json_export.h"
#include "core/options/command_options.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
struct ExportKind {
  const char* option;
  const std::optional<std::string> ExportRequest::*path;
  std::string (*write)(const AuditReport&);
};

constexpr std::array<ExportKind, 3> kExports = {{
    {"--json", &ExportRequest::jsonPath, JsonExport},
    {"--csv", &ExportRequest::csvPath, CsvExport},
    {"--html", &ExportRequest::htmlPath, HtmlPage},
}};

void WriteExportFile(const std::string& path, const std::string& text, TextFiles& files) {
  const int fileNumber = files.CreateExport(path);
  files.Write(fileNumber, text);
  files.Close(fileNumber);
}
}  // namespace

bool ExportRequest::ToStandardOutput() const {
  for (const ExportKind& kind : kExports) {
    if (this->*kind.path == kStandardOutput) return true;
  }
  return false;
}

std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files,
                         std::string& failureText) {
  // Every text is made before any file is touched: memory that runs out
  // while one is made leaves each export as it was.
  std::array<std::string, kExports.size()> texts;
  for (size_t index = 0; index < kExports.size(); ++index) {
    if (request.*kExports[index].path) texts[index] = kExports[index].write(report);
  }
  std::string standardOutput;
  for (size_t index = 0; index < kExports.size(); ++index) {
    const std::optional<std::string>& path = request.*kExports[index].path;
    if (!path) continue;
    if (*path == kStandardOutput) {
      standardOutput += texts[index];
      continue;
    }
    try {
      WriteExportFile(*path, texts[index], files);
    } catch (const RuntimeFailure& failed) {
      failureText = std::string("cannot write ") + kExports[index].option + " " + *path;
      if (failed.hostError != 0) failureText += std::string(": ") + std::strerror(failed.hostError);
      throw;
    }
  }
  return standardOutput;
}

}  // namespace baudstat
