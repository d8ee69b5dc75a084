#pragma once
// A file system that fails on purpose, so that tests reach every failure
// path without root tricks. It passes each call on to the file system it
// wraps unless a fault in its table applies. A fault names the operation,
// a DOS pattern for the last component of the path (case-insensitive; "*"
// for any), the host error to give, and for reads and writes the number of
// bytes that still succeed (over all matching files together) before the
// error comes. A write that crosses that limit hands its first bytes on, as
// a full disk takes what fits. A temporary file answers to the name of the
// file it is to replace: a fault for "BAUDSTAT.*" meets the report's writes,
// sync, close, rename and removal.
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace baudstat {

enum class FaultyOperation {
  kList, kKind, kOpenRead, kCreate, kCreateTemporary, kRead, kWrite, kSeek, kClose, kSync, kRename, kRemove
};

struct Fault {
  FaultyOperation operation = FaultyOperation::kOpenRead;
  std::string pattern = "*";
  HostError error = 0;
  uint64_t bytesFirst = 0;  // reads and writes only
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  void Add(Fault fault) { faults_.push_back(Entry{std::move(fault), 0}); }
  // The common faults by name.
  void RefuseOpen(const std::string& pattern, HostError error);
  // Both ways of making a file: in place, and a new one beside it.
  void RefuseCreate(const std::string& pattern, HostError error);
  // A directory that takes no new file, while its files can be rewritten.
  void RefuseNewFiles(const std::string& pattern, HostError error);
  void DiskFullAfter(uint64_t bytes, HostError error = ENOSPC);
  void ReadErrorAfter(const std::string& pattern, uint64_t bytes, HostError error = EIO);
  void FailClose(const std::string& pattern, HostError error);
  void FailSync(const std::string& pattern, HostError error);
  void FailRename(const std::string& pattern, HostError error);
  void FailRemove(const std::string& pattern, HostError error);
  void FailListing(HostError error);
  // A drive that fails: listing it and looking up any name on it.
  void FailDrive(HostError error);
  void Clear() { faults_.clear(); }

  // How many calls a fault has failed, over all faults.
  int FaultsGiven() const { return faultsGiven_; }

  std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
  DirectoryListing ListDirectory(const std::string& directory) override;
  EntryKindAnswer Kind(const std::string& path) override;
  HostError OpenRead(const std::string& path, int& handle) override;
  HostError Create(const std::string& path, int& handle) override;
  HostError CreateTemporary(const std::string& target, std::string& path, int& handle) override;
  HostError Read(int handle, char* buffer, size_t wanted, size_t& got) override;
  HostError Write(int handle, const char* data, size_t size) override;
  HostError Seek(int handle, uint64_t offset) override;
  HostError Sync(int handle) override;
  HostError Close(int handle) override;
  HostError MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) override;
  // A file with a read fault has no view: its reads meet the fault.
  HostError MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) override;
  HostError Rename(const std::string& from, const std::string& to) override;
  HostError RemoveFile(const std::string& path) override;
  // A hint is no operation that can fail: it goes on to the inner files.
  void WillRead(const std::string& path) override { inner_.WillRead(path); }
  void WillRead(int handle) override { inner_.WillRead(handle); }

 private:
  struct Entry {
    Fault fault;
    uint64_t bytesDone = 0;
  };
  // The first fault for the operation whose pattern matches the name.
  Entry* Match(FaultyOperation operation, const std::string& path);
  HostError Give(HostError error);
  std::string NameOf(int handle) const;
  // The name faults see for a path: a temporary file's target, or the path.
  std::string FaultNameOf(const std::string& path) const;

  FileSystem& inner_;
  std::vector<Entry> faults_;
  std::map<int, std::string> names_;  // open handles and the paths they came from
  std::map<std::string, std::string> targets_;  // temporary files and the files they replace
  int faultsGiven_ = 0;
};

}  // namespace baudstat
