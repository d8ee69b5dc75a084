// The run_options fuzz target's kept inputs replayed in every build, and its
// check held to readings known right and known wrong, so that a replay that
// passes means something.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "checks/run_options_checks.h"
#include "support/case_name.h"
#include "support/read_file.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> KeptInputs() {
  std::vector<std::string> paths;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(BAUDSTAT_SOURCE_DIR) / "fuzz" / kind / "run_options";
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string KeptInputName(const ::testing::TestParamInfo<std::string>& info) {
  const fs::path path(info.param);
  std::string name = path.parent_path().parent_path().filename().string() + "_" + path.filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class RunOptionsKeptInput : public ::testing::TestWithParam<std::string> {};

TEST_P(RunOptionsKeptInput, PassesTheCheck) { EXPECT_EQ(fuzz::CheckRunOptions(ReadFile(GetParam())), ""); }

INSTANTIATE_TEST_SUITE_P(FuzzInputs, RunOptionsKeptInput, ::testing::ValuesIn(KeptInputs()), KeptInputName);

TEST(RunOptionsFuzzReference, CutsTheInputIntoArgumentsAtEachNul) {
  EXPECT_EQ(fuzz::ArgumentsOf(""), std::vector<std::string>{});
  EXPECT_EQ(fuzz::ArgumentsOf("7"), std::vector<std::string>{"7"});
  EXPECT_EQ(fuzz::ArgumentsOf(std::string("a\0\0b\0", 5)), (std::vector<std::string>{"a", "", "b", ""}));
}

struct ReferenceCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> nodeWords;
  bool information;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }

class RunOptionsFuzzReferenceWords : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(RunOptionsFuzzReferenceWords, TellsTheNodeWordsFromTheOptions) {
  const fuzz::ReferenceReading reading = fuzz::ReadReference(GetParam().arguments);
  EXPECT_EQ(reading.nodeWords, GetParam().nodeWords);
  EXPECT_EQ(reading.information.has_value(), GetParam().information);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsFuzzReferenceWords,
    ::testing::ValuesIn(std::vector<ReferenceCase>{
        {"ValueTaken", {"3", "--json", "a.json", "4"}, {"3", "4"}, false},
        {"ValueAfterEqualsTakesNothing", {"--json=a", "4"}, {"4"}, false},
        {"OptionIsNoValue", {"--csv", "-j", "2", "5"}, {"5"}, false},
        {"ShortLookalikesAreWords", {"-3", "-hx", "-H", "-c4", "-"}, {"-3", "-hx", "-H", "-c4", "-"}, false},
        {"JoinedShortValuesAreOptions", {"-j4", "-j=2", "-Cboard", "5"}, {"5"}, false},
        {"UnknownTakesNoValue", {"--bogus", "x"}, {"x"}, false},
        {"EndOfOptions", {"ALL", "--", "-h", "--json"}, {"ALL", "-h", "--json"}, false},
        {"HelpAsAValueStillHelps", {"--json", "-h"}, {}, true},
        {"HelpWithAValueIsNoHelp", {"--help=yes"}, {}, false},
        {"SlashQuestionAlone", {"/?"}, {}, true},
        {"SlashQuestionWithMoreIsWords", {"/?", "3"}, {"/?", "3"}, false},
    }),
    CaseName());

struct WrongReadingCase {
  std::string name;
  std::vector<std::string> arguments;
  std::variant<RunOptions, OptionsError> read;
};

void PrintTo(const WrongReadingCase& c, std::ostream* out) { *out << c.name; }

RunOptions Audit(std::string nodeText) {
  RunOptions options;
  options.run.nodeText = std::move(nodeText);
  return options;
}

RunOptions WithJobs(RunOptions options, int32_t jobs) {
  options.run.jobs = jobs;
  return options;
}

RunOptions WithCsv(RunOptions options, std::string path) {
  options.run.exports.csvPath = std::move(path);
  return options;
}

RunOptions WithReport(RunOptions options, ReportTarget report) {
  options.run.report = std::move(report);
  return options;
}

class RunOptionsFuzzCheckNotices : public ::testing::TestWithParam<WrongReadingCase> {};

TEST_P(RunOptionsFuzzCheckNotices, AWrongReading) {
  EXPECT_NE(fuzz::CheckRunOptionsReading(GetParam().arguments, GetParam().read), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsFuzzCheckNotices,
    ::testing::ValuesIn(std::vector<WrongReadingCase>{
        {"ValueInTheNodeText", {"3", "--json", "a", "4"}, Audit("3 a 4")},
        {"WordsJoinedByTwoBlanks", {"1", "2"}, Audit("1  2")},
        {"HelpRefused", {"--help", "--bogus"}, OptionsError{"baudstat: unknown option '--bogus'"}},
        {"PlainWordsRefused", {"7"}, OptionsError{"baudstat: unknown option '7'"}},
        {"RefusalWithoutTheName", {"--bogus"}, OptionsError{"unknown option '--bogus'"}},
        {"RefusalOfTwoLines", {"--bogus"}, OptionsError{"baudstat: unknown\noption '--bogus'"}},
        {"RefusalWithARawEscape", {"--bo\x1bgus"}, OptionsError{"baudstat: unknown option '--bo\x1bgus'"}},
        {"RefusalOf80Columns", {"--bogus"}, OptionsError{"baudstat: unknown option '" + std::string(59, 'b') + "'"}},
        {"GluedJobsAsNodeText", {"-j7"}, Audit("-j7")},
        {"ReportLost", {"--report", "r.txt"}, Audit("")},
        {"ReportToStandardOutputAsAFile", {"--report", "-"},
         WithReport(Audit(""), ReportTarget{ReportPlace::kFile, "-"})},
        {"NoReportIgnored", {"--no-report"}, Audit("")},
        {"UnknownOptionAccepted", {"--bogus"}, Audit("")},
        {"ValueOnHelpAccepted", {"--help=1", "3"}, Audit("3")},
        {"OtherJobs", {"--jobs", "4"}, WithJobs(Audit(""), 5)},
        {"JobsUnasked", {"3"}, WithJobs(Audit("3"), 2)},
        {"OtherFile", {"--csv", "a"}, WithCsv(Audit(""), "b")},
        {"ExportLost", {"--csv=a"}, Audit("")},
        {"HelpWithNodeText", {"3", "-h"}, Audit("3")},
    }),
    CaseName());

TEST(RunOptionsFuzzCheck, PassesTheRealReadingOfEachKindOfArguments) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"", "12"}, {"3", "--json", "a.json", "4"}, {"-j", "007", "--since=03/01/96", "ALL"},
           {"--jobs", "x", "-h"}, {"--json", "-", "--csv", "-"}, {"--bogus\nname"}, {"--version", "--help=1"},
           {"-j7", "-C", "b", "--report", "-", "3"}, {"--no-report", "--json=-", "ALL"}, {"--jsno", "x"},
           {"--" + std::string(300, 'x')}, {"--report", "r", "--csv", "r"}, {"-Cb\x07", "--report=x"}}) {
    EXPECT_EQ(fuzz::CheckRunOptionsReading(arguments, ReadRunOptions(arguments)), "")
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace baudstat::testing
