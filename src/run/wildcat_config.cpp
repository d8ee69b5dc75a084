// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH; then the version, the BBS name and the two limits.
#include "run/wildcat_config.h"

#include "run/baudstat.h"

namespace baudstat {

namespace {
constexpr size_t kDirectoryStorage = 67;
constexpr const char* kConfigName = "MAKEWILD.DAT";

struct VersionLayout {
  int16_t version;
  size_t nameOffset;
  size_t fileAreasOffset;
  size_t conferencesOffset;
  int32_t limit;
};

constexpr VersionLayout kVersion4{4, 99, 1105, 1107, 32760};
constexpr VersionLayout kVersion3{3, 64, 801, 803, 1000};

std::string WithNul(const std::string& text) { return text + '\0'; }

void TrimTrailingBlanks(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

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
  const size_t nul = directory.find('\0');
  const size_t end = nul == std::string::npos ? directory.size() : nul;
  const bool endsInSeparator = end > 0 && directory[end - 1] == '/';
  directory.erase(end);
  if (!endsInSeparator) directory.push_back('/');
}

// The current directory with one trailing '/', from DirectoryOp's answer.
std::string CurrentDirectoryFrom(const std::string& answer) {
  std::string directory = "/" + answer.substr(0, answer.find('\0'));
  if (directory.back() != '/') directory.push_back('/');
  return directory;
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
  int16_t& ECode = program.console.failure.ECode;

  config.ConfigPath = kConfigName;
  console.failure.ErrorText = "Unable to locate " + config.ConfigPath + " in the DOS path.";
  config.ConfigDirectory.assign(kDirectoryStorage, ' ');
  config.CurrentDrive = 0;
  int16_t operation = 1;
  services.DirectoryOp(operation, config.CurrentDrive, config.ConfigDirectory, ECode);
  const std::string currentDirectory = CurrentDirectoryFrom(config.ConfigDirectory);

  int16_t count = 0;
  services.FileCount(WithNul(config.ConfigPath), count);
  const bool inCurrentDirectory = count != 0;
  if (!inCurrentDirectory) {
    config.ConfigDirectory.assign(kDirectoryStorage, ' ');
    int16_t attributes = 0;
    services.PathSearch(WithNul(config.ConfigPath), attributes, config.ConfigDirectory, ECode);
  }
  TrimTrailingBlanks(config.ConfigDirectory);
  if (config.ConfigDirectory.empty()) console.FatalError(0);

  MakeHostDirectory(config.ConfigDirectory, inCurrentDirectory, currentDirectory);
  config.ConfigPath = config.ConfigDirectory + config.ConfigPath;
  services.FileCount(WithNul(config.ConfigPath), count);
  if (count < 1) console.FatalError(0);
}

// Reads the first bytes of the file into ConfigBuffer, or ends the run.
void ReadConfigBuffer(Baudstat& program) {
  WildcatConfig& config = program.config;
  FileServices& services = program.fileServices;
  int16_t& ECode = program.console.failure.ECode;
  Console& console = program.console;

  int16_t operation = 0;
  int16_t accessMode = 0;
  int16_t attributes = 0;
  int16_t handle = 0;
  services.FileHandleOp(operation, WithNul(config.ConfigPath), accessMode, attributes, handle, ECode);
  if (ECode > 0) console.FileServiceFailure(ECode);

  config.ConfigBuffer.assign(kConfigBufferSize, ' ');
  int32_t offset = 0;
  auto count = static_cast<int16_t>(kConfigBufferSize);
  services.FileBlockRead(handle, operation, offset, config.ConfigBuffer, count, ECode);
  if (ECode > 0) console.FileServiceFailure(ECode);

  if (handle != 0) {
    services.FileHandleOp(operation, std::string(), accessMode, attributes, handle, ECode);
    if (ECode > 0) console.FileServiceFailure(ECode);
    handle = 0;
  }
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
