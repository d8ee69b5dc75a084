#pragma once
// Where the bytes of a file the program writes go, found before it is
// written: a path may name a link, a device, a FIFO, a directory or nothing
// yet, and two spellings may name one file.
#include <string>

#include "files/file_system.h"

namespace baudstat {

enum class OutputKind {
  kNewFile,    // nothing there yet: a file is made
  kFile,       // a regular file, replaced whole
  kStream,     // a character device or a FIFO, written as it stands
  kDirectory,  // never written
  kOther,      // a block device or a socket: never written
};

struct OutputPlace {
  // The path written: for a file, the one its links lead to, so that the
  // file takes the new bytes and the links stay; for a stream, the path as
  // given, which opening follows.
  std::string path;
  OutputKind kind = OutputKind::kNewFile;
  // Where the place lies, the same for every spelling of it: the file's
  // device and inode when it exists, else its directory's and its name;
  // an absolute path where the host has no inodes.
  std::string key;
};

// The place `path` names. An error: the host's reason it cannot be told
// (a missing directory, say), or ELOOP for links that lead round.
HostError FindOutputPlace(FileSystem& files, const std::string& path, OutputPlace& place);

// Whether a file can be made beside the place and take its name: one is
// made and removed again. The host's reason when it cannot.
HostError ProbeReplacement(FileSystem& files, const OutputPlace& place);

// The key of an existing entry or of a directory, as FindOutputPlace makes
// them; empty when the path names nothing.
std::string EntryKey(FileSystem& files, const std::string& path);

}  // namespace baudstat
