// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH; then the version, the BBS name and the two limits.
#include "run/wildcat_config.h"

#include <optional>

#include "run/baudstat.h"

namespace baudstat {

namespace {
constexpr const char* kConfigName = "MAKEWILD.DAT";
constexpr int16_t kOrdinaryFiles = 0;  // find-first attributes

struct VersionLayout {
  int16_t version;
  size_t nameOffset;
  size_t fileAreasOffset;
  size_t conferencesOffset;
  int32_t limit;
};

constexpr VersionLayout kVersion4{4, 99, 1105, 1107, 32760};
constexpr VersionLayout kVersion3{3, 64, 801, 803, 1000};

// The directory answer of the services made into a host directory that ends
// in exactly one '/'. DOS put the current drive in front of an answer without
// one; on the host an answer from the current directory lacks only its
// leading '/', and a relative PATH entry is taken from the current
// directory, where the search found it. The letters are left as they are:
// upper-casing them would break lookup on a case-sensitive file system.
void MakeHostDirectory(std::string& directory, bool fromCurrentDirectory, const std::string& currentDirectory) {
  if (directory.empty() || directory.front() != '/') {
    directory.insert(0, fromCurrentDirectory ? std::string("/") : currentDirectory);
  }
  if (directory.back() != '/') directory.push_back('/');
}

// The current directory with one trailing '/', from DirectoryOp's answer.
std::string CurrentDirectoryFrom(const std::string& answer) {
  std::string directory = "/" + answer;
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

// Leaves a service's ECode for the failure handler, which shows it if the
// run fails before the next service, and ends the run on a failed service.
void CheckService(Console& console, int16_t eCode) {
  console.failure.ECode = eCode;
  if (eCode > 0) console.FileServiceFailure(eCode);
}
}  // namespace

std::string ReadConfigText(const std::string& ConfigBuffer, size_t offset, size_t maximum) {
  if (offset >= ConfigBuffer.size()) return {};
  const auto length = static_cast<uint8_t>(ConfigBuffer[offset]);
  if (length == 0 || length > maximum) return {};
  return ConfigBuffer.substr(offset + 1, length);
}

int32_t ReadConfigWord(const std::string& ConfigBuffer, size_t offset) {
  const auto byteAt = [&](size_t at) -> int32_t {
    return at < ConfigBuffer.size() ? static_cast<uint8_t>(ConfigBuffer[at]) : 0;
  };
  return byteAt(offset) + 256 * byteAt(offset + 1);
}

namespace {
// Finds the file and leaves its full path in ConfigPath, or ends the run.
void LocateConfig(Baudstat& program) {
  WildcatConfig& config = program.config;
  Console& console = program.console;
  FileServices& services = program.fileServices;

  config.ConfigPath = kConfigName;
  console.failure.ErrorText = "Unable to locate " + config.ConfigPath + " in the DOS path.";
  const DirectoryAnswer current = services.DirectoryOp(kCurrentDirectoryOperation, kCurrentDrive);
  config.CurrentDrive = current.drive;
  console.failure.ECode = current.ECode;
  const bool currentKnown = current.ECode == ecode::kSuccess;

  // Where the file was found; nothing when it was not, or when it was found
  // in a current directory the services could not name.
  std::optional<std::string> found;
  const bool inCurrentDirectory = services.FileCount(config.ConfigPath) != 0;
  if (inCurrentDirectory) {
    if (currentKnown) found = current.directory;
  } else {
    const SearchAnswer search = services.PathSearch(config.ConfigPath, kOrdinaryFiles);
    console.failure.ECode = search.ECode;
    const bool relative = search.directory.empty() || search.directory.front() != '/';
    if (search.ECode == ecode::kSuccess && (currentKnown || !relative)) found = search.directory;
  }
  if (!found) console.FatalError(0);

  config.ConfigDirectory = *found;
  MakeHostDirectory(config.ConfigDirectory, inCurrentDirectory, CurrentDirectoryFrom(current.directory));
  config.ConfigPath = config.ConfigDirectory + config.ConfigPath;
  if (services.FileCount(config.ConfigPath) < 1) console.FatalError(0);
}

// Reads the first bytes of the file into ConfigBuffer, or ends the run.
void ReadConfigBuffer(Baudstat& program) {
  WildcatConfig& config = program.config;
  FileServices& services = program.fileServices;
  Console& console = program.console;

  const OpenAnswer opened = services.FileHandleOp(kOpenOperation, config.ConfigPath, kReadAccess);
  CheckService(console, opened.ECode);

  config.ConfigBuffer.assign(kConfigBufferSize, ' ');
  CheckService(console, services.FileBlockRead(opened.handle, kReadOperation, 0, config.ConfigBuffer).ECode);

  if (opened.handle != 0) CheckService(console, services.Close(opened.handle));
}

[[noreturn]] void RefuseConfig(Baudstat& program, std::string message) {
  program.console.failure.ErrorText = std::move(message);
  program.console.FatalError(0);
}

void DecodeConfig(Baudstat& program) {
  WildcatConfig& config = program.config;
  config.ConfigVersionText = ReadConfigText(config.ConfigBuffer, 0, 5);
  const VersionLayout* layout = nullptr;
  if (config.ConfigVersionText.starts_with('4')) {
    layout = &kVersion4;
  } else if (config.ConfigVersionText.find("3.") != std::string::npos) {
    layout = &kVersion3;
  } else {
    RefuseConfig(program, "Unsupported MAKEWILD version: " + config.ConfigVersionText);
  }
  config.WildcatVersion = layout->version;
  config.BbsName = ReadConfigText(config.ConfigBuffer, layout->nameOffset, 30);
  config.MaxFileAreas = ReadConfigWord(config.ConfigBuffer, layout->fileAreasOffset);
  config.MaxConferences = ReadConfigWord(config.ConfigBuffer, layout->conferencesOffset);
  if (config.MaxFileAreas > layout->limit) config.MaxFileAreas = 0;
  if (config.MaxConferences > layout->limit) config.MaxConferences = 0;
  if (config.MaxConferences == 0) RefuseConfig(program, "Unable to determine maximum conference number.");
  if (config.MaxFileAreas == 0) RefuseConfig(program, "Unable to determine maximum file areas number.");
}
}  // namespace

void ReadWildcatConfig(Baudstat& program) {
  LocateConfig(program);
  ReadConfigBuffer(program);
  DecodeConfig(program);
  program.console.failure.ErrorText.clear();
}

}  // namespace baudstat
