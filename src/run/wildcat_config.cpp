// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH; then the version, the BBS name and the two limits.
#include "run/wildcat_config.h"

#include "core/wildcat_config.h"

namespace baudstat {

namespace {
constexpr size_t kDirectoryStorage = 67;
constexpr const char* kConfigName = "MAKEWILD.DAT";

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

namespace {
// The file's full path, or the end of the run.
std::string LocateConfig(Console& console, FileServices& services) {
  int16_t& ECode = console.fileServiceState.ECode;
  console.failure.ErrorText = std::string("Unable to locate ") + kConfigName + " in the DOS path.";
  std::string directory(kDirectoryStorage, ' ');
  int16_t currentDrive = 0;
  int16_t operation = 1;
  services.DirectoryOp(operation, currentDrive, directory, ECode);
  const std::string currentDirectory = CurrentDirectoryFrom(directory);

  int16_t count = 0;
  services.FileCount(WithNul(kConfigName), count);
  const bool inCurrentDirectory = count != 0;
  if (!inCurrentDirectory) {
    directory.assign(kDirectoryStorage, ' ');
    int16_t attributes = 0;
    services.PathSearch(WithNul(kConfigName), attributes, directory, ECode);
  }
  TrimTrailingBlanks(directory);
  if (directory.empty()) console.FatalError(0);

  MakeHostDirectory(directory, inCurrentDirectory, currentDirectory);
  const std::string path = directory + kConfigName;
  services.FileCount(WithNul(path), count);
  if (count < 1) console.FatalError(0);
  return path;
}

// The first bytes of the file, or the end of the run.
std::string ReadConfigBuffer(Console& console, FileServices& services, const std::string& path) {
  int16_t& ECode = console.fileServiceState.ECode;

  int16_t operation = 0;
  int16_t accessMode = 0;
  int16_t attributes = 0;
  int16_t handle = 0;
  services.FileHandleOp(operation, WithNul(path), accessMode, attributes, handle, ECode);
  if (ECode > 0) console.FileServiceFailure();

  std::string buffer(kConfigBufferSize, ' ');
  int32_t offset = 0;
  auto count = static_cast<int16_t>(kConfigBufferSize);
  services.FileBlockRead(handle, operation, offset, buffer, count, ECode);
  if (ECode > 0) console.FileServiceFailure();

  if (handle != 0) {
    services.FileHandleOp(operation, std::string(), accessMode, attributes, handle, ECode);
    if (ECode > 0) console.FileServiceFailure();
  }
  return buffer;
}

}  // namespace

WildcatConfig ReadWildcatConfig(Console& console, FileServices& services) {
  WildcatConfig config;
  config.ConfigPath = LocateConfig(console, services);
  const std::string refusal = DecodeWildcatConfig(ReadConfigBuffer(console, services, config.ConfigPath), config);
  if (!refusal.empty()) {
    console.failure.ErrorText = refusal;
    console.FatalError(0);
  }
  console.failure.ErrorText.clear();
  return config;
}

}  // namespace baudstat
