// Where the exports go, through the built program: a path that names a
// board file under any spelling, two exports that name one file, a place
// that cannot be written, links, devices and FIFOs, and limits on file
// size, memory and threads. Every case checks the status, the one line on
// standard error, and that the board's files and older exports are as they
// were, byte for byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program/run_binary.h"
#include "support/board.h"
#include "support/case_name.h"
#include "support/read_file.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

constexpr const char* kOlderExport = "an older export, to be kept whole\n";
constexpr const char* kOlderReport = "an older report, to be kept whole\r\n";

// Every entry of a directory and what it holds: a file's bytes, a link's
// target, or its kind.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string& directory) {
  Snapshot snapshot;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      snapshot[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      snapshot[name] = "file " + ReadFile(entry.path().string());
    } else if (entry.is_fifo()) {
      snapshot[name] = "fifo";
    } else {
      snapshot[name] = "other";
    }
  }
  return snapshot;
}

// The demo board, with an older report of each kind and an older export,
// and a second directory beside it.
struct Places {
  TempDirectory board;
  TempDirectory other;
  Places() {
    CopyDemoBoard(board);
    board.WriteFile("BAUDSTAT.RPT", kOlderReport);
    board.WriteFile("BAUDSTAT.7", kOlderReport);
    board.WriteFile("old.json", kOlderExport);
    other.WriteFile("old.json", kOlderExport);
    // Open to user nobody, for the cases run as nobody.
    fs::permissions(board.Path(), fs::perms::all);
    fs::permissions(other.Path(), fs::perms::all);
  }
  // {board} and {other} replaced by the directories' paths.
  std::string Fill(std::string text) const {
    for (const auto& [mark, path] : {std::pair{std::string("{board}"), board.Path()},
                                     std::pair{std::string("{other}"), other.Path()}}) {
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), path);
      }
    }
    return text;
  }
  std::vector<std::string> Fill(const std::vector<std::string>& texts) const {
    std::vector<std::string> filled;
    for (const std::string& text : texts) filled.push_back(Fill(text));
    return filled;
  }
};

using SetUp = std::function<void(const Places&)>;

void Link(const std::string& target, const std::string& link) { fs::create_symlink(target, link); }

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string line;  // standard error, without its line end
  SetUp setUp = [](const Places&) {};
  bool asNobody = false;
  std::vector<std::string> environment = {};
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedTarget : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedTarget, IsOneLineAndStatusTwoBeforeAnythingIsReadOrWritten) {
  const RefusalCase& c = GetParam();
  const Places places;
  c.setUp(places);
  const Snapshot board = Take(places.board.Path());
  const Snapshot other = Take(places.other.Path());
  BinaryRequest request;
  request.directory = places.board.Path();
  request.arguments = places.Fill(c.arguments);
  request.asNobody = c.asNobody;
  request.environment = places.Fill(c.environment);
  request.timeoutSeconds = 60;
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_EQ(run.errors, places.Fill(c.line) + "\n");
  EXPECT_EQ(run.output, "") << "refused before the frame is drawn";
  EXPECT_EQ(Take(places.board.Path()), board) << "no report, no export, no file left behind";
  EXPECT_EQ(Take(places.other.Path()), other);
}

const SetUp kVersionThreeBoard = [](const Places& p) {
  p.board.WriteFile("MAKEWILD.DAT", MakeConfig({.version = "3.90"}));
  fs::rename(p.board / "ACTIVITY.1", p.board / "ACTIVITY.001");
};

const SetUp kConfigOnlyAlongPath = [](const Places& p) {
  fs::rename(p.board / "MAKEWILD.DAT", p.other / "MAKEWILD.DAT");
};

const SetUp kReadOnlyPlace = [](const Places& p) {
  p.other.MakeDirectory("ro");
  p.other.WriteFile("ro/old.json", kOlderExport);
  fs::permissions(p.other / "ro/old.json", fs::perms::all);
  fs::permissions(p.other / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
};

INSTANTIATE_TEST_SUITE_P(
    BoardFiles, RefusedTarget,
    ::testing::Values(
        RefusalCase{"LogAsNamed", {"ALL", "--json", "ACTIVITY.1"},
                    "baudstat: --json ACTIVITY.1 is the board's activity log ACTIVITY.1"},
        RefusalCase{"LogFromTheCurrentDirectory", {"ALL", "--json", "./ACTIVITY.2"},
                    "baudstat: --json ./ACTIVITY.2 is the board's activity log ACTIVITY.2"},
        RefusalCase{"LogByAbsolutePath", {"ALL", "--csv", "{board}/ACTIVITY.3"},
                    "baudstat: --csv {board}/ACTIVITY.3 is the board's activity log ACTIVITY.3"},
        RefusalCase{"LogInOtherLetters", {"7", "--html", "activity.7"},
                    "baudstat: --html activity.7 is the board's activity log ACTIVITY.7"},
        RefusalCase{"LogThroughALinkedDirectory", {"ALL", "--json", "{other}/board/ACTIVITY.1"},
                    "baudstat: --json {other}/board/ACTIVITY.1 is the board's activity log ACTIVITY.1",
                    [](const Places& p) { Link(p.board.Path(), p.other / "board"); }},
        RefusalCase{"LogOfANodeWithoutOneYet", {"ALL", "--json", "ACTIVITY.5"},
                    "baudstat: --json ACTIVITY.5 is the board's activity log ACTIVITY.5"},
        RefusalCase{"VersionThreeNameOnAVersionFourBoard", {"ALL", "--json", "ACTIVITY.001"},
                    "baudstat: --json ACTIVITY.001 is the board's activity log ACTIVITY.001"},
        RefusalCase{"VersionThreeLog", {"ALL", "--csv", "activity.001"},
                    "baudstat: --csv activity.001 is the board's activity log ACTIVITY.001", kVersionThreeBoard},
        RefusalCase{"HardLinkToALogElsewhere", {"ALL", "--json", "{other}/seven.json"},
                    "baudstat: --json {other}/seven.json is the board's activity log ACTIVITY.7",
                    [](const Places& p) { fs::create_hard_link(p.board / "ACTIVITY.7", p.other / "seven.json"); }},
        RefusalCase{"SymbolicLinkToALog", {"ALL", "--json", "{other}/log.json"},
                    "baudstat: --json {other}/log.json is the board's activity log ACTIVITY.2",
                    [](const Places& p) { Link(p.board / "ACTIVITY.2", p.other / "log.json"); }},
        RefusalCase{"Configuration", {"ALL", "--html", "MAKEWILD.DAT"},
                    "baudstat: --html MAKEWILD.DAT is the board's configuration MAKEWILD.DAT"},
        RefusalCase{"ConfigurationFoundAlongPath",
                    {"ALL", "--html", "{other}/MAKEWILD.DAT"},
                    "baudstat: --html {other}/MAKEWILD.DAT is the board's configuration {other}/MAKEWILD.DAT",
                    kConfigOnlyAlongPath,
                    false,
                    {"PATH={other}:/usr/bin:/bin"}},
        RefusalCase{"ReportOfTheRun", {"ALL", "--csv", "BAUDSTAT.RPT"},
                    "baudstat: --csv BAUDSTAT.RPT is the board's report BAUDSTAT.RPT"},
        RefusalCase{"ReportOfTheNodeInOtherLetters", {"7", "--html", "baudstat.7"},
                    "baudstat: --html baudstat.7 is the board's report BAUDSTAT.7"},
        RefusalCase{"AnotherReport", {"7", "--json", "./BAUDSTAT.RPT"},
                    "baudstat: --json ./BAUDSTAT.RPT is the board's report BAUDSTAT.RPT"},
        RefusalCase{"AReportNotWrittenYet", {"7", "--json", "BAUDSTAT.3"},
                    "baudstat: --json BAUDSTAT.3 is the board's report BAUDSTAT.3"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    OneFileTwice, RefusedTarget,
    ::testing::Values(
        RefusalCase{"TwoSpellingsOfANewFile", {"ALL", "--json", "./a.json", "--csv", "a.json"},
                    "baudstat: --json ./a.json and --csv a.json both write to one file"},
        RefusalCase{"RelativeAndAbsolute", {"ALL", "--json", "old.json", "--html", "{board}/old.json"},
                    "baudstat: --json old.json and --html {board}/old.json both write to one file"},
        RefusalCase{"ALinkAndItsFile", {"ALL", "--json", "link.json", "--csv", "old.json"},
                    "baudstat: --json link.json and --csv old.json both write to one file",
                    [](const Places& p) { Link("old.json", p.board / "link.json"); }},
        RefusalCase{"HardLinks", {"ALL", "--csv", "{other}/old.json", "--html", "{other}/hard.json"},
                    "baudstat: --csv {other}/old.json and --html {other}/hard.json both write to one file",
                    [](const Places& p) { fs::create_hard_link(p.other / "old.json", p.other / "hard.json"); }}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Unwritable, RefusedTarget,
    ::testing::Values(
        RefusalCase{"MissingDirectory", {"ALL", "--html", "/nonexistent/p.html"},
                    "baudstat: cannot write --html /nonexistent/p.html: No such file or directory"},
        RefusalCase{"ADirectory", {"ALL", "--json", "{other}"}, "baudstat: cannot write --json {other}: Is a directory"},
        RefusalCase{"UnderAFile", {"ALL", "--json", "old.json/a.json"},
                    "baudstat: cannot write --json old.json/a.json: Not a directory"},
        RefusalCase{"LinksInACircle", {"ALL", "--csv", "{other}/one"},
                    "baudstat: cannot write --csv {other}/one: Too many levels of symbolic links",
                    [](const Places& p) {
                      Link("two", p.other / "one");
                      Link("one", p.other / "two");
                    }},
        RefusalCase{"OlderExportInAReadOnlyDirectory", {"ALL", "--json", "{other}/ro/old.json"},
                    "baudstat: cannot write --json {other}/ro/old.json: Permission denied", kReadOnlyPlace, true},
        RefusalCase{"NewExportInAReadOnlyDirectory", {"ALL", "--json", "{other}/ro/new.json"},
                    "baudstat: cannot write --json {other}/ro/new.json: Permission denied", kReadOnlyPlace, true},
        RefusalCase{"ReadOnlyFile", {"ALL", "--csv", "{other}/old.json"},
                    "baudstat: cannot write --csv {other}/old.json: Permission denied",
                    [](const Places& p) { fs::permissions(p.other / "old.json", fs::perms::owner_read); }, true}),
    CaseName());

// What a plain run on the demo board writes, as the exports to compare with.
struct Reference {
  std::string report;
  std::string json;
  std::string csv;
};

const Reference& DemoReference() {
  static const Reference reference = [] {
    TempDirectory board;
    CopyDemoBoard(board);
    const BinaryRun run = RunBaudstat(board.Path(), {"ALL", "-j", "1", "--json", "r.json", "--csv", "r.csv"});
    EXPECT_EQ(run.status, 0) << run.errors;
    return Reference{board.Read("BAUDSTAT.RPT"), board.Read("r.json"), board.Read("r.csv")};
  }();
  return reference;
}

// An export to a link, a device or a FIFO: written as a shell's `>` writes.
TEST(ExportThroughALink, ReplacesTheFileItLeadsToAndKeepsTheLink) {
  const Places places;
  places.other.WriteFile("real.json", kOlderExport);
  Link(places.other / "real.json", places.board / "link.json");
  Link(places.other / "new.json", places.board / "dangling.json");
  const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--json", "link.json", "--csv", "dangling.json"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(fs::is_symlink(places.board / "link.json"));
  EXPECT_TRUE(fs::is_symlink(places.board / "dangling.json"));
  EXPECT_EQ(places.other.Read("real.json"), DemoReference().json);
  EXPECT_EQ(places.other.Read("new.json"), DemoReference().csv);
  EXPECT_EQ(places.board.Read("BAUDSTAT.RPT"), DemoReference().report);
  EXPECT_EQ(places.other.Read("old.json"), kOlderExport);
}

TEST(ExportThroughALink, ToStandardOutputInAFileLeavesTheLinkALink) {
  const Places places;
  Link("/proc/self/fd/1", places.board / "out.json");
  const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--json", "out.json"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(fs::read_symlink(places.board / "out.json"), "/proc/self/fd/1");
  EXPECT_EQ(run.output, DemoReference().json) << "the file standard output went to holds the export";
}

// A path that names what standard output is (here a file) is standard
// output, as "-" is: the export alone lands there, the screen kept off it.
TEST(ExportToStandardOutputByName, HoldsTheExportAlone) {
  const Places places;
  for (const char* path : {"/dev/stdout", "/proc/self/fd/1"}) {
    const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--csv", path});
    EXPECT_EQ(run.status, 0) << path << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << path;
    EXPECT_EQ(run.output, DemoReference().csv) << path;
  }
  struct stat facts {};
  ASSERT_EQ(lstat("/dev/stdout", &facts), 0);
  EXPECT_TRUE(S_ISLNK(facts.st_mode)) << "the host's link is left as it was";
}

TEST(ExportToStandardOutputByName, BesideTheDashIsOneFileTwice) {
  const Places places;
  const Snapshot before = Take(places.board.Path());
  const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--json", "-", "--csv", "/dev/stdout"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "baudstat: --json - and --csv /dev/stdout both write to one file\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Take(places.board.Path()), before);
}

TEST(ExportToADevice, NullTakesItAndStaysTheDevice) {
  const Places places;
  const Snapshot before = Take(places.board.Path());
  const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--json", "/dev/null", "--csv", "/dev/../dev/null"});
  // Two exports to one device are two exports to one file.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "baudstat: --json /dev/null and --csv /dev/../dev/null both write to one file\n");
  const BinaryRun one = RunBaudstat(places.board.Path(), {"ALL", "--json", "/dev/null"});
  EXPECT_EQ(one.status, 0) << one.errors;
  EXPECT_EQ(one.errors, "");
  struct stat facts {};
  ASSERT_EQ(lstat("/dev/null", &facts), 0);
  EXPECT_TRUE(S_ISCHR(facts.st_mode));
  Snapshot after = Take(places.board.Path());
  EXPECT_EQ(after["BAUDSTAT.RPT"], "file " + DemoReference().report);
  after["BAUDSTAT.RPT"] = before.at("BAUDSTAT.RPT");
  EXPECT_EQ(after, before);
}

TEST(ExportToADevice, FullFailsWithTheFileNamed) {
  const Places places;
  const BinaryRun run = RunBaudstat(places.board.Path(), {"ALL", "--json", "/dev/full"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.errors, "baudstat: cannot write --json /dev/full: No space left on device - failure 61 (disk full)\n");
}

TEST(ExportToAFifo, IsWrittenIntoItAsItStands) {
  const Places places;
  places.other.MakeFifo("pipe");
  std::string read;
  std::thread reader([&] {
    const int fd = open((places.other / "pipe").c_str(), O_RDONLY);
    if (fd < 0) return;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) read.append(buffer, static_cast<size_t>(n));
    close(fd);
  });
  BinaryRequest request;
  request.directory = places.board.Path();
  request.arguments = {"ALL", "--csv", places.other / "pipe"};
  request.timeoutSeconds = 60;
  const BinaryRun run = RunBaudstat(request);
  // A program that never opened the FIFO leaves the reader waiting for a
  // writer: one that writes nothing lets it go.
  if (const int release = open((places.other / "pipe").c_str(), O_WRONLY | O_NONBLOCK); release >= 0) close(release);
  reader.join();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(read, DemoReference().csv);
  EXPECT_TRUE(fs::is_fifo(places.other / "pipe"));
}

// A limit on the size of a file: the export fails as it is written, status
// 3, the file named; the older export stays whole, nothing is left beside
// it, and the report written before it is whole.
struct SizeLimitCase {
  const char* name;
  const char* option;
};

void PrintTo(const SizeLimitCase& c, std::ostream* out) { *out << c.name; }

class FileSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(FileSizeLimit, KeepsTheOlderExportWhole) {
  const Places places;
  const Snapshot before = Take(places.board.Path());
  BinaryRequest request;
  request.directory = places.board.Path();
  request.arguments = {"ALL", GetParam().option, "old.json"};
  request.limits = "ulimit -f 8";  // 8 KiB: the report fits, neither the JSON nor the page does
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.errors,
            std::string("baudstat: cannot write ") + GetParam().option + " old.json: File too large - failure 61 (disk full)\n");
  Snapshot after = Take(places.board.Path());
  EXPECT_EQ(after["BAUDSTAT.RPT"], "file " + DemoReference().report);
  after["BAUDSTAT.RPT"] = before.at("BAUDSTAT.RPT");
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Exports, FileSizeLimit,
                         ::testing::Values(SizeLimitCase{"Json", "--json"}, SizeLimitCase{"Html", "--html"}),
                         CaseName());

// A host that gives no thread beyond the first: the scan runs on fewer
// threads, down to one, with the same result.
class ThreadLimit : public ::testing::TestWithParam<const char*> {};

TEST_P(ThreadLimit, MeansFewerWorkersAndTheSameResult) {
  if (geteuid() == 0 && !RunsAsNobody()) GTEST_SKIP() << "root ignores the limit, and there is no user nobody";
  // The leak sanitizer's check at the end needs a thread of its own.
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitized build cannot end without another thread";
  const Places places;
  BinaryRequest request;
  request.directory = places.board.Path();
  request.arguments = {"ALL", "-j", GetParam(), "--json", "{other}/t.json"};
  request.arguments = places.Fill(request.arguments);
  request.asNobody = true;
  request.limits = "ulimit -u 1";
  request.timeoutSeconds = 120;
  fs::remove(places.board / "BAUDSTAT.RPT");  // for nobody to write anew
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(places.other.Read("t.json"), DemoReference().json);
  EXPECT_EQ(places.board.Read("BAUDSTAT.RPT"), DemoReference().report);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ThreadLimit, ::testing::Values("2", "4", "15"));

// Memory limits from roomy to tight, on a log large enough to be cut into
// pieces for 15 threads: each run either ends as it would with room, or
// with failure 7 and the report and the export as they were; never with an
// abort, and never with a partial file.
TEST(MemoryLimit, EndsInFailureSevenOrTheFullResultNeverAnAbort) {
  if (kSanitizedBuild) GTEST_SKIP() << "the address sanitizer's shadow memory alone is beyond every limit tried";
  TempDirectory board;
  CopyDemoBoard(board);
  std::string log = board.Read("ACTIVITY.1");
  log.erase(log.find_last_not_of('\x1a') + 1);
  std::string big;
  while (big.size() < (24u << 20)) big += log;
  board.WriteFile("ACTIVITY.1", big);
  const BinaryRun roomy = RunBaudstat(board.Path(), {"ALL", "-j", "1", "--json", "ref.json"});
  ASSERT_EQ(roomy.status, 0) << roomy.errors;
  const std::string report = board.Read("BAUDSTAT.RPT");
  const std::string json = board.Read("ref.json");
  int outOfMemory = 0;
  for (int limitKb = 64000; limitKb >= 8000; limitKb -= 4000) {
    SCOPED_TRACE("ulimit -v " + std::to_string(limitKb));
    board.WriteFile("BAUDSTAT.RPT", kOlderReport);
    board.WriteFile("v.json", kOlderExport);
    BinaryRequest request;
    request.directory = board.Path();
    request.arguments = {"ALL", "-j", "15", "--json", "v.json"};
    request.limits = "ulimit -v " + std::to_string(limitKb);
    request.timeoutSeconds = 120;
    const BinaryRun run = RunBaudstat(request);
    // Below what the loader needs the program never starts.
    if (run.status == 127 && run.errors.find("error while loading shared libraries") != std::string::npos) continue;
    if (run.status == 3) {
      ++outOfMemory;
      // The line names the log being read when memory ran out.
      EXPECT_TRUE(run.errors.starts_with("baudstat: failure 7 (out of memory)")) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      const std::string reportAfter = board.Read("BAUDSTAT.RPT");
      EXPECT_TRUE(reportAfter == kOlderReport || reportAfter == report);
      // Memory may run out after the export is written (the final screen):
      // then it is whole and new, never partial.
      const std::string exportAfter = board.Read("v.json");
      EXPECT_TRUE(exportAfter == kOlderExport || exportAfter == json) << exportAfter.size() << " bytes";
    } else {
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(board.Read("BAUDSTAT.RPT"), report);
      EXPECT_EQ(board.Read("v.json"), json);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(board.Path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
    }
  }
  RecordProperty("runs_out_of_memory", outOfMemory);
}

}  // namespace
}  // namespace baudstat::testing
