#include "program/run_binary.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace baudstat::testing {

namespace fs = std::filesystem;

// Copies one level of entries. copy_file throws if a name already exists in the board, so this
// suits a fresh directory.
void CopyDemoBoard(const TempDirectory& board) {
  for (const auto& entry : fs::directory_iterator(std::string(BAUDSTAT_SOURCE_DIR) + "/examples/demo-bbs")) {
    fs::copy_file(entry.path(), fs::path(board.Path()) / entry.path().filename());
  }
}

// Changing user takes an effective user of root, and the account has to exist for its ids to be
// looked up.
bool RunsAsNobody() { return geteuid() == 0 && getpwnam("nobody") != nullptr; }

namespace {
// An absolute path, because posix_spawn does not search PATH.
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// Waits for the child, killing it once the time limit has passed.
void WaitFor(pid_t child, int timeoutSeconds, BinaryRun& run) {
  // The steady clock keeps the limit right when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int waitStatus = 0;
  rusage usage{};
  for (;;) {
    // With a limit, WNOHANG makes wait4 return 0 while the child runs, and the loop polls every 5
    // ms. Without one, the call blocks until the child ends.
    const pid_t done = wait4(child, &waitStatus, timeoutSeconds > 0 ? WNOHANG : 0, &usage);
    if (done == child) break;
    // An interrupted wait is tried again; any other error leaves the status at -1.
    if (done < 0 && errno != EINTR) return;
    if (timeoutSeconds > 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      run.timedOut = true;
      // The killed child must still be reaped: this fills in its status and usage and leaves no
      // zombie.
      wait4(child, &waitStatus, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An exit code of 1 stays 1, while death by SIGPIPE (13) gives 141, as a shell reports it.
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  run.peakMemoryKb = usage.ru_maxrss;
}
}  // namespace

BinaryRun RunBaudstat(const BinaryRequest& request) {
  const TempDirectory io;
  const std::string inPath = io / "stdin";
  const std::string outPath = io / "stdout";
  const std::string errPath = io / "stderr";
  if (request.stdinText != nullptr) io.WriteFile("stdin", request.stdinText);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (request.stdinText != nullptr) {
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_addclose(&actions, 0);
  }
  // A pipe whose read end is closed before the child starts: every write to
  // it fails as it does once `head` has read its fill.
  int brokenPipe[2] = {-1, -1};
  if (request.output == Stream::kBrokenPipe || request.errors == Stream::kBrokenPipe) {
    if (pipe(brokenPipe) != 0) return BinaryRun{};
    close(brokenPipe[0]);
  }
  const auto connect = [&](int fd, Stream stream, const std::string& path) {
    if (stream == Stream::kFile) {
      posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else if (stream == Stream::kFull) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0);
    } else if (stream == Stream::kBrokenPipe) {
      posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], fd);
    } else {
      posix_spawn_file_actions_addclose(&actions, fd);
    }
  };
  connect(1, request.output, outPath);
  connect(2, request.errors, errPath);
  if (brokenPipe[1] >= 0) posix_spawn_file_actions_addclose(&actions, brokenPipe[1]);
  posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());

  std::vector<std::string> argumentStore;
  const bool dropToNobody = request.asNobody && RunsAsNobody();
  std::string binary = BAUDSTAT_BINARY;
  if (dropToNobody) {
    const passwd* nobody = getpwnam("nobody");
    argumentStore = {kSetpriv, "--reuid=" + std::to_string(nobody->pw_uid),
                     "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
    // The build tree may lie where nobody cannot reach (under /root): a
    // copy next to the captured output, open to all, is run instead.
    binary = io / "baudstat";
    fs::copy_file(BAUDSTAT_BINARY, binary);
    fs::permissions(io.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(binary, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  if (!request.limits.empty()) {
    for (const char* word : {"/bin/bash", "-c"}) argumentStore.emplace_back(word);
    argumentStore.push_back(request.limits + "; exec \"$0\" \"$@\"");
  }
  argumentStore.push_back(binary);
  argumentStore.insert(argumentStore.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argumentStore) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const auto overridden = [&request](const std::string& variable) {
    const std::string name = variable.substr(0, variable.find('=') + 1);
    for (const auto& wanted : request.environment) {
      if (wanted.compare(0, name.size(), name) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> environmentStore;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!overridden(*variable)) environmentStore.emplace_back(*variable);
  }
  environmentStore.insert(environmentStore.end(), request.environment.begin(), request.environment.end());
  // Every run's exports say they were made at one time, so that two runs
  // compare byte for byte, unless the test gives its own.
  if (std::none_of(environmentStore.begin(), environmentStore.end(),
                   [](const std::string& variable) { return variable.starts_with("SOURCE_DATE_EPOCH="); })) {
    environmentStore.emplace_back("SOURCE_DATE_EPOCH=826329600");
  }
  std::vector<char*> envp;
  for (auto& variable : environmentStore) envp.push_back(variable.data());
  envp.push_back(nullptr);

  pid_t child = 0;
  BinaryRun run;
  // The child starts with SIGPIPE at its default, as from a shell, whatever
  // the test runner set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (brokenPipe[1] >= 0) close(brokenPipe[1]);
  if (spawned != 0) return run;
  WaitFor(child, request.timeoutSeconds, run);
  run.output = io.Read("stdout");
  run.errors = io.Read("stderr");
  return run;
}

// The request's defaults stay for the rest: no time limit, the current user, and both streams
// caught in files.
BinaryRun RunBaudstat(const std::string& directory, const std::vector<std::string>& arguments,
                      const char* stdinText, const std::vector<std::string>& environment) {
  BinaryRequest request;
  request.directory = directory;
  request.arguments = arguments;
  request.stdinText = stdinText;
  request.environment = environment;
  return RunBaudstat(request);
}

}  // namespace baudstat::testing
