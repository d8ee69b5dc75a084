// Reads the options, builds the host platform, runs the program on it and
// returns its status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

#include "core/iso_time.h"
#include "core/options/command_options.h"
#include "host/available_cores.h"
#include "host/host_platform.h"
#include "run/baudstat.h"

namespace {
constexpr int kOptionRefused = 2;

constexpr int kFatalFailure = 3;

// When the exports say they were made: SOURCE_DATE_EPOCH when it is set (and
// reads as seconds), so that the same logs give the same files; now otherwise.
int64_t ExportTime() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed != nullptr) {
    if (const auto seconds = baudstat::ReadEpochSeconds(fixed)) return *seconds;
  }
  return static_cast<int64_t>(std::time(nullptr));
}

int RunProgram(const baudstat::RunOptions& options) {
  const baudstat::ExportRequest exports{options.jsonPath, options.csvPath, options.htmlPath, options.dates,
                                        ExportTime()};
  baudstat::HostPlatform host(options.nodeText, !exports.ToStandardOutput());
  baudstat::Baudstat program(host.platform());
  program.scanSettings.jobs = options.jobs > 0 ? static_cast<unsigned>(options.jobs) : baudstat::AvailableCores();
  program.scanSettings.chunkSize = baudstat::ChunkSizeFor(program.scanSettings.jobs);
  program.exports = exports;
  const int status = program.Run();
  host.Finish(status, program.console.failure.diagnostic);
  const std::string& exported = program.record.standardOutput;
  if (status == 0 && !exported.empty() && !host.WriteStandardOutput(exported)) return kFatalFailure;
  return status;
}
}  // namespace

int main(int argc, char** argv) {
  const auto read = baudstat::ReadRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* refused = std::get_if<baudstat::OptionsError>(&read)) {
    std::fprintf(stderr, "%s\n", refused->line.c_str());
    return kOptionRefused;
  }
  const auto& options = std::get<baudstat::RunOptions>(read);
  switch (options.request) {
    case baudstat::RunRequest::kHelp:
      std::fputs(baudstat::HelpText().c_str(), stdout);
      return 0;
    case baudstat::RunRequest::kVersion:
      std::printf("baudstat %s\n", BAUDSTAT_VERSION);
      return 0;
    case baudstat::RunRequest::kAudit:
      break;
  }
  return RunProgram(options);
}
