// A report written on the host's own files: a new file beside the old one,
// on the disk before it takes the name, with the old one's permissions; a
// link named like the report is replaced itself; a failed or interrupted
// report leaves the old one as it was and no file of its own behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime_failure.h"
#include "files/text_files.h"
#include "host/host_file_system.h"
#include "host/terminal_signals.h"
#include "support/temp_directory.h"

namespace baudstat {
namespace {

using testing::TempDirectory;

// Writes reports into a temporary directory through TextFiles on top of HostFileSystem, then reads
// names, contents and modes back with plain library calls. A report goes through CreateOutput,
// Write and Close in that order, and the old file keeps its name and contents until Close. Where a
// limit or a signal interrupts the writing, a forked child does it and the parent examines the
// directory after waitpid. Those cases, and the one on too many open files, hand a TerminalSignals
// to the HostFileSystem, so that unfinished files are known to the signal handler.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The names in a directory, sorted.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so comparisons with a list or an index need the sort.
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, not stat, so a symbolic link shows its own type instead of its target's. The result
// holds type and permission bits together; callers mask with 07777 or test with S_ISREG.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

class ReportReplacementTest : public ::testing::Test {
 protected:
  void WriteReport(const std::string& name, const std::string& contents) {
    TextFiles text(files);
    const int file = text.CreateOutput(temp / name);
    text.Write(file, contents);
    text.Close(file);
  }
  TempDirectory temp;
  HostFileSystem files;
};

TEST_F(ReportReplacementTest, TheNewFileIsBesideTheOldOneUntilItIsClosed) {
  temp.WriteFile("BAUDSTAT.7", "old report");
  TextFiles text(files);
  const int file = text.CreateOutput(temp / "BAUDSTAT.7");
  text.Write(file, std::string(100 * 1024, 'n'));
  const std::vector<std::string> during = Names(temp.Path());
  // The old report and the new file. A dot sorts before 'B', so the new file is at index 0.
  ASSERT_EQ(during.size(), 2u);
  // Finding the prefix at position 0 means "starts with"; what follows the last dot is left open.
  EXPECT_EQ(during[0].rfind(".BAUDSTAT.7.", 0), 0u) << during[0];
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.7"), "old report");
  text.Close(file);
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"BAUDSTAT.7"});
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.7"), std::string(100 * 1024, 'n'));
}

TEST_F(ReportReplacementTest, KeepsTheOldReportsPermissionsAndGivesANewOneTheUmasks) {
  temp.WriteFile("BAUDSTAT.7", "old");
  // With a common umask of 022 a newly made file would get 0644, so 0640 afterwards shows that the
  // mode came from the old report.
  ASSERT_EQ(::chmod((temp / "BAUDSTAT.7").c_str(), 0640), 0);
  WriteReport("BAUDSTAT.7", "new");
  EXPECT_EQ(ModeOf(temp / "BAUDSTAT.7") & 07777, 0640u);
  // The umask belongs to the whole process, so it is put back right after the write and later
  // tests keep their own. Here 0666 without the bits of 027 leaves 0640.
  const mode_t saved = ::umask(027);
  WriteReport("BAUDSTAT.8", "new");
  ::umask(saved);
  EXPECT_EQ(ModeOf(temp / "BAUDSTAT.8") & 07777, 0640u) << "0666 under the umask 027";
}

TEST_F(ReportReplacementTest, ALinkNamedLikeTheReportIsReplacedItselfNotWhatItNames) {
  temp.MakeDirectory("outside");
  temp.WriteFile("outside/precious", "not ours");
  temp.MakeSymlink(temp / "outside/precious", "BAUDSTAT.7");
  // The target does not exist. Opening the report through this link would create outside/nothing,
  // which the listing of the directory would show.
  temp.MakeSymlink(temp / "outside/nothing", "BAUDSTAT.8");
  WriteReport("BAUDSTAT.7", "report seven");
  WriteReport("BAUDSTAT.8", "report eight");
  EXPECT_EQ(ReadFile(temp / "outside/precious"), "not ours");
  EXPECT_EQ(Names(temp / "outside"), std::vector<std::string>{"precious"}) << "a dangling link creates nothing";
  for (const char* name : {"BAUDSTAT.7", "BAUDSTAT.8"}) EXPECT_TRUE(S_ISREG(ModeOf(temp / name))) << name;
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.7"), "report seven");
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.8"), "report eight");
}

TEST_F(ReportReplacementTest, TheHostsOperationsAnswerWithTheirErrors) {
  std::string path;
  int handle = 0;
  // These calls return the errno value itself, with 0 for success. The path and the handle come
  // back through the last two arguments.
  EXPECT_EQ(files.CreateTemporary(temp / "missing/BAUDSTAT.7", path, handle), ENOENT);
  EXPECT_EQ(files.Sync(99), EBADF);
  EXPECT_EQ(files.Rename(temp / "none", temp / "BAUDSTAT.7"), ENOENT);
  EXPECT_EQ(files.RemoveFile(temp / "none"), ENOENT);
  // The name is chosen by the call, so the removal below must use the returned path, not the
  // report's name.
  ASSERT_EQ(files.CreateTemporary(temp / "BAUDSTAT.7", path, handle), 0);
  EXPECT_EQ(files.Sync(handle), 0);
  EXPECT_EQ(files.Close(handle), 0);
  EXPECT_EQ(files.RemoveFile(path), 0);
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{});
}

// A file-size limit: the write fails with EFBIG instead of the program
// being ended by SIGXFSZ, the run's failure is a full disk's, and the old
// report stays. In a child, so that the limit and the signals are its own.
TEST_F(ReportReplacementTest, AFileSizeLimitFailsAsAFullDiskAndKeepsTheOldReport) {
  temp.WriteFile("BAUDSTAT.7", "old report");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Soft and hard limit are both 1024 bytes, so the 4096 bytes written below cannot fit.
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    TerminalSignals signals;
    HostFileSystem host(&signals);
    TextFiles text(host);
    int number = 0;
    try {
      const int file = text.CreateOutput(temp / "BAUDSTAT.7");
      text.Write(file, std::string(4096, 'x'));
      text.Close(file);
    } catch (const RuntimeFailure& failed) {
      // Stays 0 if nothing is thrown, which the parent then sees as exit status 0. Only the low
      // eight bits of the number survive the exit.
      number = failed.number;
    }
    // Leaves without running destructors or exit handlers, so the child does not tear down the
    // fixture it shares with the parent. The new file must therefore be gone by the time the
    // failure is caught.
    _exit(number);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), failure::kDiskFull);
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.7"), "old report");
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"BAUDSTAT.7"});
}

// A signal that ends the program while the report is being written: the
// handler removes the new file, the old report stays.
class SignalWhileWriting : public ReportReplacementTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileWriting, RemovesTheNewFileAndKeepsTheOldReport) {
  const int signalNumber = GetParam();
  temp.WriteFile("BAUDSTAT.7", "old report");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGQUIT, SIGABRT and SIGXCPU dump core by default; a limit of 0 keeps core files from being
    // written.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    TerminalSignals signals;
    HostFileSystem host(&signals);
    TextFiles text(host);
    const int file = text.CreateOutput(temp / "BAUDSTAT.7");
    text.Write(file, std::string(100 * 1024, 'x'));
    // Must not return. If the handler only cleaned up and went on, the child would exit with 0 and
    // the parent's WIFSIGNALED check would fail.
    raise(signalNumber);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), signalNumber);
  EXPECT_EQ(ReadFile(temp / "BAUDSTAT.7"), "old report");
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"BAUDSTAT.7"});
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalWhileWriting,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGALRM, SIGXCPU));

TEST(WatchedFiles, TooManyAtOnceAreRefusedRatherThanLeftUnwatched) {
  TempDirectory temp;
  TerminalSignals signals;
  HostFileSystem host(&signals);
  std::vector<int> handles;
  HostError error = 0;
  // The bound of 16 only ends the loop if no call is refused; error is then still 0 and the EMFILE
  // check fails. The exact number allowed is not fixed here.
  for (int made = 0; made < 16 && error == 0; ++made) {
    std::string path;
    int handle = 0;
    error = host.CreateTemporary(temp / "BAUDSTAT.7", path, handle);
    if (error == 0) handles.push_back(handle);
  }
  EXPECT_EQ(error, EMFILE);
  EXPECT_GE(handles.size(), 1u);
  // Every call asks for the same report name, so equal counts also show that each new file got a
  // name of its own.
  EXPECT_EQ(Names(temp.Path()).size(), handles.size()) << "the refused one is not left behind";
}

}  // namespace
}  // namespace baudstat
