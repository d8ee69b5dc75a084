#include "core/options/command_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace baudstat {
namespace {

std::string Shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "none"; }
std::string Shown(const std::optional<CalendarDate>& date) { return date ? IsoDateText(*date) : "none"; }

}  // namespace

// Found by the test framework's printer through the type's namespace.
void PrintTo(const RunOptions& options, std::ostream* out) {
  const RunRequest& run = options.run;
  *out << "command " << static_cast<int>(options.command) << ", node text \"" << run.nodeText << "\", json "
       << Shown(run.exports.jsonPath) << ", csv " << Shown(run.exports.csvPath) << ", html "
       << Shown(run.exports.htmlPath) << ", report " << static_cast<int>(run.report.place) << " \""
       << run.report.path << "\", board " << Shown(run.boardDirectory) << ", since " << Shown(run.dates.since)
       << ", until " << Shown(run.dates.until) << ", jobs " << run.jobs;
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
        {"OneNode", {"7"}, [](RunOptions& o) { o.run.nodeText = "7"; }},
        {"WordsJoinedBySingleBlanks", {"ALL", "X"}, [](RunOptions& o) { o.run.nodeText = "ALL X"; }},
        {"EmptyArgumentKeepsItsBlank", {"", "12"}, [](RunOptions& o) { o.run.nodeText = " 12"; }},
        {"BlanksInsideAnArgumentKept", {"1 2", "3"}, [](RunOptions& o) { o.run.nodeText = "1 2 3"; }},
        {"NegativeNumberIsNodeText", {"-3"}, [](RunOptions& o) { o.run.nodeText = "-3"; }},
        {"OtherShortWordIsNodeText", {"-x"}, [](RunOptions& o) { o.run.nodeText = "-x"; }},
        {"UppercaseHIsNodeText", {"-H"}, [](RunOptions& o) { o.run.nodeText = "-H"; }},
        {"ShortHelpWithMoreIsNodeText", {"-hx"}, [](RunOptions& o) { o.run.nodeText = "-hx"; }},
        {"LoneDashIsNodeText", {"-"}, [](RunOptions& o) { o.run.nodeText = "-"; }},
        {"SlashQuestionWithMoreIsNodeText", {"/?", "3"}, [](RunOptions& o) { o.run.nodeText = "/? 3"; }},
        {"DoubleDashEndsTheOptions", {"ALL", "--", "-h", "--json"},
         [](RunOptions& o) { o.run.nodeText = "ALL -h --json"; }},
        {"NodeWordsAroundAnOption", {"3", "--json", "a.json", "4"},
         [](RunOptions& o) {
           o.run.nodeText = "3 4";
           o.run.exports.jsonPath = "a.json";
         }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Exports, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"JsonToAFile", {"3", "--json", "out.json"},
         [](RunOptions& o) {
           o.run.nodeText = "3";
           o.run.exports.jsonPath = "out.json";
         }},
        {"JsonToStandardOutputWithEquals", {"--json=-", "ALL"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.exports.jsonPath = "-";
         }},
        {"CsvToStandardOutput", {"--csv", "-", "*"},
         [](RunOptions& o) {
           o.run.nodeText = "*";
           o.run.exports.csvPath = "-";
         }},
        {"HtmlToAFile", {"5", "--html", "page.html"},
         [](RunOptions& o) {
           o.run.nodeText = "5";
           o.run.exports.htmlPath = "page.html";
         }},
        {"AllThreeOneOnStandardOutput", {"--json", "-", "--csv", "a.csv", "--html", "a.html"},
         [](RunOptions& o) {
           o.run.exports.jsonPath = "-";
           o.run.exports.csvPath = "a.csv";
           o.run.exports.htmlPath = "a.html";
         }},
        {"FileNamedLikeANegativeNumber", {"--csv", "-3"}, [](RunOptions& o) { o.run.exports.csvPath = "-3"; }},
        {"EqualsInTheFileName", {"--json=a=b"}, [](RunOptions& o) { o.run.exports.jsonPath = "a=b"; }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    DatesAndJobs, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"BothDateForms", {"--since", "1996-03-01", "--until", "03/26/96", "3"},
         [](RunOptions& o) {
           o.run.nodeText = "3";
           o.run.dates = {CalendarDate{1996, 3, 1}, CalendarDate{1996, 3, 26}};
         }},
        {"SinceAloneWithEquals", {"--since=03/01/96"},
         [](RunOptions& o) { o.run.dates.since = CalendarDate{1996, 3, 1}; }},
        {"UntilAlone", {"--until", "2000-01-01"}, [](RunOptions& o) { o.run.dates.until = CalendarDate{2000, 1, 1}; }},
        {"OneDayRange", {"--since", "03/10/96", "--until", "1996-03-10"},
         [](RunOptions& o) { o.run.dates = {CalendarDate{1996, 3, 10}, CalendarDate{1996, 3, 10}}; }},
        {"RangeAcrossTheCentury", {"--since", "12/31/99", "--until", "01/01/00"},
         [](RunOptions& o) { o.run.dates = {CalendarDate{1999, 12, 31}, CalendarDate{2000, 1, 1}}; }},
        {"ShortJobs", {"-j", "4", "ALL"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.jobs = 4;
         }},
        {"LongJobsWithEquals", {"--jobs=15"}, [](RunOptions& o) { o.run.jobs = 15; }},
        {"JobsZeroIsTheDefault", {"--jobs", "0"}, [](RunOptions&) {}},
        {"JobsWithLeadingZeros", {"--jobs", "007"}, [](RunOptions& o) { o.run.jobs = 7; }},
        {"LargestJobs", {"-j", "2147483647"}, [](RunOptions& o) { o.run.jobs = 2147483647; }},
        {"JobsGluedToTheShortName", {"-j4", "ALL"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.jobs = 4;
         }},
        {"JobsGluedWithEquals", {"-j=12"}, [](RunOptions& o) { o.run.jobs = 12; }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    BoardAndReport, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"ShortBoard", {"-C", "/srv/bbs", "ALL"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.boardDirectory = "/srv/bbs";
         }},
        {"LongBoardWithEquals", {"--board=bbs", "7"},
         [](RunOptions& o) {
           o.run.nodeText = "7";
           o.run.boardDirectory = "bbs";
         }},
        {"BoardGluedToTheShortName", {"-Cbbs"}, [](RunOptions& o) { o.run.boardDirectory = "bbs"; }},
        {"BoardNamedLikeANegativeNumber", {"-C", "-3"}, [](RunOptions& o) { o.run.boardDirectory = "-3"; }},
        {"ReportToAFile", {"--report", "r.txt", "3"},
         [](RunOptions& o) {
           o.run.nodeText = "3";
           o.run.report = ReportTarget{ReportPlace::kFile, "r.txt"};
         }},
        {"ReportToStandardOutput", {"--report=-"},
         [](RunOptions& o) { o.run.report.place = ReportPlace::kOnStandardOutput; }},
        {"NoReportWithAnExport", {"--no-report", "--json", "-", "ALL"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.report.place = ReportPlace::kNone;
           o.run.exports.jsonPath = "-";
         }},
        {"NoReportTwiceIsNoReport", {"--no-report", "--no-report"},
         [](RunOptions& o) { o.run.report.place = ReportPlace::kNone; }},
        {"CronLine", {"-C", "BOARD", "ALL", "--report", "-", "--json", "OUT"},
         [](RunOptions& o) {
           o.run.nodeText = "ALL";
           o.run.boardDirectory = "BOARD";
           o.run.report.place = ReportPlace::kOnStandardOutput;
           o.run.exports.jsonPath = "OUT";
         }},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Information, AcceptedOptionsTest,
    ::testing::ValuesIn(std::vector<AcceptedCase>{
        {"LongHelp", {"--help"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"ShortHelp", {"-h"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"SlashQuestionAlone", {"/?"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"Version", {"--version"}, [](RunOptions& o) { o.command = Command::kVersion; }},
        {"HelpAfterANode", {"3", "--help"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"FirstOfHelpAndVersion", {"--version", "-h"}, [](RunOptions& o) { o.command = Command::kVersion; }},
        {"HelpWinsOverAnUnknownOption", {"--help", "--bogus"},
         [](RunOptions& o) { o.command = Command::kHelp; }},
        {"HelpWinsOverABadValue", {"--jobs", "x", "-h"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"HelpIsNoFileName", {"--json", "-h"}, [](RunOptions& o) { o.command = Command::kHelp; }},
        {"VersionWinsOverABadRange", {"--since", "2000-01-02", "--until", "2000-01-01", "--version"},
         [](RunOptions& o) { o.command = Command::kVersion; }},
    }),
    CaseName());

struct RefusedCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string problem;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class RefusedOptionsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptionsTest, NamesTheProblemInOneLine) {
  const auto read = ReadRunOptions(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<OptionsError>(read)) << ::testing::PrintToString(std::get<RunOptions>(read));
  EXPECT_EQ(std::get<OptionsError>(read).line, "baudstat: " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionsTest,
    ::testing::ValuesIn(std::vector<RefusedCase>{
        {"Unknown", {"3", "--bogus"}, "unknown option '--bogus'"},
        {"UnknownWithAValue", {"--bogus=1"}, "unknown option '--bogus'"},
        {"OptionsAreCaseSensitive", {"--HELP"}, "unknown option '--HELP' (did you mean '--help'?)"},
        {"ThreeDashes", {"---json", "a"}, "unknown option '---json' (did you mean '--json'?)"},
        {"LongFormOfAShortOnlyName", {"--h"}, "unknown option '--h'"},
        {"SwappedLetters", {"--jsno", "x"}, "unknown option '--jsno' (did you mean '--json'?)"},
        {"SwappedLettersWithAValue", {"--jsno=x"}, "unknown option '--jsno' (did you mean '--json'?)"},
        {"OneLetterMissing", {"--reprt", "r"}, "unknown option '--reprt' (did you mean '--report'?)"},
        {"TwoLettersWrong", {"--virsoin"}, "unknown option '--virsoin' (did you mean '--version'?)"},
        {"ALetterAdded", {"--no-reports"}, "unknown option '--no-reports' (did you mean '--no-report'?)"},
        {"TooFarFromAnyOption", {"--colour"}, "unknown option '--colour'"},
        {"ShortWordsGetNoGuess", {"--x"}, "unknown option '--x'"},
        {"NoReportTakesNoValue", {"--no-report=yes"}, "--no-report takes no value"},
        {"ReportAtTheEnd", {"--report"}, "--report needs a value"},
        {"EmptyReportName", {"--report="}, "--report needs a file name"},
        {"ReportAndNoReport", {"--report", "r", "--no-report"}, "--report and --no-report are both given"},
        {"NoReportAndReport", {"--no-report", "--report=-"}, "--report and --no-report are both given"},
        {"ReportTwice", {"--report", "a", "--report", "b"}, "--report is given twice"},
        {"BoardAtTheEnd", {"ALL", "-C"}, "-C needs a value"},
        {"LongBoardAtTheEnd", {"--board"}, "--board needs a value"},
        {"EmptyBoard", {"--board="}, "--board needs a directory name"},
        {"EmptyGluedBoard", {"-C="}, "-C needs a directory name"},
        {"BoardTwice", {"-C", "a", "--board", "b"}, "--board is given twice"},
        {"GluedJobsForAFileName", {"--json", "-j4"}, "--json needs a value"},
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
        {"FirstProblemIsNamed", {"--bogus", "--jobs", "x"}, "unknown option '--bogus'"},
    }),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOptionsTest,
    ::testing::ValuesIn(std::vector<RefusedCase>{
        {"WordForADate", {"--since", "yesterday"},
         "--since 'yesterday' is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"NoSuchDay", {"--until", "1996-02-30"}, "--until '1996-02-30' is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"DigitsMissing", {"--since", "3/1/96"}, "--since '3/1/96' is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"EmptyDate", {"--until="}, "--until '' is not a date (YYYY-MM-DD or MM/DD/YY)"},
        {"SinceAfterUntil", {"--since", "1996-03-10", "--until", "1996-03-01"},
         "--since 1996-03-10 is after --until 1996-03-01"},
        {"SinceAfterUntilAcrossTheCentury", {"--until", "12/31/99", "--since", "01/01/00"},
         "--since 2000-01-01 is after --until 1999-12-31"},
        {"JobsNegative", {"-j", "-3"}, "-j '-3' is not a whole number of jobs"},
        {"JobsNegativeWithEquals", {"--jobs=-1"}, "--jobs '-1' is not a whole number of jobs"},
        {"JobsWord", {"--jobs", "many"}, "--jobs 'many' is not a whole number of jobs"},
        {"JobsTrailingText", {"--jobs", "4x"}, "--jobs '4x' is not a whole number of jobs"},
        {"JobsPlusSign", {"--jobs", "+4"}, "--jobs '+4' is not a whole number of jobs"},
        {"JobsFraction", {"-j", "2.5"}, "-j '2.5' is not a whole number of jobs"},
        {"JobsLeadingBlank", {"-j", " 2"}, "-j ' 2' is not a whole number of jobs"},
        {"JobsEmpty", {"--jobs="}, "--jobs '' is not a whole number of jobs"},
        {"JobsBeyond32Bits", {"--jobs", "2147483648"}, "--jobs '2147483648' is not a whole number of jobs"},
        {"JsonTwice", {"--json", "a", "--json", "b"}, "--json is given twice"},
        {"JobsTwiceInBothForms", {"-j", "2", "--jobs", "3"}, "--jobs is given twice"},
        {"SinceTwice", {"--since", "1996-03-01", "--since=1996-03-02"}, "--since is given twice"},
        {"JsonAndCsvOnStandardOutput", {"--json", "-", "--csv", "-"},
         "--json and --csv both write to standard output"},
        {"CsvAndHtmlOnStandardOutput", {"--html=-", "--csv", "-"},
         "--csv and --html both write to standard output"},
        {"TwoExportsToOneFile", {"--json", "out", "--html", "out"}, "--json and --html both write to out"},
        {"ExportAndReportToOneFile", {"--report", "out", "--csv", "out"}, "--csv and --report both write to out"},
        {"ExportAndReportOnStandardOutput", {"--report", "-", "--json=-"},
         "--json and --report both write to standard output"},
        {"GluedJobsWord", {"-jx"}, "-j 'x' is not a whole number of jobs"},
        {"GluedJobsWithEqualsEmpty", {"-j="}, "-j '' is not a whole number of jobs"},
        {"GluedJobsTwice", {"-j2", "-j=3"}, "--jobs is given twice"},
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
        "  --report FILE ", "  --no-report ", "  -C, --board DIR ", "  --since DATE ", "  --until DATE ",
        "  -j, --jobs N ", "  -h, --help ", "  --version ",
        "YYYY-MM-DD or MM/DD/YY", "  NODE      a node number from 1 to 250: reads ACTIVITY.<node>\n",
        "  ALL, *    all nodes 1 to 250 combined\n", "  (none)    asks for the node number\n",
        "or name that directory with\n-C: MAKEWILD.DAT is looked for there and then along PATH.\n",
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

namespace baudstat {
namespace {

struct EchoCase {
  std::string name;
  std::string text;
  size_t columns;
  std::string shown;
};

std::ostream& operator<<(std::ostream& out, const EchoCase& c) { return out << c.name; }

class EchoedTextTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedTextTest, EscapesControlBytesAndCutsToTheColumns) {
  EXPECT_EQ(EchoedText(GetParam().text, GetParam().columns), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoedTextTest,
    ::testing::ValuesIn(std::vector<EchoCase>{
        {"PlainTextAsItIs", "--json", 40, "--json"},
        {"LineEnds", "a\r\nb", 40, "a\\r\\nb"},
        {"EscapeAndBell", "\x1b[2J\a", 40, "\\e[2J\\a"},
        {"TabBackspaceFormFeed", "\t\b\f", 40, "\\t\\b\\f"},
        {"OtherControlsInHex", std::string("\x01\x1f\x7f", 3), 40, "\\x01\\x1f\\x7f"},
        {"NulInHex", std::string("a\0b", 3), 40, "a\\x00b"},
        {"Utf8KeptWhole", "caf\xc3\xa9", 40, "caf\xc3\xa9"},
        {"CutWithAMark", "abcdefghij", 8, "abcde..."},
        {"ExactFitUncut", "abcdefgh", 8, "abcdefgh"},
        {"CutCountsTheEscapes", "\x1b\x1b\x1b\x1b", 6, "\\e\\..."},
        {"CutNeverSplitsACharacter", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, "\xc3\xa9..."},
        {"NoRoomAtAll", "abc", 0, ""},
    }),
    CaseName());

TEST(RunOptionsRefusal, ShowsEveryControlByteEscaped) {
  const auto read = ReadRunOptions({"--json", "a", "--json", "b", "--bo\x1b]2;X\a"});
  const auto* refused = std::get_if<OptionsError>(&read);
  ASSERT_NE(refused, nullptr);
  // The first problem is the repeat; the unknown option comes after it.
  EXPECT_EQ(refused->line, "baudstat: --json is given twice");
  const auto unknown = ReadRunOptions({"--bo\x1b]2;X\a"});
  ASSERT_TRUE(std::holds_alternative<OptionsError>(unknown));
  EXPECT_EQ(std::get<OptionsError>(unknown).line, "baudstat: unknown option '--bo\\e]2;X\\a'");
}

TEST(RunOptionsRefusal, CutsALongArgumentSoTheLineStaysUnder80Columns) {
  struct Long {
    std::vector<std::string> arguments;
    std::string start;
    std::string end;
  };
  const std::string path(200, 'p');
  for (const Long& c : std::vector<Long>{
           {{"--" + std::string(200, 'x')}, "baudstat: unknown option '--xxx", "xxx...'"},
           {{"--jobs", std::string(200, '9')}, "baudstat: --jobs '999", "999...' is not a whole number of jobs"},
           {{"--json", path, "--csv", path}, "baudstat: --json and --csv both write to ppp", "ppp..."},
       }) {
    const auto read = ReadRunOptions(c.arguments);
    ASSERT_TRUE(std::holds_alternative<OptionsError>(read));
    const std::string& line = std::get<OptionsError>(read).line;
    EXPECT_EQ(line.size(), 79u) << line;
    EXPECT_TRUE(line.starts_with(c.start)) << line;
    EXPECT_TRUE(line.ends_with(c.end)) << line;
  }
}

// A repeat is found by the option's place in the table, not by a search of
// those before it: a hundred thousand repeats are refused as two are, where
// comparing each with the ones before it would take five billion steps.
TEST(RunOptionsRefusal, FindsARepeatAmongAHundredThousandAsTheFirstOne) {
  std::vector<std::string> arguments;
  for (int repeat = 0; repeat < 100000; ++repeat) {
    arguments.push_back("-j");
    arguments.push_back("1");
  }
  arguments.push_back("ALL");
  const auto read = ReadRunOptions(arguments);
  ASSERT_TRUE(std::holds_alternative<OptionsError>(read));
  EXPECT_EQ(std::get<OptionsError>(read).line, "baudstat: --jobs is given twice");
}

TEST(NearestOptionTest, NamesTheClosestLongOptionOrNone) {
  EXPECT_EQ(NearestOption("--jsno"), "--json");
  EXPECT_EQ(NearestOption("--boards"), "--board");
  EXPECT_EQ(NearestOption("--Until"), "--until");
  EXPECT_EQ(NearestOption("--noreport"), "--no-report");
  EXPECT_EQ(NearestOption("--json"), "--json");
  EXPECT_EQ(NearestOption("--"), "");
  EXPECT_EQ(NearestOption("--ab"), "");
  EXPECT_EQ(NearestOption("--quiet"), "");
  EXPECT_EQ(NearestOption(std::string(100000, 'x')), "");
}

}  // namespace
}  // namespace baudstat
