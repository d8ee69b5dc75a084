// Standard output that fails: the final screen cannot be printed, which is
// said on standard error, while the exit status stays the run's own. A
// reader that went away, or an output closed from the start, is no failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/run_binary.h"

namespace baudstat::testing {
namespace {

constexpr const char* kScreenLost = "baudstat: the screen could not be written to standard output";

struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;
  Stream output;
  int status;
  bool screenLostSaid;
  std::string diagnostic;  // the start of a line standard error also holds ("" for none)
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class StandardOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(StandardOutput, IsSaidToHaveFailedOnlyWhenItDid) {
  const OutputCase& c = GetParam();
  const testing::TempDirectory board;
  CopyDemoBoard(board);
  BinaryRequest request;
  request.directory = board.Path();
  request.arguments = c.arguments;
  request.timeoutSeconds = 60;
  request.output = c.output;
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, c.status) << run.errors;
  EXPECT_EQ(run.errors.find(kScreenLost) != std::string::npos, c.screenLostSaid) << run.errors;
  if (c.screenLostSaid) {
    EXPECT_NE(run.errors.find("No space left on device)\n"), std::string::npos) << run.errors;
  }
  if (!c.diagnostic.empty()) {
    EXPECT_NE(run.errors.find("baudstat: " + c.diagnostic), std::string::npos) << run.errors;
  }
  const size_t lines = std::count(run.errors.begin(), run.errors.end(), '\n');
  EXPECT_EQ(lines, (c.screenLostSaid ? 1u : 0u) + (c.diagnostic.empty() ? 0u : 1u)) << run.errors;
  EXPECT_EQ(board.Exists("BAUDSTAT.7"), c.status == 0) << "the report does not depend on the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StandardOutput,
    ::testing::Values(OutputCase{"FullDevice", {"7"}, Stream::kFull, 0, true, ""},
                      OutputCase{"FullDeviceOnAFailedRun", {"9"}, Stream::kFull, 1, true,
                                 "no activity log found: ACTIVITY.9 is not in "},
                      OutputCase{"ReaderGone", {"7"}, Stream::kBrokenPipe, 0, false, ""},
                      OutputCase{"Closed", {"7"}, Stream::kClosed, 0, false, ""},
                      OutputCase{"File", {"7"}, Stream::kFile, 0, false, ""}),
    [](const ::testing::TestParamInfo<OutputCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace baudstat::testing
