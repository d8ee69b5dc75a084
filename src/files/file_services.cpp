#include "files/file_services.h"

#include <cerrno>
#include <map>
#include <string_view>
#include <vector>

#include "core/runtime_failure.h"

// The host has no interrupt 24h and no device-error prompt to replace: a
// device that fails makes the call fail with an errno, which the table below
// turns into the number the guard would have recorded. So the guard of the
// DOS routines is the translation itself and has no state to install.

namespace baudstat {

namespace {

struct ECodeMapping {
  HostError hostError;
  int16_t eCode;
};

// A drive that is not ready answers with the device-error code of the guard
// (2) rather than as a failed call: that is the number a sysop knows from
// "drive not ready", and the callers need only "not 0".
constexpr ECodeMapping kECodeTable[] = {
    {ENOENT, ecode::kFileNotFound},        {ENOTDIR, ecode::kPathNotFound},
    {ENAMETOOLONG, ecode::kPathNotFound},  {ELOOP, ecode::kPathNotFound},
    {EMFILE, ecode::kTooManyFiles},        {ENFILE, ecode::kTooManyFiles},
    {EACCES, ecode::kAccessDenied},        {EPERM, ecode::kAccessDenied},
    {EROFS, ecode::kAccessDenied},         {ETXTBSY, ecode::kAccessDenied},
    {EISDIR, ecode::kAccessDenied},        {EINVAL, ecode::kAccessDenied},
    {EBADF, ecode::kInvalidHandle},        {ENOMEDIUM, ecode::kDriveNotReady},
    {ENXIO, ecode::kDriveNotReady},        {ENODEV, ecode::kDriveNotReady},
    {EMEDIUMTYPE, ecode::kUnknownMedia},
};

// Find-first attribute bits that widen the search beyond ordinary files.
constexpr int16_t kHiddenAttribute = 0x02;
constexpr int16_t kSystemAttribute = 0x04;
constexpr int16_t kDirectoryAttribute = 0x10;

// DOS gave handles 0 to 4 to its standard devices; ours start after them.
constexpr int16_t kFirstHandle = 5;

// The names the program hands over end in a NUL that the host must not see.
std::string WithoutNul(const std::string& text) {
  if (!text.empty() && text.back() == '\0') return text.substr(0, text.size() - 1);
  return text;
}

// The answer and its NUL from the first byte on, the rest of the storage as
// it was. A host path may be longer than the 67 bytes a DOS path had, and
// then the storage grows rather than the answer being cut.
void WriteInPlace(std::string& storage, std::string_view answer) {
  if (storage.size() < answer.size() + 1) storage.resize(answer.size() + 1, ' ');
  storage.replace(0, answer.size(), answer);
  storage[answer.size()] = '\0';
}

// Whether a listing failed only because the directory isn't there, which
// DOS's find-first answered with "no more files".
bool NoSuchDirectory(HostError error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
}

// Dot-files are the host's hidden files, and like DOS's hidden files they are
// found only when the search asks for hidden (or system) files. Devices,
// FIFOs and sockets are never found: no search attribute selects them.
bool Selected(const DirEntry& entry, int16_t attributes) {
  if (entry.kind == EntryKind::kOther) return false;
  if (entry.kind == EntryKind::kDirectory && (attributes & kDirectoryAttribute) == 0) return false;
  if (entry.hidden && (attributes & (kHiddenAttribute | kSystemAttribute)) == 0) return false;
  return true;
}

bool DirectoryExists(FileSystem& files, const std::string& path) {
  std::string directory;
  std::string name;
  SplitPath(path, directory, name);
  EntryKind kind = EntryKind::kFile;
  return directory.empty() || (files.Kind(directory, kind) == 0 && kind == EntryKind::kDirectory);
}

// Find-first: whether any entry matches the candidate's last component.
bool FindFirst(FileSystem& files, const std::string& candidate, int16_t attributes) {
  std::string directory;
  std::string pattern;
  SplitPath(candidate, directory, pattern);
  if (pattern.empty()) return false;
  std::vector<DirEntry> entries;
  if (files.ListDirectory(directory.empty() ? "." : directory, entries) != 0) return false;
  for (const DirEntry& entry : entries) {
    if (MatchesDosPattern(pattern, entry.name) && Selected(entry, attributes)) return true;
  }
  return false;
}

}  // namespace

int16_t ECodeForHostError(HostError error) {
  if (error == 0) return ecode::kSuccess;
  for (const auto& mapping : kECodeTable) {
    if (mapping.hostError == error) return mapping.eCode;
  }
  return ecode::kGeneralFailure;
}

struct FileServices::Handles {
  std::map<int16_t, int> open;  // our handle -> the file system's

  // The lowest free handle, or 0 when every one is taken.
  int16_t Free() const {
    int16_t candidate = kFirstHandle;
    for (const auto& [taken, unused] : open) {
      if (taken != candidate) break;
      if (candidate == INT16_MAX) return 0;
      ++candidate;
    }
    return candidate;
  }
};

FileServices::FileServices(FileSystem& files, const Environment& environment)
    : files_(files), environment_(environment), handles_(std::make_unique<Handles>()) {}

FileServices::~FileServices() { CloseHandles(); }

void FileServices::FileCount(const std::string& specification, int16_t& count) {
  std::string directory;
  std::string pattern;
  const std::string path = WithoutNul(specification);
  SplitPath(path, directory, pattern);
  // A name without wildcards names one entry, as it did on DOS; found under
  // its exact letters it needs no listing of the whole directory.
  const bool oneName = pattern.find_first_of("*?") == std::string::npos;
  EntryKind kind = EntryKind::kFile;
  if (oneName && !pattern.empty() && files_.Kind(path, kind) == 0) {
    count = 1;
    return;
  }
  int64_t matches = 0;
  if (!pattern.empty()) {
    std::vector<DirEntry> entries;
    const HostError error = files_.ListDirectory(directory.empty() ? "." : directory, entries);
    // No guard here: a failing drive is a run-time failure, a missing
    // directory only an empty count.
    if (error != 0 && !NoSuchDirectory(error)) throw RuntimeFailure(FailureNumberForErrno(error));
    for (const DirEntry& entry : entries) {
      if (MatchesDosPattern(pattern, entry.name)) ++matches;
    }
  }
  // Names that differ only in case are one name to DOS.
  if (oneName && matches > 1) matches = 1;
  count = ToInt16(matches);
}

void FileServices::DirectoryOp(int16_t& operation, int16_t& drive, std::string& path, int16_t& ECode) {
  int16_t result = ecode::kSuccess;
  if (operation != 1) {
    result = ecode::kInvalidFunction;
  } else if (drive != 0 && (drive & 0xFF) != kHostDrive) {
    result = ecode::kInvalidDrive;
  } else if (!path.empty()) {
    const std::string current = files_.CurrentDirectory();
    if (current.empty()) {
      result = ecode::kPathNotFound;
    } else {
      const size_t start = current.find_first_not_of('/');
      WriteInPlace(path, start == std::string::npos ? std::string_view() : std::string_view(current).substr(start));
    }
  }
  ECode = result;
  // Only the low byte is the drive, and it is set whatever the outcome.
  drive = static_cast<int16_t>((drive & 0xFF00) | kHostDrive);
}

void FileServices::PathSearch(const std::string& name, int16_t& attributes, std::string& directory,
                              int16_t& ECode) {
  const std::string bare = WithoutNul(name);
  ECode = ecode::kFileNotFound;
  if (bare.empty()) return;
  if (FindFirst(files_, bare, attributes)) {
    WriteInPlace(directory, std::string_view());
    ECode = ecode::kSuccess;
    return;
  }
  if (!environment_.path.has_value()) return;

  // The host writes PATH with its own separator and its directories with
  // '/', where DOS had ';' and '\'. An empty entry ends the search, as it
  // did under DOS: what follows it is never looked at.
  const std::string& value = *environment_.path;
  size_t start = 0;
  for (;;) {
    size_t end = value.find(environment_.pathSeparator, start);
    if (end == std::string::npos) end = value.size();
    const std::string entry = value.substr(start, end - start);
    if (entry.empty()) return;
    const std::string candidate = entry.back() == '/' ? entry + bare : entry + '/' + bare;
    if (FindFirst(files_, candidate, attributes)) {
      WriteInPlace(directory, entry);
      ECode = ecode::kSuccess;
      return;
    }
    if (end == value.size()) return;
    start = end + 1;
  }
}

void FileServices::FileHandleOp(int16_t& operation, const std::string& name, int16_t& accessMode,
                                int16_t& attributes, int16_t& handle, int16_t& ECode) {
  static_cast<void>(attributes);  // neither opening nor closing uses them
  if (name.empty()) {
    const auto found = handles_->open.find(handle);
    if (found == handles_->open.end()) {
      ECode = ecode::kInvalidHandle;
      return;
    }
    const HostError error = files_.Close(found->second);
    handles_->open.erase(found);
    ECode = ECodeForHostError(error);
    return;
  }
  if (operation != 0) {
    ECode = ecode::kInvalidFunction;
    return;
  }
  // The low three bits are the access; sharing and inheritance mean nothing
  // to a process that opens its files alone. Only reading is offered.
  if ((accessMode & 0x07) != 0) {
    ECode = ecode::kInvalidAccessCode;
    return;
  }
  const int16_t free = handles_->Free();
  if (free == 0) {
    ECode = ecode::kTooManyFiles;
    return;
  }
  const std::string path = WithoutNul(name);
  int opened = 0;
  HostError error = files_.OpenRead(ResolveDosName(files_, path), opened);
  // The host says ENOENT for a missing directory too; DOS told "path not
  // found" from "file not found".
  if (error == ENOENT && !DirectoryExists(files_, path)) error = ENOTDIR;
  if (error == 0) {
    handles_->open[free] = opened;
    handle = free;
  }
  ECode = ECodeForHostError(error);
}

void FileServices::FileBlockRead(int16_t& handle, int16_t& operation, int32_t& offset, std::string& buffer,
                                 int16_t& count, int16_t& ECode) {
  if (operation != 0) {
    ECode = ecode::kInvalidFunction;
    return;
  }
  const auto found = handles_->open.find(handle);
  if (found == handles_->open.end()) {
    ECode = ecode::kInvalidHandle;
    return;
  }
  // The offset and the count travelled in registers, unsigned: 32 bits of
  // position and 16 of length.
  if (offset != 0) {
    const HostError error = files_.Seek(found->second, static_cast<uint32_t>(offset));
    if (error != 0) {
      ECode = ECodeForHostError(error);
      return;
    }
  }
  const size_t wanted = static_cast<uint16_t>(count);
  // DOS wrote through a bare address and trusted the caller's storage to be
  // long enough; here a short buffer grows instead of being overrun.
  if (buffer.size() < wanted) buffer.resize(wanted, ' ');
  size_t got = 0;
  const HostError error = files_.Read(found->second, buffer.data(), wanted, got);
  if (error != 0) {
    ECode = ECodeForHostError(error);
    return;
  }
  count = static_cast<int16_t>(static_cast<uint16_t>(got));
  ECode = ecode::kSuccess;
}

void FileServices::CloseHandles() {
  for (const auto& [handle, opened] : handles_->open) files_.Close(opened);
  handles_->open.clear();
}

}  // namespace baudstat
