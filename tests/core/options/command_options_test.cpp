#include "core/options/command_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace baudstat {
namespace {

constexpr const char* kUsageTail = "; usage: baudstat [OPTION]... [NODE | ALL | *]";

std::string Shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "none"; }
std::string Shown(const std::optional<CalendarDate>& date) { return date ? IsoDateText(*date) : "none"; }

}  // namespace

// Found by the test framework's printer through the type's namespace.
void PrintTo(const RunOptions& options, std::ostream* out) {
  *out << "request " << static_cast<int>(options.request) << ", node text \"" << options.nodeText << "\", json "
       << Shown(options.jsonPath) << ", csv " << Shown(options.csvPath) << ", html " << Shown(options.htmlPath)
       << ", since " << Shown(options.dates.since) << ", until " << Shown(options.dates.until) << ", jobs "
       << options.jobs;
}

namespace {

using Expect = void (*)(RunOptions& options);

struct AcceptedCase {
  std::string name;
  std::vector<std::string> arguments;
  Expect expect;  // sets what differs from the defaults
};

std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) { return out << c.name; }

class AcceptedOptionsTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedOptionsTest, ReadsTheOptionsAndTheNodeText) {
  RunOptions expected;
  GetParam().expect(expected);
  const auto read = ReadRunOptions(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<RunOptions>(read)) << std::get<OptionsError>(read).line;
  EXPECT_EQ(std::get<RunOptions>(read), expected);
}

INSTANTIATE_TEST_SUITE_P(
    NodeText, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"NoArguments", {}, [](RunOptions&) {}},
        {"OneNode", {"7"}, [](RunOptions& o) { o.nodeText = "7"; }},
        {"WordsJoinedBySingleBlanks", {"ALL", "X"}, [](RunOptions& o) { o.nodeText = "ALL X"; }},
        {"EmptyArgumentKeepsItsBlank", {"", "12"}, [](RunOptions& o) { o.nodeText = " 12"; }},
        {"BlanksInsideAnArgumentKept", {"1 2", "3"}, [](RunOptions& o) { o.nodeText = "1 2 3"; }},
        {"NegativeNumberIsNodeText", {"-3"}, [](RunOptions& o) { o.nodeText = "-3"; }},
        {"OtherShortWordIsNodeText", {"-x"}, [](RunOptions& o) { o.nodeText = "-x"; }},
        {"UppercaseHIsNodeText", {"-H"}, [](RunOptions& o) { o.nodeText = "-H"; }},
        {"JobsGluedToItsValueIsNodeText", {"-j4"}, [](RunOptions& o) { o.nodeText = "-j4"; }},
        {"LoneDashIsNodeText", {"-"}, [](RunOptions& o) { o.nodeText = "-"; }},
        {"SlashQuestionWithMoreIsNodeText", {"/?", "3"}, [](RunOptions& o) { o.nodeText = "/? 3"; }},
        {"DoubleDashEndsTheOptions", {"ALL", "--", "-h", "--json"},
         [](RunOptions& o) { o.nodeText = "ALL -h --json"; }},
        {"NodeWordsAroundAnOption", {"3", "--json", "a.json", "4"},
         [](RunOptions& o) {
           o.nodeText = "3 4";
           o.jsonPath = "a.json";
         }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Exports, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"JsonToAFile", {"3", "--json", "out.json"},
         [](RunOptions& o) {
           o.nodeText = "3";
           o.jsonPath = "out.json";
         }},
        {"JsonToStandardOutputWithEquals", {"--json=-", "ALL"},
         [](RunOptions& o) {
           o.nodeText = "ALL";
           o.jsonPath = "-";
         }},
        {"CsvToStandardOutput", {"--csv", "-", "*"},
         [](RunOptions& o) {
           o.nodeText = "*";
           o.csvPath = "-";
         }},
        {"HtmlToAFile", {"5", "--html", "page.html"},
         [](RunOptions& o) {
           o.nodeText = "5";
           o.htmlPath = "page.html";
         }},
        {"AllThreeOneOnStandardOutput", {"--json", "-", "--csv", "a.csv", "--html", "a.html"},
         [](RunOptions& o) {
           o.jsonPath = "-";
           o.csvPath = "a.csv";
           o.htmlPath = "a.html";
         }},
        {"FileNamedLikeANegativeNumber", {"--csv", "-3"}, [](RunOptions& o) { o.csvPath = "-3"; }},
        {"EqualsInTheFileName", {"--json=a=b"}, [](RunOptions& o) { o.jsonPath = "a=b"; }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    DatesAndJobs, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"BothDateForms", {"--since", "1996-03-01", "--until", "03/26/96", "3"},
         [](RunOptions& o) {
           o.nodeText = "3";
           o.dates = {CalendarDate{1996, 3, 1}, CalendarDate{1996, 3, 26}};
         }},
        {"SinceAloneWithEquals", {"--since=03/01/96"},
         [](RunOptions& o) { o.dates.since = CalendarDate{1996, 3, 1}; }},
        {"UntilAlone", {"--until", "2000-01-01"}, [](RunOptions& o) { o.dates.until = CalendarDate{2000, 1, 1}; }},
        {"OneDayRange", {"--since", "03/10/96", "--until", "1996-03-10"},
         [](RunOptions& o) { o.dates = {CalendarDate{1996, 3, 10}, CalendarDate{1996, 3, 10}}; }},
        {"RangeAcrossTheCentury", {"--since", "12/31/99", "--until", "01/01/00"},
         [](RunOptions& o) { o.dates = {CalendarDate{1999, 12, 31}, CalendarDate{2000, 1, 1}}; }},
        {"ShortJobs", {"-j", "4", "ALL"},
         [](RunOptions& o) {
           o.nodeText = "ALL";
           o.jobs = 4;
         }},
        {"LongJobsWithEquals", {"--jobs=15"}, [](RunOptions& o) { o.jobs = 15; }},
        {"JobsZeroIsTheDefault", {"--jobs", "0"}, [](RunOptions&) {}},
        {"JobsWithLeadingZeros", {"--jobs", "007"}, [](RunOptions& o) { o.jobs = 7; }},
        {"LargestJobs", {"-j", "2147483647"}, [](RunOptions& o) { o.jobs = 2147483647; }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Information, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"LongHelp", {"--help"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"ShortHelp", {"-h"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"SlashQuestionAlone", {"/?"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"Version", {"--version"}, [](RunOptions& o) { o.request = RunRequest::kVersion; }},
        {"HelpAfterANode", {"3", "--help"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"FirstOfHelpAndVersion", {"--version", "-h"}, [](RunOptions& o) { o.request = RunRequest::kVersion; }},
        {"HelpWinsOverAnUnknownOption", {"--help", "--bogus"},
         [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"HelpWinsOverABadValue", {"--jobs", "x", "-h"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"HelpIsNoFileName", {"--json", "-h"}, [](RunOptions& o) { o.request = RunRequest::kHelp; }},
        {"VersionWinsOverABadRange", {"--since", "2000-01-02", "--until", "2000-01-01", "--version"},
         [](RunOptions& o) { o.request = RunRequest::kVersion; }},
    }),
    CaseName());

struct RefusedCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string problem;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class RefusedOptionsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptionsTest, NamesTheProblemAndTheUsageInOneLine) {
  const auto read = ReadRunOptions(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<OptionsError>(read)) << ::testing::PrintToString(std::get<RunOptions>(read));
  EXPECT_EQ(std::get<OptionsError>(read).line, "baudstat: " + GetParam().problem + kUsageTail);
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionsTest,
    ::testing::ValuesIn(std::vector<RefusedCase>{
        {"Unknown", {"3", "--bogus"}, "unknown option --bogus"},
        {"UnknownWithAValue", {"--bogus=1"}, "unknown option --bogus"},
        {"OptionsAreCaseSensitive", {"--HELP"}, "unknown option --HELP"},
        {"ThreeDashes", {"---json", "a"}, "unknown option ---json"},
        {"LongFormOfAShortOnlyName", {"--h"}, "unknown option --h"},
        {"HelpTakesNoValue", {"--help=yes"}, "--help takes no value"},
        {"VersionTakesNoValue", {"--version=2"}, "--version takes no value"},
        {"JsonAtTheEnd", {"ALL", "--json"}, "--json needs a value"},
        {"CsvAtTheEnd", {"--csv"}, "--csv needs a value"},
        {"HtmlAtTheEnd", {"--html"}, "--html needs a value"},
        {"OptionForAFileName", {"--json", "--csv", "x.csv"}, "--json needs a value"},
        {"EndOfOptionsForAFileName", {"--html", "--", "3"}, "--html needs a value"},
        {"ShortJobsForAFileName", {"--csv", "-j", "2"}, "--csv needs a value"},
        {"EmptyFileName", {"--json="}, "--json needs a file name"},
        {"EmptyFileNameAsTheNextArgument", {"--csv", ""}, "--csv needs a file name"},
        {"SinceAtTheEnd", {"--since"}, "--since needs a value"},
        {"UntilAtTheEnd", {"--until"}, "--until needs a value"},
        {"ShortJobsAtTheEnd", {"-j"}, "-j needs a value"},
        {"LongJobsAtTheEnd", {"--jobs"}, "--jobs needs a value"},
        {"FirstProblemIsNamed", {"--bogus", "--jobs", "x"}, "unknown option --bogus"},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOptionsTest,
    ::testing::ValuesIn(std::vector<RefusedCase>{
        {"WordForADate", {"--since", "yesterday"},
         "--since \"yesterday\" is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"NoSuchDay", {"--until", "1996-02-30"}, "--until \"1996-02-30\" is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"DigitsMissing", {"--since", "3/1/96"}, "--since \"3/1/96\" is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"EmptyDate", {"--until="}, "--until \"\" is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"SinceAfterUntil", {"--since", "1996-03-10", "--until", "1996-03-01"},
         "--since 1996-03-10 is after --until 1996-03-01"},
        {"SinceAfterUntilAcrossTheCentury", {"--until", "12/31/99", "--since", "01/01/00"},
         "--since 2000-01-01 is after --until 1999-12-31"},
        {"JobsNegative", {"-j", "-3"}, "-j \"-3\" is not a whole number of jobs"},
        {"JobsNegativeWithEquals", {"--jobs=-1"}, "--jobs \"-1\" is not a whole number of jobs"},
        {"JobsWord", {"--jobs", "many"}, "--jobs \"many\" is not a whole number of jobs"},
        {"JobsTrailingText", {"--jobs", "4x"}, "--jobs \"4x\" is not a whole number of jobs"},
        {"JobsPlusSign", {"--jobs", "+4"}, "--jobs \"+4\" is not a whole number of jobs"},
        {"JobsFraction", {"-j", "2.5"}, "-j \"2.5\" is not a whole number of jobs"},
        {"JobsLeadingBlank", {"-j", " 2"}, "-j \" 2\" is not a whole number of jobs"},
        {"JobsEmpty", {"--jobs="}, "--jobs \"\" is not a whole number of jobs"},
        {"JobsBeyond32Bits", {"--jobs", "2147483648"}, "--jobs \"2147483648\" is not a whole number of jobs"},
        {"JsonTwice", {"--json", "a", "--json", "b"}, "--json is given twice"},
        {"JobsTwiceInBothForms", {"-j", "2", "--jobs", "3"}, "--jobs is given twice"},
        {"SinceTwice", {"--since", "1996-03-01", "--since=1996-03-02"}, "--since is given twice"},
        {"JsonAndCsvOnStandardOutput", {"--json", "-", "--csv", "-"},
         "--json and --csv both write to standard output"},
        {"CsvAndHtmlOnStandardOutput", {"--html=-", "--csv", "-"},
         "--csv and --html both write to standard output"},
        {"TwoExportsToOneFile", {"--json", "out", "--html", "out"}, "--json and --html both write to out"},
    }),
    CaseName());

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HelpTextTest, ListsEveryOptionAndKeepsTheNodeChoicesAndStatuses) {
  const std::string help = HelpText();
  for (const char* expected :
       {"Usage: baudstat [OPTION]... [NODE | ALL | *]\n", "  --json FILE ", "  --csv FILE ", "  --html FILE ",
        "  --since DATE ", "  --until DATE ", "  -j, --jobs N ", "  -h, --help ", "  --version ",
        "YYYY-MM-DD or MM/DD/YY", "  NODE      a node number from 1 to 250: reads ACTIVITY.<node>\n",
        "  ALL, *    all nodes 1 to 250 combined\n", "  (none)    asks for the node number\n",
        "MAKEWILD.DAT is looked for\nthere and then along PATH.\n",
        "Exit status: 0 report written (or the prompt left empty), 1 no activity\n"}) {
    EXPECT_NE(help.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(help.back(), '\n');
  for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace baudstat

namespace baudstat {
namespace {

TEST(RunOptionsRefusal, ShowsTheLineEndsOfAnArgumentEscapedSoItStaysOneLine) {
  const auto read = ReadRunOptions({"--bogus\r\nx"});
  const auto* refused = std::get_if<OptionsError>(&read);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->line.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(refused->line.find("--bogus\\r\\nx"), std::string::npos) << refused->line;
}

}  // namespace
}  // namespace baudstat
