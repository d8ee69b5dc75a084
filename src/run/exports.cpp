#include "run/exports.h"

#include <array>
#include <cstring>
#include <functional>

#include "core/export/csv_export.h"
#include "core/export/html/html_page.h"
#include "core/export/json_export.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
// The writer of each export, in the order of kExportFields.
constexpr std::array<std::string (*)(const AuditReport&), kExportFields.size()> kWriters = {
    JsonExport, CsvExport, HtmlPage};

void WriteExportFile(const std::string& path, const std::string& text, TextFiles& files) {
  const int fileNumber = files.CreateExport(path);
  files.Write(fileNumber, text);
  files.Close(fileNumber);
}
}  // namespace

std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files) {
  // Every text is made before any file is touched: memory that runs out
  // while one is made leaves each export as it was.
  std::array<std::string, kExportFields.size()> texts;
  for (size_t index = 0; index < kExportFields.size(); ++index) {
    if (request.*kExportFields[index].path) texts[index] = kWriters[index](report);
  }
  std::string standardOutput;
  for (size_t index = 0; index < kExportFields.size(); ++index) {
    const std::optional<std::string>& path = request.*kExportFields[index].path;
    if (!path) continue;
    if (*path == kStandardOutput) {
      standardOutput += texts[index];
      continue;
    }
    try {
      WriteExportFile(*path, texts[index], files);
    } catch (const RuntimeFailure& failed) {
      std::string text = std::string("cannot write ") + kExportFields[index].option + " " + *path;
      if (failed.hostError != 0) text += std::string(": ") + std::strerror(failed.hostError);
      throw RuntimeFailure(Failure{failed.number, failed.eCode, std::move(text)}, failed.hostError);
    }
  }
  return standardOutput;
}

}  // namespace baudstat
