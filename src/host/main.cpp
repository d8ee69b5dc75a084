// Reads the options, builds the host platform, runs the program on it and
// returns its status.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/options/command_options.h"
#include "host/available_cores.h"
#include "host/host_file_system.h"
#include "host/host_platform.h"
#include "run/output_checks.h"
#include "run/baudstat.h"

namespace {
constexpr int kOptionRefused = 2;

constexpr int kFatalFailure = 3;

const baudstat::StandardOutputPath kStandardOutputPath{"/dev/stdout"};

// The exports' paths are checked before the screen is drawn or a log read;
// one that names standard output is written there as "-" is.
std::optional<std::string> CheckTargets(baudstat::ExportRequest& exports) {
  baudstat::HostFileSystem files;
  baudstat::Environment environment;
  if (const char* path = std::getenv("PATH")) environment.path = path;
  baudstat::FileServices services(files, environment);
  auto refusal = baudstat::OutputTargetRefusal(files, services, baudstat::ExportTargets(exports), kStandardOutputPath);
  exports = baudstat::WithStandardOutputNamed(files, exports, kStandardOutputPath);
  return refusal;
}

int RunProgram(const baudstat::RunOptions& options) {
  baudstat::ExportRequest exports{options.jsonPath, options.csvPath, options.htmlPath, options.dates};
  if (const auto refusal = CheckTargets(exports)) {
    std::fprintf(stderr, "baudstat: %s\n", refusal->c_str());
    return kOptionRefused;
  }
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
  try {
    return RunProgram(options);
  } catch (const std::bad_alloc&) {
    // Outside the run's own trap (setting up, giving the terminal back):
    // the platform is torn down on the way here, the terminal with it.
    std::fputs("baudstat: failure 7 (out of memory)\n", stderr);
    return kFatalFailure;
  }
}
