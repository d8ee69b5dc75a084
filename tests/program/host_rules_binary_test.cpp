// The built program under the host's rules for finding files, run as nobody
// so that permissions bind also when the tests run as root: empty PATH
// entries, and directories that may be entered but not listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/run_binary.h"
#include "support/case_name.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeLimitSeconds = 60;
constexpr const char* kConfigName = "MAKEWILD.DAT";

// Entered and written by anyone, listed by no one (the owner included, so
// that the case means the same to a user who is not root).
constexpr fs::perms kUnlistedBoard = fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                     fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec;
// Entered by anyone, listed and written by no one.
constexpr fs::perms kUnlistedDirectory = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kOpenDirectory = fs::perms::all;

class HostRules : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() == 0 && !RunsAsNobody()) GTEST_SKIP() << "root without a user nobody: permissions would not bind";
    CopyDemoBoard(board);
    fs::permissions(board.Path(), kOpenDirectory);
    fs::permissions(elsewhere.Path(), kOpenDirectory);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(board.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(elsewhere.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  BinaryRun Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const {
    BinaryRequest request;
    request.directory = board.Path();
    request.arguments = arguments;
    request.environment = environment;
    request.timeoutSeconds = kTimeLimitSeconds;
    request.asNobody = true;
    return RunBaudstat(request);
  }
  TempDirectory board;
  TempDirectory elsewhere;
};

// The board's logs are found by their names, and the logs that are missing
// count as absent, as in a board that may be listed: the run and its
// report are the same.
TEST_F(HostRules, ABoardThatMayNotBeListedIsReadLogByLog) {
  const BinaryRun listed = Run({"ALL"});
  ASSERT_EQ(listed.status, 0) << listed.errors;
  const std::string report = board.Read("BAUDSTAT.RPT");
  fs::remove(board / "BAUDSTAT.RPT");

  fs::permissions(board.Path(), kUnlistedBoard);
  const BinaryRun unlisted = Run({"ALL"});
  fs::permissions(board.Path(), kOpenDirectory);
  EXPECT_EQ(unlisted.status, 0) << unlisted.errors << unlisted.output;
  EXPECT_EQ(unlisted.errors, "");
  EXPECT_EQ(unlisted.output, listed.output);
  ASSERT_TRUE(board.Exists("BAUDSTAT.RPT"));
  EXPECT_EQ(board.Read("BAUDSTAT.RPT"), report);
}

struct PathCase {
  const char* name;
  const char* before;  // PATH up to the configuration's directory
  const char* after;   // PATH from after it
  fs::perms directoryMode;
};

class ConfigAlongThePath : public HostRules, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ConfigAlongThePath, IsFound) {
  const PathCase& c = GetParam();
  fs::rename(board / kConfigName, elsewhere / kConfigName);
  fs::permissions(elsewhere / kConfigName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(elsewhere.Path(), c.directoryMode);
  const BinaryRun run = Run({"7"}, {"PATH=" + std::string(c.before) + elsewhere.Path() + c.after});
  fs::permissions(elsewhere.Path(), kOpenDirectory);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output.find("Unable to locate"), std::string::npos) << run.output;
  ASSERT_TRUE(board.Exists("BAUDSTAT.7"));
  EXPECT_NE(board.Read("BAUDSTAT.7").find("THE DEMO BOARD BBS\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConfigAlongThePath,
    ::testing::Values(PathCase{"LeadingEmptyEntry", ":", "", kOpenDirectory},
                      PathCase{"EmptyEntryBetween", "/nonexistent::", ":/usr/bin", kOpenDirectory},
                      PathCase{"DirectoryThatMayNotBeListed", "", "", kUnlistedDirectory},
                      PathCase{"EmptyEntryThenDirectoryThatMayNotBeListed", "::", "/", kUnlistedDirectory}),
    CaseName());

}  // namespace
}  // namespace baudstat::testing
