#pragma once
// The DOS file and directory services: counting and finding files, the
// current directory, opening, reading and closing a file by handle, one call
// for each. All but FileCount give their outcome as an ECode instead of
// raising a failure:
// 0 success, 256 + n for DOS error n (258 file not found, 259 path not found,
// 260 too many open files, 261 access denied, 262 invalid handle), 1 to 15 a
// device error. A name never holds a NUL: one that does names no file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "files/environment.h"
#include "files/file_system.h"

namespace baudstat {

namespace ecode {
inline constexpr int kSuccess = 0;
inline constexpr int kFileNotFound = 258;
inline constexpr int kPathNotFound = 259;
inline constexpr int kTooManyFiles = 260;
inline constexpr int kAccessDenied = 261;
inline constexpr int kInvalidHandle = 262;
inline constexpr int kInvalidDrive = 271;       // a drive other than the one the host has
inline constexpr int kGeneralFailure = 287;     // a host error DOS had no name for
// Device errors: the codes the device-error guard would have recorded.
inline constexpr int kDriveNotReady = 2;
inline constexpr int kUnknownMedia = 7;
}  // namespace ecode

// The drive the host's one file tree answers as: C, where a board lived.
inline constexpr int16_t kHostDrive = 3;

// The drive number that asks for the current drive.
inline constexpr int16_t kCurrentDrive = 0;

// CurrentDirectory's answer. `directory` is the current directory without its
// leading '/' (empty for the root) when ECode is 0. `drive` is the drive
// asked for with its low byte made the host's drive, whatever the outcome.
struct DirectoryAnswer {
  std::string directory;
  int16_t drive = kHostDrive;
  int ECode = ecode::kSuccess;
};

// PathSearch's answer: where the name was found when ECode is 0; empty for
// the current directory, otherwise the PATH entry as written.
struct SearchAnswer {
  std::string directory;
  int ECode = ecode::kFileNotFound;
};

// An open's answer: the handle, 0 unless ECode is 0.
struct OpenAnswer {
  int handle = 0;
  int ECode = ecode::kSuccess;
};

// FileBlockRead's answer: the number of bytes read.
struct BlockReadAnswer {
  size_t count = 0;
  int ECode = ecode::kSuccess;
};

class FileServices {
 public:
  FileServices(FileSystem& files, const Environment& environment);
  ~FileServices();
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;

  // Number of directory entries (files, hidden files, directories) that match
  // the file pattern, which may name a directory and hold * and ?. A name
  // without wildcards counts at most 1: its exact letters are looked up
  // first, then the directory's listing is searched for another case. A
  // directory that may be entered but not listed therefore counts such a
  // name by its exact letters alone; a pattern with wildcards needs the
  // listing. A device error while searching is a RuntimeFailure.
  int FileCount(std::string_view specification);
  // The current directory of drive 0 (the current drive) or the host's
  // drive; the drive travels as a 16-bit register whose high byte is kept.
  DirectoryAnswer CurrentDirectory(int16_t drive = kCurrentDrive);
  // The directory of `name` in the current directory or along PATH, among
  // the entries that the find-first `attributes` select.
  SearchAnswer PathSearch(std::string_view name, int attributes);
  // Opens `name` for reading, the one access the program asks for.
  OpenAnswer OpenForReading(std::string_view name);
  // Closes `handle`; the handle is free afterwards even when closing failed.
  int Close(int handle);
  // Reads up to the buffer's size (at most 65535 bytes) into the start of
  // `buffer`, from `offset` when it is not 0, on from where the last read
  // ended otherwise. The rest of the buffer is left as it was.
  BlockReadAnswer FileBlockRead(int handle, uint32_t offset, std::span<char> buffer);

  // Closes every handle still open; the program's end does it.
  void CloseHandles();

 private:
  struct Handles;
  struct Listings;
  bool FindFirst(const std::string& candidate, int attributes);
  FileSystem& files_;
  const Environment& environment_;
  std::unique_ptr<Handles> handles_;
  std::unique_ptr<Listings> listings_;
};

}  // namespace baudstat
