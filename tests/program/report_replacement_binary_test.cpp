// The built program's report on the host's files: a report in a directory
// that takes no new file is still rewritten in place (as nobody, so that
// permissions bind), a link named like the report is replaced itself, and
// runs at once writing the same report each leave it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "program/run_binary.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

// A run still going after this many seconds is killed with SIGKILL, which gives status 128 + 9 =
// 137, so a hang fails the checks for status 0.
constexpr int kTimeLimitSeconds = 60;

class ReportOnTheHost : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyDemoBoard(board);
    // Mode 0755 lets a run as nobody enter and list the directory, whatever mode it was created
    // with.
    fs::permissions(board.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override {
    // `board` is destroyed after TearDown, so the owner's rights come back first. The error_code
    // overload reports a failure without throwing.
    std::error_code ignored;
    fs::permissions(board.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  BinaryRun Run(bool asNobody = false) const {
    BinaryRequest request;
    request.directory = board.Path();
    request.arguments = {"7"};
    request.timeoutSeconds = kTimeLimitSeconds;
    request.asNobody = asNobody;
    return RunBaudstat(request);
  }
  // The iterator skips "." and "..", so an empty result means that the run left no dot file
  // behind.
  std::vector<std::string> Hidden() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(board.Path())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  }
  testing::TempDirectory board;
};

TEST_F(ReportOnTheHost, AWritableReportInADirectoryThatTakesNoNewFileIsRewritten) {
  if (!RunsAsNobody()) GTEST_SKIP() << "needs root to run as nobody";
  board.WriteFile("BAUDSTAT.7", "the report of an earlier run\r\n");
  // 0777 without the three execute bits is 0666: nobody may write this file without owning it.
  fs::permissions(board.Path() + "/BAUDSTAT.7", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                    ~fs::perms::others_exec);
  // Mode 0555 has no write bit, so nobody can neither create a file here nor rename one over the
  // report.
  fs::permissions(board.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const BinaryRun run = Run(true);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The earlier text lacks this heading, so finding it proves the rewrite.
  EXPECT_NE(board.Read("BAUDSTAT.7").find("PROTOCOL ANALYSIS FOR NODE 7"), std::string::npos);
  EXPECT_EQ(Hidden(), std::vector<std::string>{});
}

TEST_F(ReportOnTheHost, ALinkNamedLikeTheReportIsReplacedAndWhatItNamesIsLeftAlone) {
  const testing::TempDirectory outside;
  outside.WriteFile("precious", "not the board's");
  fs::create_symlink(outside.Path() + "/precious", board.Path() + "/BAUDSTAT.7");
  const BinaryRun run = Run();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(outside.Read("precious"), "not the board's");
  // is_symlink looks at the entry itself and does not follow it.
  EXPECT_FALSE(fs::is_symlink(board.Path() + "/BAUDSTAT.7"));
  EXPECT_NE(board.Read("BAUDSTAT.7").find("PROTOCOL ANALYSIS FOR NODE 7"), std::string::npos);
}

TEST_F(ReportOnTheHost, RunsAtOnceWritingOneReportEachLeaveItWhole) {
  // This run alone sets the text that later runs on the same logs must reproduce byte for byte.
  ASSERT_EQ(Run().status, 0);
  const std::string whole = board.Read("BAUDSTAT.7");
  ASSERT_FALSE(whole.empty());
  for (int pair = 0; pair < 20; ++pair) {
    // launch::async gives each run its own thread, so the two can overlap. Both get() calls return
    // before the report is read.
    auto first = std::async(std::launch::async, [this] { return Run(); });
    auto second = std::async(std::launch::async, [this] { return Run(); });
    EXPECT_EQ(first.get().status, 0);
    EXPECT_EQ(second.get().status, 0);
    ASSERT_EQ(board.Read("BAUDSTAT.7"), whole) << "pair " << pair << " left a mixed report";
  }
  EXPECT_EQ(Hidden(), std::vector<std::string>{});
}

}  // namespace
}  // namespace baudstat::testing
