// The built program run in a directory with its output in a file: the
// report it writes, the plain final screen it prints and its exit status.
#include <gtest/gtest.h>

#include "program/run_binary.h"
#include "support/case_name.h"
#include "support/board.h"

namespace baudstat::testing {
namespace {

// The frame's bottom-left corner, as UTF-8 (the top border has scrolled away
// when the run gives the screen back).
constexpr const char* kBottomLeftCorner = "\u255A";

// Every test gets its own copy of the demo board, so a report written by one can't satisfy
// another.
class Binary : public ::testing::Test {
 protected:
  void SetUp() override { CopyDemoBoard(board); }
  TempDirectory board;
};

TEST_F(Binary, NodeSevenWritesTheReportAndPrintsThePlainScreen) {
  const BinaryRun run = RunBaudstat(board.Path(), {"7"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(board.Exists("BAUDSTAT.7"));
  // The output is the final screen and not a log of everything shown, so both messages must still
  // be standing on it at the end.
  EXPECT_NE(run.output.find("Locating  log from node:  7"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Writing report for node:  7"), std::string::npos);
  EXPECT_NE(run.output.find(kBottomLeftCorner), std::string::npos);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no control sequences without a terminal";
  // Screen rows are padded with blanks to their full width, so a blank before a line end would
  // mean the padding had been printed.
  EXPECT_EQ(run.output.find(" \n"), std::string::npos) << "trailing blanks are removed";
  EXPECT_TRUE(run.errors.empty());
  const std::string report = board.Read("BAUDSTAT.7");
  // The report keeps DOS line ends, unlike the printed screen.
  EXPECT_NE(report.find("THE DEMO BOARD BBS\r\n"), std::string::npos);
  EXPECT_NE(report.find("PROTOCOL ANALYSIS FOR NODE 7\r\n"), std::string::npos);
}

TEST_F(Binary, AllNodesWritesTheCombinedReport) {
  const BinaryRun run = RunBaudstat(board.Path(), {"ALL"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(board.Read("BAUDSTAT.RPT").find("PROTOCOL ANALYSIS FOR COMBINED NODES"), std::string::npos);
  // The node number is overwritten in place as the search goes on, so 250 on the final screen
  // shows that it reached the highest node.
  EXPECT_NE(run.output.find("Locating  log from node:  250"), std::string::npos);
}

// Without an argument the program prompts for the node, and the answer leads to the same report as
// the argument 7 does.
TEST_F(Binary, NodeTypedOnStandardInput) {
  const BinaryRun run = RunBaudstat(board.Path(), {}, "7\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(board.Exists("BAUDSTAT.7"));
}

// A null stdinText runs the program with its standard input closed. An empty errorsContain demands
// that nothing at all is written to the error output.
struct EndCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* stdinText;
  int status;
  std::string errorsContain;
};

class Ends : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override { CopyDemoBoard(board); }
  TempDirectory board;
};

TEST_P(Ends, WithItsStatusAndDiagnostic) {
  const EndCase& c = GetParam();
  const BinaryRun run = RunBaudstat(board.Path(), c.arguments, c.stdinText);
  EXPECT_EQ(run.status, c.status) << run.output << run.errors;
  if (c.errorsContain.empty()) {
    EXPECT_TRUE(run.errors.empty()) << run.errors;
  } else {
    EXPECT_NE(run.errors.find(c.errorsContain), std::string::npos) << run.errors;
    // The first line end must also be the last character: in "ab\n" it is found at 2, which is the
    // size 3 less 1. A second line or a missing line end fails.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
  }
  // Holds for each case, as none of them may leave a report behind, whatever the exit status.
  EXPECT_FALSE(board.Exists("BAUDSTAT.7"));
}

// The statuses form a scale: 0 for leaving at the prompt, 1 for a node without a log, 2 for a node
// number outside 1 to 250, 3 for a failure of the program. 99999999999 is too large for a 32-bit
// integer, so it ends as a failure and not as a number out of range.
INSTANTIATE_TEST_SUITE_P(
    Runs, Ends,
    ::testing::Values(EndCase{"EmptyInputIsEscape", {}, "", 0, ""},
                      EndCase{"ClosedInputIsEscape", {}, nullptr, 0, ""},
                      EndCase{"MissingLog", {"9"}, "", 1, "baudstat: no activity log found"},
                      EndCase{"NodeZero", {"0"}, "", 2, "Node 0 does not support protocol transfers!"},
                      EndCase{"PromptOutOfRange", {}, "300\n", 2, "Valid node numbers must be between 1 - 250"},
                      EndCase{"Overflow", {"99999999999"}, "", 3, "failure 6"}),
    CaseName{});

TEST(BinaryConfig, MissingConfigurationIsAFailureWithItsMessage) {
  TempDirectory empty;
  // The configuration is looked for along PATH as well as in the directory, so PATH is pointed at
  // nothing; otherwise the machine's own setting could affect the result.
  const BinaryRun run = RunBaudstat(empty.Path(), {"7"}, "", {"PATH=/nonexistent"});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.errors.find("Unable to locate MAKEWILD.DAT in the DOS path."), std::string::npos) << run.errors;
  // The error codes go to the screen, and so to standard output, while the message for the user
  // goes to the error output.
  EXPECT_NE(run.output.find("ECode error: 258, Element: 0"), std::string::npos) << run.output;
}

struct InformationCase {
  const char* name;
  const char* argument;
  const char* expected;
};

class Information : public ::testing::TestWithParam<InformationCase> {};

// The directory is empty, and a normal run there would end with status 3 for the missing
// configuration. Status 0 therefore shows that these options are answered before it is looked for.
TEST_P(Information, PrintsAndExitsWithoutRunning) {
  TempDirectory empty;
  const BinaryRun run = RunBaudstat(empty.Path(), {GetParam().argument});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(kBottomLeftCorner), std::string::npos) << "no frame drawn";
}

// The DOS spelling /? must be taken as an option and not as a node number.
INSTANTIATE_TEST_SUITE_P(Options, Information,
                         ::testing::Values(InformationCase{"Help", "--help", "Usage: baudstat"},
                                           InformationCase{"ShortHelp", "-h", "Usage: baudstat"},
                                           InformationCase{"DosHelp", "/?", "Usage: baudstat"},
                                           InformationCase{"Version", "--version", "baudstat 1.20"}),
                         CaseName{});

}  // namespace
}  // namespace baudstat::testing
