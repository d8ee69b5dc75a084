// The exports from the command line of the built program: standard output
// that holds only the export (so that `baudstat ALL --json - | jq` works), an
// export to a file beside the usual screen, and every refused option or
// value: one line on standard error, status 2, nothing else done.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "program/run_binary.h"
#include "support/case_name.h"
#include "support/schema_check.h"

namespace baudstat::testing {
namespace {

constexpr const char* kBottomLeftCorner = "\u255A";
constexpr const char* kCsvHeader = "scope,node,protocol,bps,downloads,cps_total,cps_average,kind\r\n";

struct BoardRun {
  BinaryRun run;
  std::string report;
  std::string exported;  // the export file, when one was asked for
};

BoardRun RunOnDemoBoard(const std::vector<std::string>& arguments, const std::string& reportName,
                        const std::string& exportName = "") {
  TempDirectory board;
  CopyDemoBoard(board);
  BoardRun result;
  result.run = RunBaudstat(board.Path(), arguments);
  result.report = board.Read(reportName);
  if (!exportName.empty()) result.exported = board.Read(exportName);
  return result;
}

struct StandardOutputCase {
  const char* name;
  std::vector<std::string> arguments;  // the export to standard output
  std::vector<std::string> toFile;     // the same export to audit.out
  const char* reportName;
  bool json;
};

void PrintTo(const StandardOutputCase& c, std::ostream* out) { *out << c.name; }

class ExportToStandardOutput : public ::testing::TestWithParam<StandardOutputCase> {};

TEST_P(ExportToStandardOutput, HoldsOnlyTheExport) {
  const StandardOutputCase& c = GetParam();
  const BoardRun piped = RunOnDemoBoard(c.arguments, c.reportName);
  EXPECT_EQ(piped.run.status, 0) << piped.run.errors;
  EXPECT_TRUE(piped.run.errors.empty()) << piped.run.errors;
  EXPECT_EQ(piped.run.output.find(kBottomLeftCorner), std::string::npos) << "the final screen is not printed";
  EXPECT_EQ(piped.run.output.find("DOWNLOAD AUDITOR"), std::string::npos);
  if (c.json) {
    // A reader of the whole text as one document, as jq reads it.
    EXPECT_TRUE(nlohmann::json::accept(piped.run.output)) << piped.run.output;
    KeepForSchemaCheck(piped.run.output);
  } else {
    EXPECT_TRUE(piped.run.output.starts_with(kCsvHeader)) << piped.run.output;
  }
  // The same export as a file, and the same report as the run without it.
  const BoardRun toFile = RunOnDemoBoard(c.toFile, c.reportName, "audit.out");
  EXPECT_EQ(toFile.run.status, 0) << toFile.run.errors;
  EXPECT_EQ(piped.run.output, toFile.exported);
  const BoardRun plain = RunOnDemoBoard({c.arguments.front()}, c.reportName);
  EXPECT_FALSE(plain.report.empty());
  EXPECT_EQ(piped.report, plain.report);
  EXPECT_EQ(toFile.report, plain.report);
  EXPECT_EQ(toFile.run.output, plain.run.output) << "with the export in a file the screen is printed as ever";
  EXPECT_EQ(toFile.run.errors, plain.run.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportToStandardOutput,
    ::testing::Values(StandardOutputCase{"AllAsJson", {"ALL", "--json", "-"}, {"ALL", "--json", "audit.out"}, "BAUDSTAT.RPT", true},
                      StandardOutputCase{"NodeSevenAsJson", {"7", "--json=-"}, {"7", "--json=audit.out"}, "BAUDSTAT.7", true},
                      StandardOutputCase{"NodeSevenAsCsv", {"7", "--csv", "-"}, {"7", "--csv", "audit.out"}, "BAUDSTAT.7", false},
                      StandardOutputCase{"AllAsCsvOnThreeThreads",
                                         {"ALL", "--csv", "-", "-j", "3"},
                                         {"ALL", "--csv", "audit.out", "--jobs=3"},
                                         "BAUDSTAT.RPT",
                                         false}),
    CaseName{});

TEST(ExportToAFile, TheCsvHoldsARowPerProtocolAndSpeedOfTheNode) {
  const BoardRun run = RunOnDemoBoard({"7", "--csv", "audit.csv"}, "BAUDSTAT.7", "audit.csv");
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  ASSERT_TRUE(run.exported.starts_with(kCsvHeader)) << run.exported;
  size_t countedRows = 0;
  for (size_t start = std::string(kCsvHeader).size(); start < run.exported.size();) {
    const size_t end = run.exported.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string row = run.exported.substr(start, end - start);
    EXPECT_TRUE(row.starts_with("node,7,")) << row;
    const bool counted = row.ends_with(",counted");
    EXPECT_TRUE(counted || row.ends_with(",other_speed")) << row;
    countedRows += counted ? 1 : 0;
    start = end + 2;
  }
  // One detail line of the report for each counted row: the lines with a
  // name in the protocol column.
  const std::string indent(14, ' ');
  size_t detailLines = 0;
  for (size_t start = 0, end = run.report.find("\r\n"); end != std::string::npos;
       start = end + 2, end = run.report.find("\r\n", start)) {
    const std::string line = run.report.substr(start, end - start);
    if (line.size() > indent.size() && line.starts_with(indent) && line[indent.size()] != ' ' &&
        !line.starts_with(indent + "PROTOCOL")) {
      ++detailLines;
    }
  }
  EXPECT_GT(countedRows, 0u);
  EXPECT_EQ(countedRows, detailLines) << run.report;
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* problem;  // what the one line names
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedOption : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedOption, IsTheProblemAndTheHelpHintOnStandardErrorAndStatusTwo) {
  const RefusalCase& c = GetParam();
  TempDirectory board;
  CopyDemoBoard(board);
  const std::vector<std::filesystem::path> before(std::filesystem::directory_iterator(board.Path()), {});
  const BinaryRun run = RunBaudstat(board.Path(), c.arguments);
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_TRUE(run.output.empty()) << "no frame, no screen: " << run.output;
  ASSERT_FALSE(run.errors.empty());
  const size_t firstEnd = run.errors.find('\n');
  EXPECT_TRUE(run.errors.starts_with("baudstat: ")) << run.errors;
  EXPECT_NE(run.errors.substr(0, firstEnd).find(c.problem), std::string::npos) << run.errors;
  EXPECT_LT(firstEnd, 80u) << "the line fits the terminal: " << run.errors;
  EXPECT_EQ(run.errors.substr(firstEnd + 1), "Try 'baudstat --help' for more information.\n") << run.errors;
  const std::vector<std::filesystem::path> after(std::filesystem::directory_iterator(board.Path()), {});
  EXPECT_EQ(after.size(), before.size()) << "no report and no export written";
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOption,
    ::testing::Values(
        RefusalCase{"Unknown", {"7", "--bogus"}, "unknown option '--bogus'"},
        RefusalCase{"UnknownWithValue", {"--colour=red", "7"}, "unknown option '--colour'"},
        RefusalCase{"UnknownNearAnOption", {"--jsno", "x"}, "unknown option '--jsno' (did you mean '--json'?)"},
        RefusalCase{"JsonWithoutValue", {"7", "--json"}, "--json needs a value"},
        RefusalCase{"CsvFollowedByAnOption", {"7", "--csv", "--json", "a.json"}, "--csv needs a value"},
        RefusalCase{"EmptyFileName", {"7", "--html="}, "--html needs a file name"},
        RefusalCase{"SinceNotADate", {"7", "--since", "yesterday"},  "--since 'yesterday' is not a date"},
        RefusalCase{"UntilNoDayOfTheCalendar", {"7", "--until", "1996-02-30"}, "--until '1996-02-30' is not a date"},
        RefusalCase{"SinceWithAFourDigitYearInTheLogForm", {"7", "--since", "03/01/1996"}, "is not a date"},
        RefusalCase{"SinceAfterUntil", {"ALL", "--since", "2000-01-02", "--until", "01/01/00"},
                    "--since 2000-01-02 is after --until 2000-01-01"},
        RefusalCase{"SinceAfterUntilAcrossTheCentury", {"ALL", "--until", "12/31/99", "--since", "01/01/00"},
                    "--since 2000-01-01 is after --until 1999-12-31"},
        RefusalCase{"JobsNotANumber", {"7", "-j", "many"}, "-j 'many' is not a whole number of jobs"},
        RefusalCase{"JobsNegative", {"7", "--jobs", "-2"}, "--jobs '-2' is not a whole number of jobs"},
        RefusalCase{"GivenTwice", {"7", "--json", "a", "--json", "b"}, "--json is given twice"},
        RefusalCase{"TwoExportsToStandardOutput", {"7", "--json", "-", "--csv", "-"},
                    "--json and --csv both write to standard output"},
        RefusalCase{"TwoExportsToOneFile", {"7", "--csv", "x", "--html", "x"}, "--csv and --html both write to x"},
        RefusalCase{"VersionTakesNoValue", {"7", "--version=2"}, "--version takes no value"}),
    CaseName{});

}  // namespace
}  // namespace baudstat::testing
