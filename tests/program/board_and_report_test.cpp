// -C / --board, --report and --no-report through the built program: where
// the run looks for its files and where the report goes, the refusals, and
// the standard-error lines that name the file a run failed on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "program/run_binary.h"
#include "support/case_name.h"
#include "support/read_file.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kDemoBoard = fs::path(BAUDSTAT_SOURCE_DIR) / "examples" / "demo-bbs";

// A place holding board/ (the demo board), config/ (only its MAKEWILD.DAT),
// bare/ (its logs without one) and elsewhere/ (empty).
void MakePlace(const TempDirectory& place) {
  fs::copy(kDemoBoard, place / "board", fs::copy_options::recursive);
  fs::copy(kDemoBoard, place / "bare", fs::copy_options::recursive);
  fs::remove(place / "bare/MAKEWILD.DAT");
  place.MakeDirectory("config");
  fs::copy_file(kDemoBoard / "MAKEWILD.DAT", place / "config/MAKEWILD.DAT");
  place.MakeDirectory("elsewhere");
}

// The report a plain run in a board of its own writes.
std::string PlainReport(const std::string& node, const std::string& reportName) {
  const TempDirectory board;
  CopyDemoBoard(board);
  const BinaryRun run = RunBaudstat(board.Path(), {node}, nullptr);
  EXPECT_EQ(run.status, 0) << run.errors;
  return board.Read(reportName);
}

std::string WithPlace(std::string text, const std::string& place) {
  for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + place.size())) {
    text.replace(at, 2, place);
  }
  return text;
}

enum class Output { kScreen, kReport, kJson, kNothing };

struct PlaceCase {
  const char* name;
  const char* runIn;  // under the place
  std::vector<std::string> arguments;  // "{}" stands for the place
  std::vector<std::string> environment;
  int status;
  const char* reportAt;  // under the place; "" for none written anywhere
  Output output;
  const char* errors;  // exactly, "{}" for the place
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class BoardAndReport : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BoardAndReport, LooksAndWritesWhereTheOptionsSay) {
  const PlaceCase& c = GetParam();
  const TempDirectory place;
  MakePlace(place);
  BinaryRequest request;
  request.directory = place / c.runIn;
  for (const std::string& argument : c.arguments) request.arguments.push_back(WithPlace(argument, place.Path()));
  for (const std::string& variable : c.environment) request.environment.push_back(WithPlace(variable, place.Path()));
  request.stdinText = nullptr;
  request.timeoutSeconds = 60;
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, c.status) << run.errors;
  EXPECT_EQ(run.errors, WithPlace(c.errors, place.Path()));

  const std::string wanted = PlainReport("7", "BAUDSTAT.7");
  std::vector<std::string> reports;
  for (const auto& entry : fs::recursive_directory_iterator(place.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("BAUDSTAT.") || name.starts_with("r.")) reports.push_back(entry.path().string());
  }
  if (*c.reportAt == '\0') {
    EXPECT_TRUE(reports.empty()) << "a report written: " << reports.front();
  } else {
    EXPECT_EQ(reports, std::vector<std::string>{place / c.reportAt});
    EXPECT_EQ(place.Read(c.reportAt), wanted);
  }
  switch (c.output) {
    case Output::kScreen:
      EXPECT_NE(run.output.find("DOWNLOAD AUDITOR"), std::string::npos) << run.output;
      break;
    case Output::kReport:
      EXPECT_EQ(run.output, wanted) << "standard output holds the report's bytes and nothing else";
      break;
    case Output::kJson:
      EXPECT_EQ(nlohmann::json::parse(run.output).at("node"), 7) << run.output;
      break;
    case Output::kNothing:
      EXPECT_EQ(run.output, "");
      break;
  }
}

constexpr const char* kNoMakewild =
    "baudstat: Unable to locate MAKEWILD.DAT in the DOS path. - ECode error: 258, Element: 0 - looked for "
    "MAKEWILD.DAT in {}/bare, then along PATH ({}/elsewhere)\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, BoardAndReport,
    ::testing::Values(
        PlaceCase{"RelativeBoard", "elsewhere", {"-C", "../board", "7"}, {}, 0, "board/BAUDSTAT.7", Output::kScreen, ""},
        PlaceCase{"AbsoluteBoard", "elsewhere", {"--board", "{}/board", "7"}, {}, 0, "board/BAUDSTAT.7",
                  Output::kScreen, ""},
        PlaceCase{"BoardGluedOn", ".", {"-Cboard", "7"}, {}, 0, "board/BAUDSTAT.7", Output::kScreen, ""},
        PlaceCase{"MakewildAlongPath", "elsewhere", {"-C", "../bare", "7"}, {"PATH={}/config"}, 0,
                  "bare/BAUDSTAT.7", Output::kScreen, ""},
        PlaceCase{"MakewildNowhere", "elsewhere", {"-C", "../bare", "7"}, {"PATH={}/elsewhere"}, 3, "",
                  Output::kScreen, kNoMakewild},
        PlaceCase{"MissingBoard", "elsewhere", {"-C", "{}/none", "7"}, {}, 2, "", Output::kNothing,
                  "baudstat: cannot enter the board directory '{}/none': No such file or directory\n"},
        PlaceCase{"BoardIsAFile", "elsewhere", {"-C", "../board/ACTIVITY.7", "7"}, {}, 2, "", Output::kNothing,
                  "baudstat: cannot enter the board directory '../board/ACTIVITY.7': Not a directory\n"},
        PlaceCase{"ReportToStandardOutput", "board", {"7", "--report", "-"}, {}, 0, "", Output::kReport, ""},
        PlaceCase{"ReportToAFile", "board", {"7", "--report", "{}/elsewhere/r.txt"}, {}, 0, "elsewhere/r.txt",
                  Output::kScreen, ""},
        PlaceCase{"RelativeReportTakenFromTheBoard", "elsewhere", {"-C", "../board", "7", "--report=r.txt"}, {}, 0,
                  "board/r.txt", Output::kScreen, ""},
        PlaceCase{"NoReportWithJsonOnStandardOutput", "board", {"7", "--no-report", "--json", "-"}, {}, 0, "",
                  Output::kJson, ""},
        PlaceCase{"GluedJobs", "board", {"-j7", "7"}, {}, 0, "board/BAUDSTAT.7", Output::kScreen, ""},
        PlaceCase{"GluedJobsWithEquals", "board", {"7", "-j=2"}, {}, 0, "board/BAUDSTAT.7", Output::kScreen, ""},
        PlaceCase{"MissingLogNamedWithTheLogsThere", "board", {"5"}, {}, 1, "", Output::kScreen,
                  "baudstat: no activity log found: ACTIVITY.5 is not in {}/board (logs there: ACTIVITY.1, "
                  "ACTIVITY.2, ACTIVITY.3, ACTIVITY.7)\n"},
        PlaceCase{"NoLogAtAllInTheBoard", "elsewhere", {"-C", "../config", "ALL"}, {}, 1, "", Output::kScreen,
                  "baudstat: no activity log found: none of ACTIVITY.1 to ACTIVITY.250 is in {}/config (no "
                  "ACTIVITY.* file there)\n"}),
    CaseName{});

// As cron runs it: from another directory, no terminal and no standard
// input, the report on standard output for the mail and the JSON in a file.
TEST(CronRun, GivesTheReportOnStandardOutputAndTheJsonInItsFile) {
  const TempDirectory place;
  MakePlace(place);
  BinaryRequest request;
  request.directory = place / "elsewhere";
  request.arguments = {"-C", place / "board", "ALL", "--report", "-", "--json", place / "elsewhere/audit.json"};
  request.stdinText = nullptr;
  request.timeoutSeconds = 60;
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, PlainReport("ALL", "BAUDSTAT.RPT"));
  EXPECT_EQ(nlohmann::json::parse(place.Read("elsewhere/audit.json")).at("scope"), "all");
  EXPECT_FALSE(place.Exists("board/BAUDSTAT.RPT")) << "the report went to standard output only";
}

// The report the run cannot write names it, beside the failure and its
// reason.
TEST(FailedRunNames, TheReportItCouldNotWrite) {
  if (!RunsAsNobody()) GTEST_SKIP() << "needs root to run the program as nobody";
  const TempDirectory place;
  MakePlace(place);
  fs::permissions(place.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(place / "board", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  BinaryRequest request;
  request.directory = place / "board";
  request.arguments = {"7"};
  request.stdinText = nullptr;
  request.asNobody = true;
  const BinaryRun run = RunBaudstat(request);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.errors,
            "baudstat: failure 70 (permission denied) - writing the report BAUDSTAT.7 in " + place / "board" + "\n");
  fs::permissions(place / "board", fs::perms::owner_write, fs::perm_options::add);
}

// An option's text is echoed with its control bytes escaped: no refusal
// carries a raw one to the terminal.
TEST(RefusalEcho, CarriesNoRawControlByte) {
  const TempDirectory board;
  CopyDemoBoard(board);
  const BinaryRun run = RunBaudstat(board.Path(), {"7", "--bo\x1b[2J\a\x7f"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "baudstat: unknown option '--bo\\e[2J\\a\\x7f'\n"
            "Try 'baudstat --help' for more information.\n");
}

}  // namespace
}  // namespace baudstat::testing
