#include "files/file_services.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/runtime_failure.h"
#include "files/host_errors.h"

namespace baudstat {

namespace {

// Find-first attribute bits that widen the search beyond ordinary files.
constexpr int kHiddenAttribute = 0x02;
constexpr int kSystemAttribute = 0x04;
constexpr int kDirectoryAttribute = 0x10;

// DOS gave handles 0 to 4 to its standard devices; ours start after them,
// up to the last a 16-bit register holds.
constexpr int kFirstHandle = 5;
constexpr int kLastHandle = INT16_MAX;

// A NUL ended a name under DOS; the host would cut a name there, so a name
// that holds one names no file at all.
bool HoldsNul(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// A read's count travelled in a 16-bit register.
constexpr size_t kMostBytesPerRead = 0xFFFF;

// Whether a listing failed only because the directory isn't there, which
// DOS's find-first answered with "no more files".
bool NoSuchDirectory(HostError error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
}

// A listing that failed because this user may not read the directory,
// while its entries may still be reached by name (a directory of mode 711).
bool MayNotList(HostError error) { return error == EACCES || error == EPERM; }

// A last component without wildcards names one entry.
bool IsOneName(std::string_view pattern) { return pattern.find_first_of("*?") == std::string_view::npos; }

// The directory a listing is made of: the current one for a bare name.
std::string ListedDirectory(const std::string& directory) { return directory.empty() ? "." : directory; }

// Dot-files are the host's hidden files, and like DOS's hidden files they are
// found only when the search asks for hidden (or system) files. Devices,
// FIFOs and sockets are never found: no search attribute selects them.
bool Selected(EntryKind kind, bool hidden, int attributes) {
  if (kind == EntryKind::kOther) return false;
  if (kind == EntryKind::kDirectory && (attributes & kDirectoryAttribute) == 0) return false;
  if (hidden && (attributes & (kHiddenAttribute | kSystemAttribute)) == 0) return false;
  return true;
}

// What a listed entry leads to: a link counts as what it points at, and a
// dangling one as neither file nor directory.
EntryKind KindLedTo(FileSystem& files, const std::string& directory, const DirEntry& entry) {
  if (entry.kind != EntryKind::kLink) return entry.kind;
  const EntryKindAnswer ledTo = files.Kind(JoinPath(directory, entry.name));
  return ledTo.error == 0 ? ledTo.kind : EntryKind::kOther;
}

bool DirectoryExists(FileSystem& files, const std::string& path) {
  std::string directory;
  std::string name;
  SplitPath(path, directory, name);
  if (directory.empty()) return true;
  const EntryKindAnswer named = files.Kind(directory);
  return named.error == 0 && named.kind == EntryKind::kDirectory;
}

}  // namespace

struct FileServices::Handles {
  std::map<int, int> open;  // our handle -> the file system's

  // The lowest free handle, or 0 when every one is taken.
  int Free() const {
    int candidate = kFirstHandle;
    for (const auto& [taken, unused] : open) {
      if (taken != candidate) break;
      if (candidate == kLastHandle) return 0;
      ++candidate;
    }
    return candidate;
  }
};

// The listings FileCount and the path search have made, kept for the rest
// of the run and keyed by the directory as it was named (a relative one is
// taken from the current directory, which a run never changes). `baudstat
// ALL` asks for up to 250 logs in one directory, most of them missing:
// among many other files, listing the directory once for each would cost
// seconds, and the search for MAKEWILD.DAT has listed it already when the
// file is not there under its exact letters. A listing
// only finds a name in another case, or what a wildcard matches; a name's
// exact letters are looked up afresh each time. A kept listing therefore
// answers for the directory as it was when first listed, which is all the
// run needs: the one file the run writes, its report (through TextFiles),
// comes after the last count and is never counted, so no listing is
// dropped. A failed listing is kept too: the directory answers alike all
// run long.
struct FileServices::Listings {
  struct Listing {
    HostError error = 0;
    std::vector<DirEntry> entries;       // as listed
    std::vector<std::string> spellings;  // the entries' DOS spellings, sorted
  };
  std::map<std::string, Listing> byDirectory;

  const Listing& Of(FileSystem& files, const std::string& directory) {
    const auto [found, isNew] = byDirectory.try_emplace(directory);
    Listing& listing = found->second;
    if (!isNew) return listing;
    DirectoryListing listed = files.ListDirectory(directory);
    listing.error = listed.error;
    listing.entries = std::move(listed.entries);
    listing.spellings.reserve(listing.entries.size());
    for (const DirEntry& entry : listing.entries) listing.spellings.push_back(DosSpelling(entry.name));
    std::sort(listing.spellings.begin(), listing.spellings.end());
    return listing;
  }
};

FileServices::FileServices(FileSystem& files, const Environment& environment)
    : files_(files),
      environment_(environment),
      handles_(std::make_unique<Handles>()),
      listings_(std::make_unique<Listings>()) {}

FileServices::~FileServices() { CloseHandles(); }

int FileServices::FileCount(std::string_view specification) {
  if (HoldsNul(specification)) return 0;
  std::string directory;
  std::string pattern;
  const std::string path(specification);
  SplitPath(path, directory, pattern);
  if (pattern.empty()) return 0;
  // A name without wildcards names one entry, as it did on DOS; found under
  // its exact letters it needs no listing of the whole directory.
  const bool oneName = IsOneName(pattern);
  bool exactMissing = false;
  if (oneName) {
    const HostError lookup = files_.Kind(path).error;
    if (lookup == 0) return 1;
    exactMissing = lookup == ENOENT;
  }

  const Listings::Listing& listing = listings_->Of(files_, ListedDirectory(directory));
  if (listing.error != 0) {
    // No guard here: a failing drive is a run-time failure; a missing
    // directory is an empty count, and so is a directory searched for one
    // name that it does not hold under its exact letters but may not list
    // for another case.
    const bool searched = exactMissing && MayNotList(listing.error);
    if (NoSuchDirectory(listing.error) || searched) return 0;
    throw RuntimeFailure(FailureNumberForErrno(listing.error));
  }
  // Names that differ only in case are one name to DOS.
  const std::vector<std::string>& spellings = listing.spellings;
  if (oneName) return std::binary_search(spellings.begin(), spellings.end(), DosSpelling(pattern)) ? 1 : 0;
  const auto matches = std::count_if(spellings.begin(), spellings.end(), [&pattern](const std::string& spelling) {
    return MatchesDosPattern(pattern, spelling);
  });
  return ToInt16(matches);  // the count is 16 bits wide: more is failure 6
}

DirectoryAnswer FileServices::CurrentDirectory(int16_t drive) {
  DirectoryAnswer answer;
  // Only the low byte is the drive, and it is set whatever the outcome.
  answer.drive = static_cast<int16_t>((drive & 0xFF00) | kHostDrive);
  if (drive != kCurrentDrive && (drive & 0xFF) != kHostDrive) {
    answer.ECode = ecode::kInvalidDrive;
  } else {
    const std::string current = files_.CurrentDirectory();
    if (current.empty()) {
      answer.ECode = ecode::kPathNotFound;
    } else {
      const size_t start = current.find_first_not_of('/');
      if (start != std::string::npos) answer.directory = current.substr(start);
    }
  }
  return answer;
}

// Find-first: whether any entry matches the candidate's last component. A
// name without wildcards is looked up by its exact letters first, which
// needs no right to list the directory; the listing finds it in another
// case.
bool FileServices::FindFirst(const std::string& candidate, int attributes) {
  std::string directory;
  std::string pattern;
  SplitPath(candidate, directory, pattern);
  if (pattern.empty()) return false;
  if (IsOneName(pattern)) {
    const EntryKindAnswer named = files_.Kind(candidate);
    if (named.error == 0 && Selected(named.kind, pattern.front() == '.', attributes)) return true;
  }
  const Listings::Listing& listing = listings_->Of(files_, ListedDirectory(directory));
  if (listing.error != 0) return false;
  for (const DirEntry& entry : listing.entries) {
    if (!MatchesDosPattern(pattern, entry.name)) continue;
    if (Selected(KindLedTo(files_, directory, entry), entry.hidden, attributes)) return true;
  }
  return false;
}

SearchAnswer FileServices::PathSearch(std::string_view name, int attributes) {
  const SearchAnswer notFound{{}, ecode::kFileNotFound};
  if (name.empty() || HoldsNul(name)) return notFound;
  const std::string bare(name);
  if (FindFirst(bare, attributes)) return {{}, ecode::kSuccess};
  if (!environment_.path.has_value()) return notFound;

  // The host writes PATH with its own separator and its directories with
  // '/', where DOS had ';' and '\'. An empty entry is the host's name for
  // the current directory, searched above already: the search passes over
  // it and goes on.
  const std::string& value = *environment_.path;
  size_t start = 0;
  for (;;) {
    size_t end = value.find(environment_.pathSeparator, start);
    if (end == std::string::npos) end = value.size();
    const std::string entry = value.substr(start, end - start);
    if (!entry.empty() && FindFirst(JoinPath(entry, bare), attributes)) return {entry, ecode::kSuccess};
    if (end == value.size()) return notFound;
    start = end + 1;
  }
}

OpenAnswer FileServices::OpenForReading(std::string_view name) {
  if (name.empty() || HoldsNul(name)) return {0, ecode::kFileNotFound};
  const int free = handles_->Free();
  if (free == 0) return {0, ecode::kTooManyFiles};
  const std::string path(name);
  int opened = 0;
  HostError error = OpenReadAsDos(files_, path, opened);
  // The host says ENOENT for a missing directory too; DOS told "path not
  // found" from "file not found".
  if (error == ENOENT && !DirectoryExists(files_, path)) error = ENOTDIR;
  if (error != 0) return {0, ECodeForHostError(error)};
  handles_->open[free] = opened;
  return {free, ecode::kSuccess};
}

int FileServices::Close(int handle) {
  const auto found = handles_->open.find(handle);
  if (found == handles_->open.end()) return ecode::kInvalidHandle;
  const HostError error = files_.Close(found->second);
  handles_->open.erase(found);
  return ECodeForHostError(error);
}

BlockReadAnswer FileServices::FileBlockRead(int handle, uint32_t offset, std::span<char> buffer) {
  const auto found = handles_->open.find(handle);
  if (found == handles_->open.end()) return {0, ecode::kInvalidHandle};
  // The offset travelled in registers as 32 bits of position.
  if (offset != 0) {
    const HostError error = files_.Seek(found->second, offset);
    if (error != 0) return {0, ECodeForHostError(error)};
  }
  const size_t wanted = std::min(buffer.size(), kMostBytesPerRead);
  size_t got = 0;
  const HostError error = files_.Read(found->second, buffer.data(), wanted, got);
  if (error != 0) return {0, ECodeForHostError(error)};
  return {got, ecode::kSuccess};
}

void FileServices::CloseHandles() {
  for (const auto& [handle, opened] : handles_->open) files_.Close(opened);
  handles_->open.clear();
}

}  // namespace baudstat
