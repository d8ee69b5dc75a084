// The checks of the export paths on a file system without links or inodes:
// places are then told apart by their absolute paths and names, and a
// place that takes no new file is found by a fault.
#include "run/output_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "support/case_name.h"

namespace baudstat {
namespace {

struct Board {
  MemoryFileSystem memory;
  FaultyFileSystem files{memory};
  Environment environment;
  Board() {
    memory.SetCurrentDirectory("/board");
    for (const char* name : {"ACTIVITY.1", "ACTIVITY.7", "MAKEWILD.DAT", "BAUDSTAT.RPT"}) {
      memory.AddFile(std::string("/board/") + name, "bytes");
    }
    memory.AddFile("/etc/bbs/MAKEWILD.DAT", "bytes");
    memory.AddOther("/dev/tape");
    environment.path = "/etc/bbs";
  }
};

struct CheckCase {
  const char* name;
  std::vector<OutputTarget> targets;
  std::optional<std::string> refusal;
  std::function<void(Board&)> setUp = [](Board&) {};
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class OutputChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OutputChecks, RefuseTheFirstTargetFoundWrongAndLeaveNothingBehind) {
  Board board;
  GetParam().setUp(board);
  const DirectoryListing before = board.memory.ListDirectory("/board");
  ASSERT_EQ(before.error, 0);
  FileServices services(board.files, board.environment);
  EXPECT_EQ(OutputTargetRefusal(board.files, services, GetParam().targets), GetParam().refusal);
  const DirectoryListing after = board.memory.ListDirectory("/board");
  ASSERT_EQ(after.error, 0);
  EXPECT_EQ(after.entries.size(), before.entries.size()) << "the probe's file is removed again";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputChecks,
    ::testing::Values(
        CheckCase{"NoneAskedFor", {}, std::nullopt},
        CheckCase{"StandardOutputIsNotLookedAt", {{"--json", "-"}, {"--csv", "a.csv"}}, std::nullopt},
        CheckCase{"StandardOutputTwice", {{"--json", "-"}, {"--csv", "-"}}, "--json - and --csv - both write to one file"},
        CheckCase{"TheReportMayBeRewrittenInPlace", {{"--report", "a.rpt", true}}, std::nullopt,
                  [](Board& b) { b.files.RefuseNewFiles("*.rpt", EACCES); }},
        CheckCase{"ANewFile", {{"--json", "a.json"}}, std::nullopt},
        CheckCase{"AnotherDirectory", {{"--html", "/srv/www/p.html"}}, std::nullopt,
                  [](Board& b) { b.memory.AddDirectory("/srv/www"); }},
        CheckCase{"LogInOtherLetters", {{"--json", "activity.7"}},
                  "--json activity.7 is the board's activity log ACTIVITY.7"},
        CheckCase{"LogByAbsolutePath", {{"--csv", "/board/ACTIVITY.1"}},
                  "--csv /board/ACTIVITY.1 is the board's activity log ACTIVITY.1"},
        CheckCase{"LogByAPathWithDots", {{"--csv", "/board/./ACTIVITY.1"}},
                  "--csv /board/./ACTIVITY.1 is the board's activity log ACTIVITY.1"},
        CheckCase{"ALogNameWithFourDigitsIsNoLog", {{"--json", "ACTIVITY.1000"}}, std::nullopt},
        CheckCase{"AnActivityFileThatIsNoLog", {{"--json", "ACTIVITY.json"}}, std::nullopt},
        CheckCase{"ConfigurationAlongPath", {{"--html", "/etc/bbs/MAKEWILD.DAT"}},
                  "--html /etc/bbs/MAKEWILD.DAT is the board's configuration /etc/bbs/MAKEWILD.DAT",
                  [](Board& b) { b.memory.Remove("/board/MAKEWILD.DAT"); }},
        CheckCase{"AConfigurationAlongPathNotUsedIsFree", {{"--html", "/etc/bbs/MAKEWILD.DAT"}}, std::nullopt},
        CheckCase{"ReportWithoutAnExtension", {{"--json", "baudstat"}}, "--json baudstat is the board's report BAUDSTAT"},
        CheckCase{"OneFileRelativeAndAbsolute", {{"--json", "./a.json"}, {"--csv", "/board/a.json"}},
                  "--json ./a.json and --csv /board/a.json both write to one file"},
        CheckCase{"TwoFilesInOtherLetters", {{"--json", "a.json"}, {"--csv", "A.json"}}, std::nullopt},
        CheckCase{"MissingDirectory", {{"--html", "/nowhere/p.html"}},
                  "cannot write --html /nowhere/p.html: No such file or directory"},
        CheckCase{"ADirectory", {{"--json", "/etc/bbs"}}, "cannot write --json /etc/bbs: Is a directory"},
        CheckCase{"NeitherFileNorStream", {{"--csv", "/dev/tape"}},
                  "cannot write --csv /dev/tape: neither a file nor a character device or FIFO"},
        CheckCase{"NoNewFileBeside", {{"--json", "a.json"}}, "cannot write --json a.json: Permission denied",
                  [](Board& b) { b.files.RefuseNewFiles("*.json", EACCES); }},
        CheckCase{"TheFirstWrongOneIsNamed", {{"--json", "a.json"}, {"--csv", "/nowhere/a.csv"}, {"--html", "ACTIVITY.1"}},
                  "cannot write --csv /nowhere/a.csv: No such file or directory"}),
    CaseName());

}  // namespace
}  // namespace baudstat
