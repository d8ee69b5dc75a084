#include "program/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace baudstat::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "baudstat-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchDirectory::Exists(const std::string& name) const { return fs::exists(path_ + "/" + name); }

void ScratchDirectory::Write(const std::string& name, const std::string& contents) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << contents;
}

void ScratchDirectory::CopyDemoBoard() const {
  for (const auto& entry : fs::directory_iterator(std::string(BAUDSTAT_SOURCE_DIR) + "/examples/demo-bbs")) {
    fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename());
  }
}

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

BinaryRun RunBaudstat(const std::string& directory, const std::vector<std::string>& arguments,
                      const char* stdinText, const std::vector<std::string>& environment) {
  const ScratchDirectory io;
  const std::string inPath = io.path() + "/stdin";
  const std::string outPath = io.path() + "/stdout";
  const std::string errPath = io.path() + "/stderr";
  if (stdinText != nullptr) io.Write("stdin", stdinText);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinText != nullptr) {
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_addclose(&actions, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  std::vector<std::string> argumentStore{BAUDSTAT_BINARY};
  argumentStore.insert(argumentStore.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argumentStore) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environmentStore;
  for (char** variable = environ; *variable != nullptr; ++variable) environmentStore.emplace_back(*variable);
  environmentStore.insert(environmentStore.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& variable : environmentStore) envp.push_back(variable.data());
  envp.push_back(nullptr);

  pid_t child = 0;
  BinaryRun run;
  if (posix_spawn(&child, BAUDSTAT_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  run.output = Slurp(outPath);
  run.errors = Slurp(errPath);
  return run;
}

}  // namespace baudstat::testing
