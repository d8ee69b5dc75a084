#pragma once
// The DOS file and directory services: counting and finding files, the
// current directory, opening, reading and closing a file by handle. All but
// FileCount report their outcome in ECode instead of raising a failure:
// 0 success, 256 + n for DOS error n (258 file not found, 259 path not found,
// 260 too many open files, 261 access denied, 262 invalid handle), 1 to 15 a
// device error. Arguments are taken by reference in the DOS order; names end
// in a NUL and text answers are written in place, NUL-ended.
#include <cstdint>
#include <memory>
#include <string>

#include "files/environment.h"
#include "files/file_system.h"

namespace baudstat {

namespace ecode {
inline constexpr int16_t kSuccess = 0;
inline constexpr int16_t kFileNotFound = 258;
inline constexpr int16_t kPathNotFound = 259;
inline constexpr int16_t kTooManyFiles = 260;
inline constexpr int16_t kAccessDenied = 261;
inline constexpr int16_t kInvalidHandle = 262;
inline constexpr int16_t kInvalidFunction = 257;    // an operation the services don't offer
inline constexpr int16_t kInvalidAccessCode = 268;  // an open for anything but reading
inline constexpr int16_t kInvalidDrive = 271;       // a drive other than the one the host has
inline constexpr int16_t kGeneralFailure = 287;     // a host error DOS had no name for
// Device errors: the codes the device-error guard would have recorded.
inline constexpr int16_t kDriveNotReady = 2;
inline constexpr int16_t kUnknownMedia = 7;
}  // namespace ecode

// The drive the host's one file tree answers as: C, where a board lived.
inline constexpr int16_t kHostDrive = 3;

// The ECode a host error gives.
int16_t ECodeForHostError(HostError error);

class FileServices {
 public:
  FileServices(FileSystem& files, const Environment& environment);
  ~FileServices();
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;

  // Number of directory entries (files, hidden files, directories) that match
  // the file pattern, which may name a directory and hold * and ?.
  // A device error while searching is a RuntimeFailure.
  void FileCount(const std::string& specification, int16_t& count);
  // Operation 1: the current directory without its leading '/' (empty for the
  // root), NUL-ended, into `path`; `drive` becomes 3 (the host has one drive).
  void DirectoryOp(int16_t& operation, int16_t& drive, std::string& path, int16_t& ECode);
  // The directory of `name` in the current directory (empty answer) or along
  // PATH (the entry as written); ECode 0 when found, 258 when not.
  void PathSearch(const std::string& name, int16_t& attributes, std::string& directory, int16_t& ECode);
  // Operation 0 with a name: open for reading; with an empty name: close `handle`.
  void FileHandleOp(int16_t& operation, const std::string& name, int16_t& accessMode,
                    int16_t& attributes, int16_t& handle, int16_t& ECode);
  // Operation 0: read `count` bytes (from `offset` when it is not 0) into the
  // start of `buffer`; count becomes the number read.
  void FileBlockRead(int16_t& handle, int16_t& operation, int32_t& offset, std::string& buffer,
                     int16_t& count, int16_t& ECode);

  // Closes every handle still open; the program's end does it.
  void CloseHandles();

 private:
  struct Handles;
  FileSystem& files_;
  const Environment& environment_;
  std::unique_ptr<Handles> handles_;
};

}  // namespace baudstat
