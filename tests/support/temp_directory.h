#pragma once
// A real directory under /tmp for the tests that need the host's own file
// system or run the built program, removed with everything in it at the end
// of the test; and a guard that makes a directory current for the length of
// a test.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/read_file.h"

namespace baudstat::testing {

class TempDirectory {
 public:
  TempDirectory() {
    char pattern[] = "/tmp/baudstat-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    // The canonical form, so that it compares with what getcwd reports.
    path_ = std::filesystem::canonical(pattern).string();
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + '/' + relative; }

  void WriteFile(const std::string& relative, const std::string& contents) const {
    std::ofstream out(*this / relative, std::ios::binary);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + relative);
  }
  std::string Read(const std::string& relative) const { return ReadFile(*this / relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(*this / relative); }
  void MakeDirectory(const std::string& relative) const { std::filesystem::create_directories(*this / relative); }
  void MakeFifo(const std::string& relative) const {
    if (::mkfifo((*this / relative).c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
  }
  void MakeSymlink(const std::string& target, const std::string& relative) const {
    std::filesystem::create_symlink(target, *this / relative);
  }

 private:
  std::string path_;
};

class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::string& directory) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~CurrentDirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace baudstat::testing
