#include "run/output_checks.h"

#include <array>
#include <cstring>
#include <string_view>

#include "core/options/command_options.h"
#include "core/runtime_failure.h"
#include "files/output_target.h"

namespace baudstat {

namespace {
constexpr const char* kConfigName = "MAKEWILD.DAT";
constexpr int16_t kOrdinaryFiles = 0;  // find-first attributes
constexpr size_t kMostLogDigits = 3;   // "ACTIVITY.7" and "ACTIVITY.007" alike

// What a file of the board is to the run, by its DOS name.
enum class BoardRole { kNone, kLog, kReport, kConfig };

bool IsLogName(std::string_view name) {
  const std::string spelling = DosSpelling(name);
  constexpr std::string_view kStem = "ACTIVITY.";
  if (!spelling.starts_with(kStem)) return false;
  const std::string_view digits = std::string_view(spelling).substr(kStem.size());
  if (digits.empty() || digits.size() > kMostLogDigits) return false;
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

BoardRole RoleOfName(std::string_view name) {
  if (IsLogName(name)) return BoardRole::kLog;
  if (MatchesDosPattern("BAUDSTAT.*", name)) return BoardRole::kReport;
  if (SameDosName(name, kConfigName)) return BoardRole::kConfig;
  return BoardRole::kNone;
}

std::string RoleText(BoardRole role) {
  static constexpr std::array<const char*, 4> kTexts = {"", "activity log", "report", "configuration"};
  return kTexts[static_cast<size_t>(role)];
}

struct BoardFile {
  std::string key;
  std::string what;  // "the board's activity log ACTIVITY.2"
};

std::string BoardFileText(BoardRole role, const std::string& shownName) {
  return "the board's " + RoleText(role) + " " + shownName;
}

// The board's own files as they exist now, and MAKEWILD.DAT where the run
// would find it.
std::vector<BoardFile> BoardFiles(FileSystem& files, FileServices& services, const std::string& board) {
  std::vector<BoardFile> found;
  const DirectoryListing listing = files.ListDirectory(board.empty() ? "." : board);
  if (listing.error == 0) {
    for (const DirEntry& entry : listing.entries) {
      const BoardRole role = RoleOfName(entry.name);
      if (role == BoardRole::kNone) continue;
      const std::string key = EntryKey(files, JoinPath(board, entry.name));
      if (!key.empty()) found.push_back({key, BoardFileText(role, entry.name)});
    }
  }
  if (!board.empty()) return found;  // the search below starts in the current directory
  SearchAnswer config;
  try {
    config = services.PathSearch(kConfigName, kOrdinaryFiles);
  } catch (const RuntimeFailure&) {
    return found;  // the run meets the failure where it looks for the file itself
  }
  if (config.ECode == ecode::kSuccess) {
    const std::string path = ResolveDosName(files, JoinPath(config.directory, kConfigName));
    const std::string key = EntryKey(files, path);
    if (!key.empty()) found.push_back({key, BoardFileText(BoardRole::kConfig, path)});
  }
  return found;
}

std::string CannotWrite(const OutputTarget& target, const std::string& reason) {
  return "cannot write " + target.option + " " + target.path + ": " + reason;
}

std::string Named(const OutputTarget& target) { return target.option + " " + target.path; }

// What the board file the place would replace is, if it is one: by its
// inode, or by its name in the board's directory when it is not there yet.
std::optional<std::string> BoardFileAt(FileSystem& files, const OutputPlace& place,
                                       const std::vector<BoardFile>& boardFiles, const std::string& boardKey) {
  for (const BoardFile& file : boardFiles) {
    if (file.key == place.key) return file.what;
  }
  if (place.kind == OutputKind::kStream) return std::nullopt;
  std::string directory;
  std::string name;
  SplitPath(place.path, directory, name);
  const BoardRole role = RoleOfName(name);
  if (role == BoardRole::kNone || EntryKey(files, directory) != boardKey) return std::nullopt;
  return BoardFileText(role, DosSpelling(name));
}

constexpr const char* kStandardOutputKey = "standard output";

// Whether `path` names the entry standard output is.
bool NamesStandardOutput(FileSystem& files, const std::string& path, const StandardOutputPath& standardOutput) {
  if (standardOutput.path.empty() || path == kStandardOutput) return false;
  PathFacts facts;
  PathFacts output;
  return files.Facts(path, facts) == 0 && files.Facts(standardOutput.path, output) == 0 && facts.identified &&
         output.identified && facts.device == output.device && facts.inode == output.inode;
}

std::optional<std::string> TargetRefusal(FileSystem& files, const OutputTarget& target, OutputPlace& place,
                                         const std::vector<BoardFile>& boardFiles, const std::string& boardKey) {
  if (const HostError error = FindOutputPlace(files, target.path, place); error != 0) {
    return CannotWrite(target, std::strerror(error));
  }
  if (place.kind == OutputKind::kDirectory) return CannotWrite(target, std::strerror(EISDIR));
  if (place.kind == OutputKind::kOther) return CannotWrite(target, "neither a file nor a character device or FIFO");
  if (const auto boardFile = BoardFileAt(files, place, boardFiles, boardKey)) {
    return Named(target) + " is " + *boardFile;
  }
  if (place.kind == OutputKind::kStream || target.inPlaceAllowed) return std::nullopt;
  if (const HostError error = ProbeReplacement(files, place); error != 0) {
    return CannotWrite(target, std::strerror(error));
  }
  return std::nullopt;
}
}  // namespace

std::vector<OutputTarget> ExportTargets(const ExportRequest& request) {
  std::vector<OutputTarget> targets;
  for (const ExportField& field : kExportFields) {
    if (const std::optional<std::string>& path = request.*field.path) targets.push_back({field.option, *path});
  }
  return targets;
}

std::optional<std::string> OutputTargetRefusal(FileSystem& files, FileServices& services,
                                               const std::vector<OutputTarget>& targets,
                                               const StandardOutputPath& standardOutput,
                                               const std::string& boardDirectory) {
  std::vector<std::pair<const OutputTarget*, OutputPlace>> checked;
  std::vector<BoardFile> boardFiles;
  std::string boardKey;
  bool boardRead = false;
  for (const OutputTarget& target : targets) {
    OutputPlace place;
    if (target.path == kStandardOutput || NamesStandardOutput(files, target.path, standardOutput)) {
      // Two documents there would be one text no reader could take apart.
      place.key = kStandardOutputKey;
    } else {
      if (!boardRead) {
        boardFiles = BoardFiles(files, services, boardDirectory);
        boardKey = EntryKey(files, boardDirectory);
        boardRead = true;
      }
      if (auto refusal = TargetRefusal(files, target, place, boardFiles, boardKey)) return refusal;
    }
    for (const auto& [earlier, earlierPlace] : checked) {
      if (earlierPlace.key == place.key) return Named(*earlier) + " and " + Named(target) + " both write to one file";
    }
    checked.emplace_back(&target, place);
  }
  return std::nullopt;
}

ExportRequest WithStandardOutputNamed(FileSystem& files, ExportRequest request,
                                      const StandardOutputPath& standardOutput) {
  for (const ExportField& field : kExportFields) {
    std::optional<std::string>& path = request.*field.path;
    if (path && NamesStandardOutput(files, *path, standardOutput)) path = kStandardOutput;
  }
  return request;
}

}  // namespace baudstat
