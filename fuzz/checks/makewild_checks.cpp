#include "checks/makewild_checks.h"

#include <cstddef>

#include "checks/board_run.h"

namespace baudstat::fuzz {

ConfigVerdict ReferenceConfig(const std::string& bytes) {
  std::string buffer = bytes.substr(0, 1280);
  buffer.resize(1280, ' ');
  const auto text = [&buffer](size_t offset, size_t maximum) {
    const auto length = static_cast<uint8_t>(buffer[offset]);
    return length == 0 || length > maximum ? std::string() : buffer.substr(offset + 1, length);
  };
  const auto word = [&buffer](size_t offset) {
    return static_cast<uint8_t>(buffer[offset]) + 256 * static_cast<uint8_t>(buffer[offset + 1]);
  };
  ConfigVerdict verdict;
  struct Layout {
    size_t nameAt, areasAt, conferencesAt;
    int limit;
  };
  const std::string version = text(0, 5);
  Layout layout{99, 1105, 1107, 32760};
  if (!version.empty() && version[0] == '4') {
    verdict.version = 4;
  } else if (version.find("3.") != std::string::npos) {
    verdict.version = 3;
    layout = Layout{64, 801, 803, 1000};
  } else {
    return ConfigVerdict{3, "Unsupported MAKEWILD version: " + version, 0, {}};
  }
  const auto [nameAt, areasAt, conferencesAt, limit] = layout;
  const int areas = word(areasAt);
  const int conferences = word(conferencesAt);
  if (conferences == 0 || conferences > limit) {
    return ConfigVerdict{3, "Unable to determine maximum conference number.", 0, {}};
  }
  if (areas == 0 || areas > limit) return ConfigVerdict{3, "Unable to determine maximum file areas number.", 0, {}};
  verdict.bbsName = text(nameAt, 30);
  return verdict;
}

std::string CheckMakewild(const std::string& bytes) {
  const ConfigVerdict want = ReferenceConfig(bytes);
  BoardRun run;
  // Both spellings of the log, so either version finds it.
  const FuzzBoard board{bytes, {{"ACTIVITY.7", SmallLog()}, {"ACTIVITY.007", SmallLog()}}, "7", {}, {}};
  if (std::string problem = RunBoard(run, board); !problem.empty()) return problem;
  if (run.status != want.status) {
    return "status " + std::to_string(run.status) + ", expected " + std::to_string(want.status);
  }
  const Baudstat& program = *run.program;
  if (want.status != 0) {
    if (program.console.failure.handled.text != want.errorText) return "the refusal's message differs";
    return {};
  }
  if (program.record.config.WildcatVersion != want.version) return "the version differs";
  if (program.record.config.BbsName != want.bbsName) return "the BBS name differs";
  if (program.record.tallies.DownloadsShown != 1) return "the small log was not counted";
  return CheckReport(run, false);
}

}  // namespace baudstat::fuzz
