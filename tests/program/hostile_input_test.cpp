// Hostile boards, each run through the built program: every case must end
// with its expected status, what the final screen shows, one line on
// standard error naming the failure (none after a good run), no control
// byte on either output, no hang, and the report written or left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "program/run_binary.h"
#include "support/case_name.h"
#include "support/board.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kBottomLeftCorner = "\u255A";
constexpr const char* kRefused = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
constexpr const char* kOverflowShown = "++ TRACEBACK: 6";
constexpr long kMegabyte = 1024;  // in the kilobytes of ru_maxrss
constexpr int kTimeLimitSeconds = 120;

// A board in a scratch directory, made as each case needs it.
class Board {
 public:
  explicit Board(const TempDirectory& directory) : dir_(directory) {}

  std::string Path(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, const std::string& bytes) const { dir_.WriteFile(name, bytes); }
  void Config(const ConfigImage& image = {}) const { Write("MAKEWILD.DAT", MakeConfig(image)); }
  void Log(const std::vector<std::string>& lines) const { Write("ACTIVITY.7", DosText(lines)); }
  void GoodLog() const {
    Log({ConnectLine("14400"), DownloadLine("Zmodem", "1650"), SeparatorLine()});
  }
  // head, then `fill` bytes of `filler`, then tail, written in pieces so
  // that the test itself never holds the whole file.
  void WriteLarge(const std::string& name, const std::string& head, char filler, size_t fill,
                  const std::string& tail) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << head;
    const std::string piece(size_t{1} << 20, filler);
    for (size_t left = fill; left > 0;) {
      const size_t now = std::min(left, piece.size());
      out.write(piece.data(), static_cast<std::streamsize>(now));
      left -= now;
    }
    out << tail;
  }
  void Replace(const std::string& name, const std::function<void(const std::string&)>& make) const {
    fs::remove_all(Path(name));
    make(Path(name));
  }
  void Directory(const std::string& name) const {
    Replace(name, [](const std::string& path) { fs::create_directory(path); });
  }
  void Fifo(const std::string& name) const {
    Replace(name, [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); });
  }
  void Link(const std::string& name, const std::string& target) const {
    Replace(name, [&target](const std::string& path) { fs::create_symlink(target, path); });
  }
  void Mode(const std::string& name, fs::perms mode) const { fs::permissions(Path(name), mode); }
  void BoardMode(fs::perms mode) const { fs::permissions(dir_.Path(), mode); }

 private:
  const TempDirectory& dir_;
};

// Random bytes from a fixed seed, so a failure can be replayed.
std::string RandomBytes(size_t size, uint64_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    byte = static_cast<char>(seed >> 56);
  }
  return bytes;
}

enum class Report { kWritten, kNone, kUntouched };

struct HostileCase {
  const char* name = "";
  std::function<void(const Board&)> prepare = {};
  int status = 0;
  std::vector<std::string> screen = {};  // texts the final screen shows
  std::string error = {};                // in the one line on standard error ("" for none)
  Report report = Report::kWritten;
  std::string reportHas = {};            // bytes the written report holds
  bool asNobody = false;            // so that file permissions bind, also for root
  long memoryLimitKb = 0;           // the program's peak resident size (0: not checked)
  Stream output = Stream::kFile;
  Stream errors = Stream::kFile;
  std::vector<std::string> arguments = {"7"};
};

// Test names are enough in gtest's messages; the bytes of a case are not.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kPreviousReport = "the report of an earlier run\r\n";

class Hostile : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    board.Config();
    board.GoodLog();
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override {
    // Give every entry back to its owner so the scratch board can be removed.
    std::error_code ignored;
    fs::permissions(scratch.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(scratch.Path(), ignored)) {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }

  TempDirectory scratch;
  Board board{scratch};
};

// Bytes below 32 other than the line feed, and DEL: none may reach an output.
bool HasControlByte(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\n') || byte == 127) return true;
  }
  return false;
}

TEST_P(Hostile, EndsAsExpected) {
  const HostileCase& c = GetParam();
  c.prepare(board);
  const std::string reportBefore = fs::is_regular_file(board.Path("BAUDSTAT.7")) ? scratch.Read("BAUDSTAT.7") : "";

  BinaryRequest request;
  request.directory = scratch.Path();
  request.arguments = c.arguments;
  request.timeoutSeconds = kTimeLimitSeconds;
  request.asNobody = c.asNobody;
  request.output = c.output;
  request.errors = c.errors;
  // The sanitizers' quarantine of freed blocks is no memory of the program's.
  if (c.memoryLimitKb != 0) request.environment = {"ASAN_OPTIONS=quarantine_size_mb=16"};
  const BinaryRun run = RunBaudstat(request);

  ASSERT_FALSE(run.timedOut) << "hung: killed after " << kTimeLimitSeconds << " s";
  EXPECT_EQ(run.status, c.status) << run.output << run.errors;
  EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
  if (c.errors == Stream::kFile) {
    if (c.error.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    }
    EXPECT_FALSE(HasControlByte(run.errors)) << run.errors;
  }
  if (c.output == Stream::kFile) {
    EXPECT_NE(run.output.find(kBottomLeftCorner), std::string::npos) << "the final screen is printed";
    EXPECT_FALSE(HasControlByte(run.output)) << "a control byte reached the output";
    for (const auto& text : c.screen) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
  }
  if (c.memoryLimitKb != 0) {
    EXPECT_LT(run.peakMemoryKb, c.memoryLimitKb) << "peak resident size in kB";
  }

  switch (c.report) {
    case Report::kWritten: {
      ASSERT_TRUE(fs::is_regular_file(board.Path("BAUDSTAT.7")));
      const std::string report = scratch.Read("BAUDSTAT.7");
      EXPECT_TRUE(report.ends_with("\r\n"));
      EXPECT_NE(report.find(c.reportHas), std::string::npos);
      EXPECT_EQ(report.find("\u2551"), std::string::npos) << "the screen went into the report";
      break;
    }
    case Report::kNone:
      EXPECT_FALSE(fs::is_regular_file(board.Path("BAUDSTAT.7")));
      break;
    case Report::kUntouched:
      EXPECT_EQ(scratch.Read("BAUDSTAT.7"), reportBefore);
      break;
  }
}

const size_t k200Megabytes = size_t{200} << 20;
const size_t k100Megabytes = size_t{100} << 20;

// A line of 200 MB: a download whose CPS value stands behind 200 MB of
// blanks, which the number reading skips.
void LongLine(const Board& b) {
  b.WriteLarge("ACTIVITY.7", ConnectLine("14400") + "\r\n" + DownloadLine("Zmodem", ""), ' ', k200Megabytes,
               "1650)\r\n" + SeparatorLine() + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Hostile,
    ::testing::Values(
        // The activity log.
        HostileCase{.name = "LogOfRandomBytes",
                    .prepare = [](const Board& b) { b.Write("ACTIVITY.7", RandomBytes(1 << 20, 7)); },
                    .status = 0,
                    .screen = {"Download activity shown: 0", "Writing report for node:  7"}},
        HostileCase{.name = "NulBytesInLines",
                    .prepare =
                        [](const Board& b) {
                          b.Log({"10:15 JO\0N connected at 14400 bps on Fri, 03/01/96"s,
                                 DownloadLine("Zm\0dem"s, "1650"), DownloadLine("Kermit", "16\0" "99"s),
                                 std::string(80, '\0'), SeparatorLine()});
                        },
                    .status = 0,
                    .screen = {"Download activity shown: 2"},
                    .reportHas = "Zm\0dem"s},
        HostileCase{.name = "OneLineOf200Megabytes",
                    .prepare = LongLine,
                    .status = 0,
                    .screen = {"Download activity shown: 1"},
                    .reportHas = "Zmodem",
                    .memoryLimitKb = 3 * 200 * kMegabyte + 32 * kMegabyte},
        HostileCase{.name = "EscapeAndCsiSequencesInLog",
                    .prepare =
                        [](const Board& b) {
                          b.Log({"\x1b]0;owned\x07 connected at 14400 bps on Fri, \x1b[2J\x1b[H",
                                 DownloadLine("\x1b[31m", "1650"), DownloadLine("\x9b" "2J\x1b" "c", "\x1b[5m1"),
                                 "\x1b[?25l\x1b[?1049h", SeparatorLine()});
                        },
                    .status = 0,
                    .screen = {"Download activity shown: 2"},
                    .reportHas = "\x1b[31m"},
        HostileCase{.name = "EscapeSequenceInConfigVersion",
                    .prepare = [](const Board& b) { b.Config({.version = "\x1b[2J\x07"}); },
                    .status = 3,
                    .screen = {"Unsupported MAKEWILD version: \u2190[2J\u2022"},
                    .error = "Unsupported MAKEWILD version: \u2190[2J\u2022",
                    .report = Report::kNone},
        HostileCase{.name = "SpeedTooLargeFor32Bits",
                    .prepare =
                        [](const Board& b) { b.Log({ConnectLine("3E9"), DownloadLine("Zmodem", "1"), SeparatorLine()}); },
                    .status = 3,
                    .screen = {kOverflowShown},
                    .error = "failure 6 (overflow)",
                    .report = Report::kNone},
        HostileCase{.name = "CpsTooLargeFor32Bits",
                    .prepare =
                        [](const Board& b) {
                          b.Log({ConnectLine("14400"), DownloadLine("Zmodem", "99999999999"), SeparatorLine()});
                        },
                    .status = 3,
                    .screen = {kOverflowShown},
                    .error = "failure 6 (overflow)",
                    .report = Report::kNone},
        HostileCase{.name = "CpsTotalBeyond32Bits",
                    .prepare =
                        [](const Board& b) {
                          b.Log({ConnectLine("14400"), DownloadLine("Zmodem", "-2000000000"),
                                 DownloadLine("Zmodem", "-2000000000"), SeparatorLine()});
                        },
                    .status = 3,
                    .screen = {kOverflowShown},
                    .error = "failure 6 (overflow)",
                    .report = Report::kNone},
        HostileCase{.name = "LogIsADirectory",
                    .prepare = [](const Board& b) { b.Directory("ACTIVITY.7"); },
                    .status = 3,
                    .error = "failure 75 (path/file access error)",
                    .report = Report::kNone},
        HostileCase{.name = "LogIsAFifo",
                    .prepare = [](const Board& b) { b.Fifo("ACTIVITY.7"); },
                    .status = 3,
                    .error = "failure 75 (path/file access error)",
                    .report = Report::kNone},
        HostileCase{.name = "LogUnreadable",
                    .prepare = [](const Board& b) { b.Mode("ACTIVITY.7", fs::perms::none); },
                    .status = 3,
                    .screen = {kRefused},
                    .error = "failure 70 (permission denied)",
                    .report = Report::kNone,
                    .asNobody = true},
        HostileCase{.name = "LogInASymbolicLinkLoop",
                    .prepare =
                        [](const Board& b) {
                          b.Link("ACTIVITY.7", "LOOP");
                          b.Link("LOOP", "ACTIVITY.7");
                        },
                    .status = 3,
                    .error = "failure 76 (path not found)",
                    .report = Report::kNone},
        // MAKEWILD.DAT.
        HostileCase{.name = "ConfigOfNoBytes",
                    .prepare = [](const Board& b) { b.Write("MAKEWILD.DAT", ""); },
                    .status = 3,
                    .screen = {"Unsupported MAKEWILD version:"},
                    .error = "Unsupported MAKEWILD version:",
                    .report = Report::kNone},
        HostileCase{.name = "ConfigOfOneByte",
                    .prepare = [](const Board& b) { b.Write("MAKEWILD.DAT", "\x04"); },
                    .status = 3,
                    .screen = {"Unsupported MAKEWILD version:"},
                    .error = "Unsupported MAKEWILD version:",
                    .report = Report::kNone},
        HostileCase{.name = "ConfigOf100Megabytes",
                    .prepare =
                        [](const Board& b) { b.WriteLarge("MAKEWILD.DAT", MakeConfig({}), 'x', k100Megabytes, ""); },
                    .status = 0,
                    .screen = {"Writing report for node:  7"},
                    .reportHas = "EXAMPLE BBS",
                    .memoryLimitKb = 48 * kMegabyte},
        HostileCase{.name = "ConfigIsADirectory",
                    .prepare = [](const Board& b) { b.Directory("MAKEWILD.DAT"); },
                    .status = 3,
                    .screen = {"ECode error: 261, Element: 0"},
                    .error = "ECode error: 261, Element: 0",
                    .report = Report::kNone},
        HostileCase{.name = "ConfigIsAFifo",
                    .prepare = [](const Board& b) { b.Fifo("MAKEWILD.DAT"); },
                    .status = 3,
                    .screen = {"ECode error: 261, Element: 0"},
                    .error = "ECode error: 261, Element: 0",
                    .report = Report::kNone},
        HostileCase{.name = "ConfigUnreadable",
                    .prepare = [](const Board& b) { b.Mode("MAKEWILD.DAT", fs::perms::none); },
                    .status = 3,
                    .screen = {"ECode error: 261, Element: 0"},
                    .error = "ECode error: 261, Element: 0",
                    .report = Report::kNone,
                    .asNobody = true},
        HostileCase{.name = "ConfigInASymbolicLinkLoop",
                    .prepare = [](const Board& b) { b.Link("MAKEWILD.DAT", "MAKEWILD.DAT"); },
                    .status = 3,
                    .screen = {"ECode error: 259, Element: 0"},
                    .error = "ECode error: 259, Element: 0",
                    .report = Report::kNone},
        // The report.
        HostileCase{.name = "ReportReadOnly",
                    .prepare =
                        [](const Board& b) {
                          b.Write("BAUDSTAT.7", kPreviousReport);
                          b.Mode("BAUDSTAT.7", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                          b.BoardMode(fs::perms::all);
                        },
                    .status = 3,
                    .screen = {kRefused},
                    .error = "failure 70 (permission denied)",
                    .report = Report::kUntouched,
                    .asNobody = true},
        HostileCase{.name = "ReportInReadOnlyDirectory",
                    .prepare =
                        [](const Board& b) {
                          b.BoardMode(fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
                        },
                    .status = 3,
                    .screen = {kRefused},
                    .error = "failure 70 (permission denied)",
                    .report = Report::kNone,
                    .asNobody = true},
        HostileCase{.name = "ReportIsADirectory",
                    .prepare = [](const Board& b) { b.Directory("BAUDSTAT.7"); },
                    .status = 3,
                    .error = "failure 75 (path/file access error)",
                    .report = Report::kNone},
        HostileCase{.name = "ReportIsADevice",
                    .prepare = [](const Board& b) { b.Link("BAUDSTAT.7", "/dev/full"); },
                    .status = 3,
                    .error = "failure 75 (path/file access error)",
                    .report = Report::kNone},
        // Where the screen and the diagnostic go.
        HostileCase{.name = "OutputReaderGone",
                    .prepare = [](const Board&) {},
                    .status = 0,
                    .reportHas = "EXAMPLE BBS",
                    .output = Stream::kBrokenPipe},
        HostileCase{.name = "OutputAndErrorsReaderGoneOnFailedRun",
                    .prepare = [](const Board&) {},
                    .status = 1,
                    .report = Report::kNone,
                    .output = Stream::kBrokenPipe,
                    .errors = Stream::kBrokenPipe,
                    .arguments = {"9"}},
        HostileCase{.name = "OutputClosed",
                    .prepare = [](const Board&) {},
                    .status = 0,
                    .reportHas = "EXAMPLE BBS",
                    .output = Stream::kClosed},
        HostileCase{.name = "OutputAndErrorsClosedOnFailedRun",
                    .prepare = [](const Board& b) { b.Write("MAKEWILD.DAT", ""); },
                    .status = 3,
                    .report = Report::kNone,
                    .output = Stream::kClosed,
                    .errors = Stream::kClosed}),
    CaseName{});

// The permission cases above only mean something if the program really
// runs without root's power over files.
TEST(HostileSetup, PermissionCasesRunWithoutRootsPower) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: the permission cases run as this user, whom permissions bind";
  ASSERT_TRUE(RunsAsNobody()) << "root without a user nobody: the permission cases would bypass permissions";
  ASSERT_EQ(access("/usr/bin/setpriv", X_OK), 0) << "setpriv (util-linux) is needed to drop to nobody";
}

}  // namespace
}  // namespace baudstat::testing
