#pragma once
// Files in memory for tests: a tree under "/" with a settable current
// directory. Names are case-sensitive, as on the host, so that the DOS
// lookup is put to the test. An entry of kind kOther stands in for a FIFO or
// a device: it is listed, but opening it is refused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace baudstat {

// Positional reads of a text held in memory. The memory file system gives
// each reader a copy of the file's contents, as the file may change or go
// while it is read.
class MemoryPositionalReader : public PositionalReader {
 public:
  explicit MemoryPositionalReader(std::string contents) : contents_(std::move(contents)) {}
  uint64_t Size() const override { return contents_.size(); }
  HostError ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const override;

 private:
  std::string contents_;
};

// A view of a text held in memory, as the host's views of mapped files
// are; a damaged one reads as zeros from its middle on, as a view of a file
// cut short does.
class MemoryFileView : public FileView {
 public:
  MemoryFileView(std::string contents, bool damaged);
  std::string_view Bytes() const override { return contents_; }
  bool Damaged() const override { return damaged_; }

 private:
  std::string contents_;
  bool damaged_;
};

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // Each of these makes the missing directories above the path.
  void AddFile(const std::string& path, const std::string& contents);
  void AddDirectory(const std::string& path);
  void AddOther(const std::string& path);
  void Remove(const std::string& path);
  // The directory must exist (it is made when it does not).
  void SetCurrentDirectory(const std::string& path);

  bool Exists(const std::string& path) const;
  // The bytes of a file; empty when there is none.
  std::string Contents(const std::string& path) const;
  int OpenCount() const { return static_cast<int>(open_.size()); }

  std::string CurrentDirectory() override { return current_; }
  DirectoryListing ListDirectory(const std::string& directory) override;
  EntryKindAnswer Kind(const std::string& path) override;
  HostError OpenRead(const std::string& path, int& handle) override;
  HostError Create(const std::string& path, int& handle) override;
  // Temporary files are named "." + the target's name + "." + a number.
  HostError CreateTemporary(const std::string& target, std::string& path, int& handle) override;
  HostError Read(int handle, char* buffer, size_t wanted, size_t& got) override;
  HostError Write(int handle, const char* data, size_t size) override;
  HostError Seek(int handle, uint64_t offset) override;
  HostError Sync(int handle) override;
  HostError Close(int handle) override;
  HostError MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) override;
  // Views only when they are given (the host's views are its own); each
  // is of a copy of the file's contents.
  HostError MapRead(int handle, uint64_t minimumSize, std::shared_ptr<const FileView>& view) override;
  enum class Views { kNone, kWhole, kDamaged };
  void GiveViews(Views views) { views_ = views; }
  // How many views were made.
  int ViewCount() const { return viewsMade_; }
  HostError Rename(const std::string& from, const std::string& to) override;
  HostError RemoveFile(const std::string& path) override;

  // How many times Sync was called for an open file.
  int SyncCount() const { return syncs_; }

  void WillRead(const std::string& path) override { reads_.push_back({Normalise(path), true}); }
  void WillRead(int handle) override {
    if (const auto found = open_.find(handle); found != open_.end()) reads_.push_back({found->second.path, true});
  }
  // The opens for reading that succeeded, and the hints, in the order they came.
  struct ReadAccess {
    std::string path;  // absolute
    bool hint = false;
    bool operator==(const ReadAccess&) const = default;
  };
  const std::vector<ReadAccess>& ReadAccesses() const { return reads_; }

 private:
  struct Node {
    EntryKind kind = EntryKind::kFile;
    std::string contents;
  };
  struct OpenNode {
    std::string path;
    uint64_t position = 0;
    bool writing = false;
  };

  // The absolute path without ".", ".." or repeated slashes.
  std::string Normalise(const std::string& path) const;
  // ENOENT or ENOTDIR when the directories above the path don't lead to it.
  HostError CheckParents(const std::string& absolute) const;
  HostError Find(const std::string& path, std::string& absolute) const;
  void MakeParents(const std::string& absolute);
  void AddNode(const std::string& path, EntryKind kind);
  HostError OpenAs(int handle, bool writing, OpenNode*& open);
  int Register(const std::string& absolute, bool writing);

  std::map<std::string, Node> nodes_;
  std::map<int, OpenNode> open_;
  std::string current_ = "/";
  int nextHandle_ = 3;
  int nextTemporary_ = 1;
  int syncs_ = 0;
  std::vector<ReadAccess> reads_;
  Views views_ = Views::kNone;
  int viewsMade_ = 0;
};

}  // namespace baudstat
