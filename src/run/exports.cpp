#include "run/exports.h"

#include <array>
#include <functional>

#include "core/export/csv_export.h"
#include "core/export/html/html_page.h"
#include "core/export/json_export.h"
#include "core/options/command_options.h"

namespace baudstat {

namespace {
struct ExportKind {
  const std::optional<std::string> ExportRequest::*path;
  void (*write)(const AuditReport&, TextSink&);
};

void WriteHtmlPage(const AuditReport& report, TextSink& sink) { sink.Write(HtmlPage(report)); }

constexpr std::array<ExportKind, 3> kExports = {{
    {&ExportRequest::jsonPath, WriteJsonExport},
    {&ExportRequest::csvPath, WriteCsvExport},
    {&ExportRequest::htmlPath, WriteHtmlPage},
}};

// An export's text written to its file as it is made.
class FileSink : public TextSink {
 public:
  FileSink(TextFiles& files, int fileNumber) : files_(files), fileNumber_(fileNumber) {}
  void Write(std::string_view text) override { files_.Write(fileNumber_, text); }

 private:
  TextFiles& files_;
  int fileNumber_;
};
}  // namespace

bool ExportRequest::ToStandardOutput() const {
  for (const ExportKind& kind : kExports) {
    if (this->*kind.path == kStandardOutput) return true;
  }
  return false;
}

std::string WriteExports(const ExportRequest& request, const AuditReport& report, TextFiles& files) {
  std::string standardOutput;
  for (const ExportKind& kind : kExports) {
    const std::optional<std::string>& path = request.*kind.path;
    if (!path) continue;
    if (*path == kStandardOutput) {
      StringSink text;
      kind.write(report, text);
      standardOutput += text.Text();
      continue;
    }
    const int fileNumber = files.CreateOutput(*path, TextFiles::NameRule::kExact);
    FileSink sink(files, fileNumber);
    kind.write(report, sink);
    files.Close(fileNumber);
  }
  return standardOutput;
}

}  // namespace baudstat
