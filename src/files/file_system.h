#pragma once
// The host's files as the program sees them. Every operation answers with a
// host error number (errno value, 0 for success), so the in-memory file
// system, the host one and the fault-injecting wrapper speak the same codes.
// Relative paths are taken from the current directory.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/host_errors.h"

namespace baudstat {

// kLink: a symbolic link, or an entry the listing could not tell: what it
// leads to is for Kind of its path to say, and only a caller that needs to
// know asks, as a directory can hold a thousand links.
enum class EntryKind { kFile, kDirectory, kOther, kLink };

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kFile;
  bool hidden = false;  // a name starting with '.'
};

// A directory's entries, none when `error` kept them from being listed.
struct DirectoryListing {
  HostError error = 0;
  std::vector<DirEntry> entries;
};

// What a path names, when `error` is 0.
struct EntryKindAnswer {
  HostError error = 0;
  EntryKind kind = EntryKind::kOther;
};

// What a path names, looked at without opening it, its links followed.
struct PathFacts {
  EntryKind kind = EntryKind::kFile;  // never kLink
  // A character device or a FIFO: bytes written to it go on at once, so it
  // is written as it stands, never replaced.
  bool stream = false;
  // The device and inode, where the host has them: two paths with the same
  // ones name one file.
  bool identified = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// Reads of one open file at offsets of its own, safe from any thread and
// apart from the handle's position, for as long as it is held (also after
// the handle is closed). Its size is the file's when it was made.
class PositionalReader {
 public:
  virtual ~PositionalReader() = default;
  virtual uint64_t Size() const = 0;
  // Up to `wanted` bytes from `offset`; fewer only at the end of the file.
  virtual HostError ReadAt(uint64_t offset, char* buffer, size_t wanted, size_t& got) const = 0;
};

// The bytes of a whole file, looked at where the host holds them instead of
// being copied out, for as long as the view is held. A file that shrinks
// while it is viewed, or whose bytes the disk cannot give, leaves zeros in
// the view where they were missing, and the view damaged: what was read
// from it is then not the file, and the file is to be read anew.
class FileView {
 public:
  virtual ~FileView() = default;
  virtual std::string_view Bytes() const = 0;
  virtual bool Damaged() const = 0;
  // The bytes from `from` (where the last release ended, or 0) to `to` are
  // done with: the host may give back the memory that maps them, so that a
  // view's memory does not grow with the file (they read the same if they
  // are looked at again). Gives where this release ended, at most `to`.
  virtual size_t Release(size_t from, size_t /*to*/) const { return from; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current directory as an absolute host path ("/home/sysop/wc", "/").
  virtual std::string CurrentDirectory() = 0;
  // The entries of a directory ("." and ".." left out), in no set order;
  // a link's kind is kLink, unresolved.
  virtual DirectoryListing ListDirectory(const std::string& directory) = 0;
  // The kind of the entry a path names (following symbolic links; never
  // kLink).
  virtual EntryKindAnswer Kind(const std::string& path) = 0;

  // The facts of the entry a path names; by default only its kind, as a
  // file system without links or inodes has nothing more to tell.
  virtual HostError Facts(const std::string& path, PathFacts& facts) {
    facts = PathFacts{};
    const EntryKindAnswer answer = Kind(path);
    facts.kind = answer.kind;
    return answer.error;
  }
  // Whether the path itself is a symbolic link, and where it leads, as
  // written in it (relative to the link's directory unless it starts with
  // '/'). None where the file system has no links.
  virtual bool IsLink(const std::string& /*path*/) { return false; }
  virtual HostError ReadLink(const std::string& /*path*/, std::string& /*target*/) { return EINVAL; }

  // Opens an existing regular file for reading. Anything else (a directory,
  // a FIFO, a device) is refused rather than waited on.
  virtual HostError OpenRead(const std::string& path, int& handle) = 0;
  // Creates a file for writing, or empties an existing one.
  virtual HostError Create(const std::string& path, int& handle) = 0;
  // Opens a character device or a FIFO for writing, as a shell's `>` does
  // (waiting for a FIFO's reader); anything else is refused.
  virtual HostError OpenStream(const std::string& /*path*/, int& /*handle*/) { return EINVAL; }
  // Creates a new, empty file for writing in the directory of `target`,
  // under a name no other file has (`path` receives it), to take the place
  // of `target` once it is complete. It gets the permissions `target` has,
  // or those of a new file when there is none; a `target` that may not be
  // written is refused as opening it would be.
  virtual HostError CreateTemporary(const std::string& target, std::string& path, int& handle) = 0;
  virtual HostError Read(int handle, char* buffer, size_t wanted, size_t& got) = 0;
  virtual HostError Write(int handle, const char* data, size_t size) = 0;
  virtual HostError Seek(int handle, uint64_t offset) = 0;
  // Puts the file's bytes on the disk itself, so that a crash cannot leave
  // its name holding less than was written.
  virtual HostError Sync(int handle) = 0;
  virtual HostError Close(int handle) = 0;
  // A positional reader of a file open for reading.
  virtual HostError MakePositionalReader(int handle, std::shared_ptr<const PositionalReader>& reader) = 0;
  // A view of a file open for reading, from its start, when it holds at
  // least `minimumSize` bytes and the host can give one; none otherwise, and
  // the file is read instead. An error only says why there is none.
  virtual HostError MapRead(int /*handle*/, uint64_t /*minimumSize*/, std::shared_ptr<const FileView>& view) {
    view = nullptr;
    return 0;
  }
  // Makes room for `count` open files at once before threads start: where
  // the host grows its table of open files later, with threads running, it
  // waits on all of them. Nothing where there is no such table.
  virtual void ReserveOpenFiles(size_t /*count*/) {}
  // A hint that the regular file at `path` is to be read soon from its
  // start: the host may begin bringing its first bytes in from the disk
  // while other files are read. Nothing is opened for the program, nothing
  // reported, and anything but a regular file is left alone.
  virtual void WillRead(const std::string& /*path*/) {}
  // The same for a file open for reading.
  virtual void WillRead(int /*handle*/) {}
  // Gives `from` the name `to` in one step, replacing what was there: a
  // reader of `to` finds the old file or the new one, never a mix. A
  // symbolic link named `to` is itself replaced, not the file it names.
  virtual HostError Rename(const std::string& from, const std::string& to) = 0;
  virtual HostError RemoveFile(const std::string& path) = 0;
};

// DOS names are case-insensitive. The path of an existing entry named like
// the last component of `path` (an exact match wins, then the first
// case-insensitive match in name order); `path` itself when none exists.
std::string ResolveDosName(FileSystem& files, const std::string& path);

// Opens for reading the entry ResolveDosName names, trying `path` itself
// first: nearly always it exists under its own letters, and is then opened
// without being looked up beforehand.
HostError OpenReadAsDos(FileSystem& files, const std::string& path, int& handle);

// DOS wildcard matching, case-insensitive: '*' any run of characters, '?'
// any one character; "*.*" matches every name.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// Whether two names are the same to DOS: equal but for the case of ASCII
// letters.
bool SameDosName(std::string_view a, std::string_view b);
// The name as DOS compares it: its ASCII letters in upper case. Two names
// are the same to DOS when their spellings are equal.
std::string DosSpelling(std::string_view name);

// Splits a path into its directory ("" for a bare name, "/" for the root)
// and its last component.
void SplitPath(const std::string& path, std::string& directory, std::string& name);
// The inverse of SplitPath: the name inside the directory ("" gives the
// bare name).
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace baudstat
