// Reads the options, builds the host platform, runs the program on it and
// returns its status.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/iso_time.h"
#include "core/options/command_options.h"
#include "core/options/node_choice.h"
#include "host/available_cores.h"
#include "host/board_directory.h"
#include "host/host_file_system.h"
#include "host/host_platform.h"
#include "run/output_checks.h"
#include "run/baudstat.h"

namespace {
constexpr int kOptionRefused = 2;

// Returned here when the run itself succeeded but its export could not be written to standard
// output.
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

int Refuse(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return kOptionRefused;
}

// With standard output holding an export or the report, the screen is not
// shown: a prompt for the node on a terminal would wait unseen. Keys from a
// pipe or a file are still read.
std::optional<std::string> UnseenPrompt(const baudstat::RunRequest& request) {
  if (!request.ToStandardOutput() || !baudstat::CommandLineText(request.nodeText).empty() || !isatty(STDIN_FILENO)) {
    return std::nullopt;
  }
  const char* what = request.exports.ToStandardOutput() ? "an export" : "the report";
  return std::string("baudstat: name a node or ALL when standard output holds ") + what;
}

// The exports' paths are checked before the screen is drawn or a log read;
// one that names standard output is written there as "-" is.
std::optional<std::string> CheckTargets(baudstat::RunRequest& request) {
  baudstat::HostFileSystem files;
  const baudstat::Environment environment = baudstat::HostEnvironment();
  baudstat::FileServices services(files, environment);
  const baudstat::StandardOutputPath standardOutput{"/dev/stdout"};
  std::vector<baudstat::OutputTarget> targets = baudstat::ExportTargets(request.exports);
  if (request.report.place == baudstat::ReportPlace::kFile) targets.push_back({"--report", request.report.path, true});
  auto refusal = baudstat::OutputTargetRefusal(files, services, targets, standardOutput);
  request.exports = baudstat::WithStandardOutputNamed(files, request.exports, standardOutput);
  return refusal;
}

int RunProgram(baudstat::RunRequest request) {
  request.exportTime = ExportTime();
  if (request.boardDirectory) {
    if (const auto refusal = baudstat::EnterBoardDirectory(*request.boardDirectory)) return Refuse(*refusal);
  }
  if (const auto refusal = CheckTargets(request)) return Refuse("baudstat: " + *refusal);
  if (const auto refusal = UnseenPrompt(request)) return Refuse(*refusal);
  baudstat::HostPlatform host(!request.ToStandardOutput());
  baudstat::Baudstat program(host.ForProgram());
  program.scanSettings.jobs = request.jobs > 0 ? static_cast<unsigned>(request.jobs) : baudstat::AvailableCores();
  program.scanSettings.chunkSize = baudstat::ChunkSizeFor(program.scanSettings.jobs);
  program.request = request;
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
    return Refuse(refused->line + "\n" + baudstat::kTryHelp);
  }
  const auto& options = std::get<baudstat::RunOptions>(read);
  switch (options.command) {
    case baudstat::Command::kHelp:
      std::fputs(baudstat::HelpText().c_str(), stdout);
      return 0;
    case baudstat::Command::kVersion:
      std::printf("baudstat %s\n", BAUDSTAT_VERSION);
      return 0;
    case baudstat::Command::kAudit:
      break;
  }
  try {
    return RunProgram(options.run);
  } catch (const std::bad_alloc&) {
    // Outside the run's own trap (setting up, giving the terminal back):
    // the platform is torn down on the way here, the terminal with it.
    std::fputs("baudstat: failure 7 (out of memory)\n", stderr);
    return kFatalFailure;
  }
}
