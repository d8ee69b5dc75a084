// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH; the core decodes what was read.
#include "run/makewild_lookup.h"

#include <new>
#include <optional>

#include "core/runtime_failure.h"

namespace baudstat {

namespace {
constexpr const char* kConfigName = "MAKEWILD.DAT";
constexpr int kOrdinaryFiles = 0;  // find-first attributes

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

constexpr const char* kLocateText = "Unable to locate MAKEWILD.DAT in the DOS path.";

// The lookup's failures carry the locate message and the ECode of the
// service called last, which the failure handler shows after its own lines.
class ConfigLookup {
 public:
  ConfigLookup(Console& console, FileServices& services) : console_(console), services_(services) {}

  // The file's full path, or the end of the run.
  std::string Locate() {
    const DirectoryAnswer current = services_.CurrentDirectory();
    lastECode_ = current.ECode;
    const bool currentKnown = current.ECode == ecode::kSuccess;

    // Where the file was found; nothing when it was not, or when it was
    // found in a current directory the services could not name.
    std::optional<std::string> found;
    const bool inCurrentDirectory = services_.FileCount(kConfigName) != 0;
    if (inCurrentDirectory) {
      if (currentKnown) found = current.directory;
    } else {
      const SearchAnswer search = services_.PathSearch(kConfigName, kOrdinaryFiles);
      lastECode_ = search.ECode;
      const bool relative = search.directory.empty() || search.directory.front() != '/';
      if (search.ECode == ecode::kSuccess && (currentKnown || !relative)) found = search.directory;
    }
    if (!found) NotFound();

    const std::string path =
        HostDirectory(*found, inCurrentDirectory, CurrentDirectoryFrom(current.directory)) + kConfigName;
    if (services_.FileCount(path) < 1) NotFound();
    return path;
  }

  // The first bytes of the file, or the end of the run.
  std::string ReadBuffer(const std::string& path) {
    const OpenAnswer opened = services_.OpenForReading(path);
    CheckService(opened.ECode);
    std::string buffer(kConfigBufferSize, ' ');
    CheckService(services_.FileBlockRead(opened.handle, 0, buffer).ECode);
    if (opened.handle != 0) CheckService(services_.Close(opened.handle));
    return buffer;
  }

  // A failure raised while the file is looked for or read, as the lookup's.
  Failure Raised(int failureNumber) const { return {failureNumber, lastECode_, kLocateText}; }

 private:
  [[noreturn]] void NotFound() { console_.FatalError(Raised(0)); }

  // Ends the run on a failed service.
  void CheckService(int eCode) {
    lastECode_ = eCode;
    if (eCode > 0) console_.FileServiceFailure(eCode);
  }

  Console& console_;
  FileServices& services_;
  int lastECode_ = 0;
};
}  // namespace

WildcatConfig ReadWildcatConfig(Console& console, FileServices& services) {
  WildcatConfig config;
  ConfigLookup lookup(console, services);
  std::string buffer;
  try {
    config.ConfigPath = lookup.Locate();
    buffer = lookup.ReadBuffer(config.ConfigPath);
  } catch (const RuntimeFailure& raised) {
    throw RuntimeFailure(lookup.Raised(raised.number));
  } catch (const std::bad_alloc&) {
    throw RuntimeFailure(lookup.Raised(failure::kOutOfMemory));
  }
  const std::string refusal = DecodeWildcatConfig(buffer, config);
  if (!refusal.empty()) console.FatalError(Failure{0, 0, refusal});
  return config;
}

}  // namespace baudstat
