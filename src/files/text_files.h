#pragma once
// The sequential text files of the program (the activity logs it reads and
// the report it writes), by file number. Every failure is a RuntimeFailure
// with its failure number. CloseAll is what the failure handler and the exit
// routine use to close "all open files".
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace baudstat {

class TextFiles {
 public:
  explicit TextFiles(FileSystem& files);
  ~TextFiles();
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  // Opens an existing file for reading; the name is found as DOS would
  // (case-insensitively). Returns the file number.
  int OpenInput(const std::string& name);
  // Reads up to `size` bytes; 0 at the end of the file.
  size_t ReadBlock(int fileNumber, char* buffer, size_t size);

  // A reader of an input file at offsets of its own, for reading it on
  // several threads; none when the host cannot give one, and the file is
  // then read in sequence.
  std::shared_ptr<const PositionalReader> PositionalReaderFor(int fileNumber);

  // Creates the file anew (a file of that name, in any case, is replaced).
  int CreateOutput(const std::string& name);
  // Buffered; bytes reach the file at the latest when it is closed.
  void Write(int fileNumber, std::string_view bytes);

  // Flushes and closes. A file that fails to close is closed all the same.
  void Close(int fileNumber);
  // Closes every open file, then raises the first failure met, if any.
  void CloseAll();
  bool IsOpen(int fileNumber) const;
  int OpenCount() const;

 private:
  struct OpenFile;
  int Store(int handle, bool writing);
  OpenFile& Lookup(int fileNumber);
  void Flush(OpenFile& file);
  FileSystem& files_;
  std::vector<std::unique_ptr<OpenFile>> open_;
};

}  // namespace baudstat
