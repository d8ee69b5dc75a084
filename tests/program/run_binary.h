#pragma once
// Runs the built baudstat in a directory of its own, with standard input
// from a text (or none at all) and standard output and error caught in files.
#include <string>
#include <vector>

namespace baudstat::testing {

struct BinaryRun {
  int status = -1;          // exit status, or 128 + signal
  std::string output;       // standard output
  std::string errors;       // standard error
};

// A fresh temporary directory, removed with everything in it at the end.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Write(const std::string& name, const std::string& contents) const;
  // Copies the bundled demo board into the directory.
  void CopyDemoBoard() const;

 private:
  std::string path_;
};

// stdinText nullptr: standard input is closed.
BinaryRun RunBaudstat(const std::string& directory, const std::vector<std::string>& arguments,
                      const char* stdinText = "", const std::vector<std::string>& environment = {});

}  // namespace baudstat::testing
