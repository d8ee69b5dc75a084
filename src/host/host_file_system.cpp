#include "host/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/cold_cache_watch.h"
#include "host/mapped_file_view.h"
#include "host/terminal_signals.h"

namespace baudstat {

namespace {

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

EntryKind KindOfDirent(const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::kLink;
    default:
      return EntryKind::kOther;
  }
}

// The permissions for a file that replaces `target`: those of the regular
// file there, or what a new file gets under the umask. Empty when `target`
// is a file this user may not write, which is refused as opening it is.
std::optional<mode_t> ReplacementMode(const std::string& target, HostError& refusal) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      refusal = errno;
      return std::nullopt;
    }
    return status.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A renamed file's new name lasts a crash only once its directory is on
// the disk too; a directory that cannot be synced is no failure of the file.
void SyncDirectoryOf(const std::string& path) {
  std::string directory;
  std::string name;
  SplitPath(path, directory, name);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Holds the ending signals when there are handlers to hold them from.
class SignalHold {
 public:
  explicit SignalHold(const TerminalSignals* signals) {
    if (signals != nullptr) hold_.emplace();
  }

 private:
  std::optional<TerminalSignals::Hold> hold_;
};

// Reads until `wanted` bytes are in or the file ends, going on after an
// interrupted call; `readSome(at, count, done)` is one read of up to `count`
// bytes into `at`, with `done` bytes in already.
template <typename ReadSome>
HostError ReadFully(char* buffer, size_t wanted, size_t& got, ReadSome readSome) {
  got = 0;
  while (got < wanted) {
    const ssize_t n = readSome(buffer + got, wanted - got, got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return 0;
}
}  // namespace

HostFileSystem::~HostFileSystem() {
  for (const auto& [handle, fd] : descriptors_) ::close(fd);
}

std::string HostFileSystem::CurrentDirectory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

DirectoryListing HostFileSystem::ListDirectory(const std::string& directory) {
  DirectoryListing listing;
  DIR* stream = ::opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) return {errno, {}};
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      listing.error = errno;
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.entries.push_back(DirEntry{name, KindOfDirent(*entry), name[0] == '.'});
  }
  ::closedir(stream);
  if (listing.error != 0) listing.entries.clear();
  return listing;
}

EntryKindAnswer HostFileSystem::Kind(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {errno, EntryKind::kOther};
  return {0, KindOfMode(status.st_mode)};
}

HostError HostFileSystem::Facts(const std::string& path, PathFacts& facts) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno;
  facts.kind = KindOfMode(status.st_mode);
  facts.stream = S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
  facts.identified = true;
  facts.device = static_cast<uint64_t>(status.st_dev);
  facts.inode = static_cast<uint64_t>(status.st_ino);
  return 0;
}

bool HostFileSystem::IsLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

HostError HostFileSystem::ReadLink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return errno;
    if (static_cast<size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(length));
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Opened as a shell's `>` opens it: a FIFO waits for its reader.
HostError HostFileSystem::OpenStream(const std::string& path, int& handle) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat status {};
  HostError error = 0;
  if (::fstat(fd, &status) != 0) {
    error = errno;
  } else if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  handle = Register(fd);
  return 0;
}

HostError HostFileSystem::OpenRegular(const std::string& path, int flags, int& handle) {
  // O_NONBLOCK makes the open itself return at once for a FIFO without a
  // writer (or reader); the descriptor is dropped again unless it is a
  // regular file, where the flag means nothing to reads. It is cleared for
  // writing, and left for reading, which saves two calls on each log.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const HostError error = errno;
    // A FIFO without a reader refuses a writer with ENXIO; it is no drive.
    struct stat status {};
    if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return EINVAL;
    return error;
  }
  struct stat status {};
  HostError error = 0;
  if (::fstat(fd, &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    error = EINVAL;
  } else if ((flags & O_ACCMODE) != O_RDONLY) {
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) < 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  handle = Register(fd);
  return 0;
}

int HostFileSystem::Register(int fd) {
  const int handle = nextHandle_++;
  descriptors_[handle] = fd;
  return handle;
}

HostError HostFileSystem::OpenRead(const std::string& path, int& handle) {
  const HostError error = OpenRegular(path, O_RDONLY, handle);
  if (error == 0) unread_ = handle;
  return error;
}

HostError HostFileSystem::Create(const std::string& path, int& handle) {
  return OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

HostError HostFileSystem::CreateTemporary(const std::string& target, std::string& path, int& handle) {
  HostError refusal = 0;
  const std::optional<mode_t> mode = ReplacementMode(target, refusal);
  if (!mode) return refusal;
  std::string directory;
  std::string name;
  SplitPath(target, directory, name);
  const std::string pattern = JoinPath(directory, "." + name + ".XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // Created and watched with no signal in between, so none can leave it.
  const SignalHold hold(signals_);
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  path = buffer.data();
  HostError error = 0;
  if (signals_ != nullptr && !signals_->WatchFile(path)) error = EMFILE;
  if (error == 0 && ::fchmod(fd, *mode) != 0) error = errno;
  if (error != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    if (signals_ != nullptr) signals_->ForgetFile(path);
    return error;
  }
  handle = Register(fd);
  return 0;
}

int HostFileSystem::Descriptor(int handle) const {
  const auto found = descriptors_.find(handle);
  return found == descriptors_.end() ? -1 : found->second;
}

HostError HostFileSystem::Read(int handle, char* buffer, size_t wanted, size_t& got) {
  got = 0;
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  // A file's first read looks whether it comes from the disk.
  const bool first = handle == unread_;
  if (first) unread_ = 0;
  return ReadFully(buffer, wanted, got, [this, fd, first](char* at, size_t count, size_t done) {
    return first && done == 0 ? cold_->ReadSeeingCold(fd, at, count, -1) : ::read(fd, at, count);
  });
}

HostError HostFileSystem::Write(int handle, const char* data, size_t size) {
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // no progress, and no reason given
    written += static_cast<size_t>(n);
  }
  return 0;
}

HostError HostFileSystem::Seek(int handle, uint64_t offset) {
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return EINVAL;
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  return 0;
}

HostError HostFileSystem::Sync(int handle) {
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  int result = 0;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  // A file system that has no sync (EINVAL) keeps the bytes as well as it can.
  if (result != 0 && errno != EINVAL) return errno;
  return 0;
}

HostError HostFileSystem::Rename(const std::string& from, const std::string& to) {
  {
    // Renamed and forgotten with no signal in between: a signal after the
    // rename must not remove the finished file.
    const SignalHold hold(signals_);
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    if (signals_ != nullptr) signals_->ForgetFile(from);
  }
  SyncDirectoryOf(to);
  return 0;
}

HostError HostFileSystem::RemoveFile(const std::string& path) {
  const SignalHold hold(signals_);
  const HostError error = ::unlink(path.c_str()) == 0 ? 0 : errno;
  // Whatever the answer, the handler could do no better with it.
  if (signals_ != nullptr) signals_->ForgetFile(path);
  return error;
}

HostError HostFileSystem::Close(int handle) {
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  descriptors_.erase(handle);
  if (handle == unread_) unread_ = 0;
  // Linux releases the descriptor even when close is interrupted, so EINTR
  // is no failure and must not lead to a second close.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

}  // namespace baudstat

namespace baudstat {

namespace {
// Holds a descriptor of its own, so that closing the handle, or the number
// being reused, never touches its reads.
class HostPositionalReader : public PositionalReader {
 public:
  HostPositionalReader(int fd, uint64_t size, std::shared_ptr<ColdCacheWatch> cold)
      : fd_(fd), size_(size), cold_(std::move(cold)) {}
  ~HostPositionalReader() override { ::close(fd_); }
  HostPositionalReader(const HostPositionalReader&) = delete;
  HostPositionalReader& operator=(const HostPositionalReader&) = delete;

  uint64_t Size() const override { return size_; }
  HostError ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const override {
    // The file's first read, on whichever thread, looks whether it comes
    // from the disk.
    // Looked at before it is written, so that the workers' reads share the
    // flag's cache line instead of taking it from each other.
    const bool first = !read_.load(std::memory_order_relaxed) && !read_.exchange(true, std::memory_order_relaxed);
    return ReadFully(buffer, wanted, got, [this, offset, first](char* at, size_t count, size_t done) {
      const auto from = static_cast<off_t>(offset + done);
      return first && done == 0 ? cold_->ReadSeeingCold(fd_, at, count, from) : ::pread(fd_, at, count, from);
    });
  }

 private:
  int fd_;
  uint64_t size_;
  std::shared_ptr<ColdCacheWatch> cold_;
  mutable std::atomic<bool> read_{false};
};
}  // namespace

void HostFileSystem::WillRead(const std::string& path) {
  if (!cold_->TakeHint()) return;
  // Opened for a moment as a log is, so that a FIFO or a device is never
  // waited on or hinted.
  int handle = 0;
  if (OpenRegular(path, O_RDONLY, handle) != 0) return;
  cold_->Hint(Descriptor(handle));
  Close(handle);
}

void HostFileSystem::WillRead(int handle) {
  const int fd = Descriptor(handle);
  if (fd >= 0 && cold_->TakeHint()) cold_->Hint(fd);
}

// Linux grows a process's descriptor table by copying it, and, once threads
// share it, waits for every CPU to pass a quiescent point first: milliseconds
// on a busy machine. A descriptor placed at the far end now, before any
// thread starts, grows it once and for all; the table never shrinks.
void HostFileSystem::ReserveOpenFiles(size_t count) {
  const int probe = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (probe < 0) return;
  // Beyond the limit of open files the call fails, and nothing is reserved.
  const int far = ::fcntl(probe, F_DUPFD_CLOEXEC, static_cast<int>(std::min<size_t>(count, INT_MAX)));
  if (far >= 0) ::close(far);
  ::close(probe);
}

HostError HostFileSystem::MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) {
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  struct stat facts {};
  if (::fstat(fd, &facts) != 0) return errno;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return errno;
  reader = std::make_shared<HostPositionalReader>(own, static_cast<uint64_t>(facts.st_size), cold_);
  return 0;
}

HostError HostFileSystem::MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) {
  view = nullptr;
  const int fd = Descriptor(handle);
  if (fd < 0) return EBADF;
  struct stat facts {};
  if (::fstat(fd, &facts) != 0) return errno;
  const auto size = static_cast<uint64_t>(facts.st_size);
  if (size == 0 || size < minimumSize) return 0;
  int error = 0;
  view = MapFileView(fd, size, ViewWhen::kInLargePages, error);
  return error;
}

}  // namespace baudstat
