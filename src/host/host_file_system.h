#pragma once
// The host's own files, through POSIX calls. Opening never waits: a FIFO, a
// device or a socket is refused rather than read from or written to. A
// temporary file is watched by the signal handlers (when given) from its
// creation until it is renamed or removed, so that a signal ending the
// program never leaves it behind.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "host/cold_cache_watch.h"

namespace baudstat {

class TerminalSignals;

class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(TerminalSignals* signals = nullptr) : signals_(signals) {}
  ~HostFileSystem() override;
  HostFileSystem(const HostFileSystem&) = delete;
  HostFileSystem& operator=(const HostFileSystem&) = delete;

  // Empty when the host cannot tell (the directory was removed under us).
  std::string CurrentDirectory() override;
  DirectoryListing ListDirectory(const std::string& directory) override;
  EntryKindAnswer Kind(const std::string& path) override;
  HostError Facts(const std::string& path, PathFacts& facts) override;
  bool IsLink(const std::string& path) override;
  HostError ReadLink(const std::string& path, std::string& target) override;
  HostError OpenRead(const std::string& path, int& handle) override;
  HostError Create(const std::string& path, int& handle) override;
  HostError OpenStream(const std::string& path, int& handle) override;
  // Named "." + the target's name + "." + six characters, in its directory.
  HostError CreateTemporary(const std::string& target, std::string& path, int& handle) override;
  HostError Read(int handle, char* buffer, size_t wanted, size_t& got) override;
  HostError Write(int handle, const char* data, size_t size) override;
  HostError Seek(int handle, uint64_t offset) override;
  HostError Sync(int handle) override;
  HostError Close(int handle) override;
  HostError MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) override;
  // A mapping of the file, guarded against its shrinking meanwhile.
  HostError MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) override;
  void ReserveOpenFiles(size_t count) override;
  void WillRead(const std::string& path) override;
  void WillRead(int handle) override;
  HostError Rename(const std::string& from, const std::string& to) override;
  HostError RemoveFile(const std::string& path) override;

  int OpenCount() const { return static_cast<int>(descriptors_.size()); }

 private:
  HostError OpenRegular(const std::string& path, int flags, int& handle);
  int Descriptor(int handle) const;
  int Register(int fd);
  TerminalSignals* signals_;
  // Handles are our own numbers, so a stray one can never reach a
  // descriptor the program did not open (standard input, say).
  std::map<int, int> descriptors_;
  int nextHandle_ = 1;
  int unread_ = 0;  // the handle last opened for reading, while it is not yet read
  // Shared with the positional readers, whose reads may see cold bytes too.
  std::shared_ptr<ColdCacheWatch> cold_ = std::make_shared<ColdCacheWatch>();
};

}  // namespace baudstat
