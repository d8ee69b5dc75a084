#pragma once
// The sequential text files of the program (the activity logs it reads and
// the report it writes), by file number. Every failure is a RuntimeFailure
// with its failure number. CloseAll is what the failure handler and the exit
// routine use to close "all open files".
//
// A file written is a new file beside the one it replaces, and takes that
// name only once it is closed complete and on the disk: until then, and
// whenever its writing fails, whoever reads the old name finds the old file
// whole.
#include <cstddef>
#include <cstdint>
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
  // A view of an input file not yet read, from its start, when it holds at
  // least `minimumSize` bytes and the host can give one; none otherwise, and
  // the file is read as ever.
  std::shared_ptr<const FileView> ViewOf(int fileNumber, uint64_t minimumSize);
  // Room for `count` files open at once, made before the threads that
  // read them start.
  void ReserveOpenFiles(size_t count) { files_.ReserveOpenFiles(count); }
  // Tells the host that the file of that name is to be read soon (a hint
  // only: a name in other letters than the file's goes unhinted, and the
  // open meets whatever is wrong with it).
  void WillRead(const std::string& name) { files_.WillRead(name); }
  // The same for an input file open already; nothing for any other number.
  void WillRead(int fileNumber);

  // Creates the file anew (a file of that name, in any case, is replaced
  // when it is closed).
  // A name from the user, not from the program, is taken as written.
  enum class NameRule { kDos, kExact };
  int CreateOutput(const std::string& name, NameRule rule = NameRule::kDos);
  // A file asked for by the user, written as a shell's `>` writes it: a
  // link is followed and the file it leads to replaced, a character device
  // or a FIFO is written as it stands. Never in place: where no new file
  // can be made beside it, it is refused.
  int CreateExport(const std::string& path);
  // Buffered; bytes reach the file at the latest when it is closed.
  void Write(int fileNumber, std::string_view bytes);

  // Flushes and closes; a file written then replaces the old one of its
  // name. A file that fails to close is closed all the same, and a written
  // one that failed at any step (this close or a write before) is removed,
  // the old one kept.
  void Close(int fileNumber);
  // Closes every open file, then raises the first failure met, if any.
  void CloseAll();
  // For a run that has failed: every file being written is given up, so
  // that closing it (as the failure handler closes all files) removes it
  // and keeps the old one of its name.
  void AbandonOutputs();
  bool IsOpen(int fileNumber) const;
  int OpenCount() const;

 private:
  struct OpenFile;
  int Store(std::unique_ptr<OpenFile> file);
  OpenFile& Lookup(int fileNumber);
  void Flush(OpenFile& file);
  // The host's error of completing a closed output (0: it replaced the
  // old file); a failed one is removed.
  HostError Complete(const OpenFile& file, HostError errorSoFar);
  FileSystem& files_;
  std::vector<std::unique_ptr<OpenFile>> open_;
};

}  // namespace baudstat
