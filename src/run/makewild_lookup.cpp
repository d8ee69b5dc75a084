// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH; the core decodes what was read.
#include "run/makewild_lookup.h"

#include <optional>

namespace baudstat {

namespace {
constexpr const char* kConfigName = "MAKEWILD.DAT";
constexpr int16_t kOrdinaryFiles = 0;  // find-first attributes

// The directory answer of the services made into a host directory that ends
// in exactly one '/'. DOS put the current drive in front of an answer without
// one; on the host an answer from the current directory lacks only its
// leading '/', and a relative PATH entry is taken from the current
// directory, where the search found it. The letters are left as they are:
// upper-casing them would break lookup on a case-sensitive file system.
std::string HostDirectory(std::string directory, bool fromCurrentDirectory, const std::string& currentDirectory) {
  if (directory.empty() || directory.front() != '/') {
    directory.insert(0, fromCurrentDirectory ? std::string("/") : currentDirectory);
  }
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

// The current directory with one trailing '/', from CurrentDirectory's answer.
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

// The file's full path, or the end of the run.
std::string LocateConfig(Console& console, FileServices& services) {
  console.failure.ErrorText = std::string("Unable to locate ") + kConfigName + " in the DOS path.";
  const DirectoryAnswer current = services.CurrentDirectory();
  console.failure.ECode = current.ECode;
  const bool currentKnown = current.ECode == ecode::kSuccess;

  // Where the file was found; nothing when it was not, or when it was found
  // in a current directory the services could not name.
  std::optional<std::string> found;
  const bool inCurrentDirectory = services.FileCount(kConfigName) != 0;
  if (inCurrentDirectory) {
    if (currentKnown) found = current.directory;
  } else {
    const SearchAnswer search = services.PathSearch(kConfigName, kOrdinaryFiles);
    console.failure.ECode = search.ECode;
    const bool relative = search.directory.empty() || search.directory.front() != '/';
    if (search.ECode == ecode::kSuccess && (currentKnown || !relative)) found = search.directory;
  }
  if (!found) console.FatalError(0);

  const std::string path =
      HostDirectory(*found, inCurrentDirectory, CurrentDirectoryFrom(current.directory)) + kConfigName;
  if (services.FileCount(path) < 1) console.FatalError(0);
  return path;
}

// The first bytes of the file, or the end of the run.
std::string ReadConfigBuffer(Console& console, FileServices& services, const std::string& path) {
  const OpenAnswer opened = services.OpenForReading(path);
  CheckService(console, opened.ECode);
  std::string buffer(kConfigBufferSize, ' ');
  CheckService(console, services.FileBlockRead(opened.handle, 0, buffer).ECode);
  if (opened.handle != 0) CheckService(console, services.Close(opened.handle));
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
