// The JSON export of a whole run against the fixed report of the same run,
// figure by figure: each protocol's speeds, downloads and averages, its
// share, the dates, the count shown and the logs read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/export/json_export.h"
#include "run/export_run.h"
#include "support/case_name.h"
#include "support/example_audit.h"
#include "support/random_board.h"

namespace baudstat::testing {
namespace {

std::vector<std::string> Downloads(const std::string& protocol, const std::vector<std::string>& cpsValues) {
  std::vector<std::string> lines;
  for (const std::string& cps : cpsValues) lines.push_back(DownloadLine(protocol, cps));
  return lines;
}

// The separator ends the call, so the next connect line opens a new one at its own speed.
std::vector<std::string> Call(const std::string& speed, const std::string& date, const std::vector<std::string>& downloads) {
  std::vector<std::string> lines{ConnectLine(speed, date)};
  lines.insert(lines.end(), downloads.begin(), downloads.end());
  lines.push_back(SeparatorLine());
  return lines;
}

// Node 3 of EXAMPLE BBS, 03/01/96 to 03/26/96: Zmodem 5 at 14400 (8,260 CPS
// in all), 12 at 28800 (37,230) and 1 at 33600 (3,312); Xmodem-1K 3 at 2400
// (641).
ExportBoard WorkedExampleBoard() {
  std::vector<std::string> lines;
  // Two of the totals do not divide evenly, which puts the rounding to the test: 37,230 over 12
  // calls for 3,102 and not 3,102.5, and 641 over 3 gives 213.
  for (const auto& call : {
           Call("14400", "03/01/96", Downloads("Zmodem", {"1652", "1652", "1652", "1652", "1652"})),
           Call("2400", "03/05/96", Downloads("Xmodem-1K", {"213", "214", "214"})),
           Call("28800", "03/12/96",
                Downloads("Zmodem", {"3102", "3102", "3102", "3102", "3102", "3102", "3102", "3102", "3102", "3102",
                                     "3102", "3108"})),
           Call("33600", "03/26/96", Downloads("Zmodem", {"3312"})),
       }) {
    lines.insert(lines.end(), call.begin(), call.end());
  }
  ExportBoard board;
  board.logs = {{"ACTIVITY.3", DosText(lines)}};
  board.commandLine = "3";
  return board;
}

TEST(ExportAgreement, TheWorkedExampleGivesTheReportsFiguresAndTheExampleAudit) {
  const ExportRun run = RunExportBoard(WorkedExampleBoard(), JsonAndCsvFiles());
  ExpectJsonAgreesWithReport(run, 1);
  // The example audit has no call figures, and its own maker and time.
  nlohmann::json got = nlohmann::json::parse(run.json);
  nlohmann::json expected = nlohmann::json::parse(JsonExport(WorkedExampleAudit()));
  for (const char* key : {"generator", "generated", "calls", "calls_by_speed", "days", "undated", "hours", "downloads_without_hour",
                          "files", "callers"}) {
    got.erase(key);
    expected.erase(key);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(nlohmann::json::parse(run.json)["calls"], 4);
  EXPECT_NE(run.report.find("Zmodem          28,800        12        3,102\r\n"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("Xmodem-1K      14.3 percent.\r\n"), std::string::npos) << run.report;
}

// The field logsRead is the figure the JSON must give: 4 when the command line is "ALL", 1 when it
// names a single node.
struct AgreementCase {
  const char* name;
  RandomLogShape shape;
  const char* commandLine;
  int32_t logsRead;
  int boards;
};

void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

class RandomBoardAgreement : public ::testing::TestWithParam<AgreementCase> {};

// Boards whose figures overflow end in failure 6 and write no export; the
// others must agree, and enough of them must get that far.
TEST_P(RandomBoardAgreement, TheJsonGivesTheReportsFigures) {
  const AgreementCase& c = GetParam();
  // A fixed seed, so the board number in the trace leads back to the same board in the next run.
  std::mt19937 random(19960326);
  int agreed = 0;
  for (int b = 0; b < c.boards; ++b) {
    ExportBoard board;
    board.commandLine = c.commandLine;
    // All four logs are present even when the command line asks for node 7, so a run that read too
    // many would show in logs_read.
    for (const int node : {1, 2, 7, 200}) board.logs.emplace_back("ACTIVITY." + std::to_string(node), RandomLog(random, c.shape));
    const ExportRun run = RunExportBoard(board, JsonAndCsvFiles());
    SCOPED_TRACE("board " + std::to_string(b));
    if (run.status != 0) {
      EXPECT_EQ(run.status, 3);
      EXPECT_TRUE(run.json.empty()) << "a failed run writes no export";
      continue;
    }
    ExpectJsonAgreesWithReport(run, c.logsRead);
    // The assertions in ExpectJsonAgreesWithReport return from that function only. This check
    // stops the loop at the first board that disagrees and keeps it out of the count.
    if (HasFailure()) return;
    ++agreed;
  }
  // Integer division sets the least number of boards that must agree: 10 of 40, 2 of 8, 1 of 5.
  EXPECT_GE(agreed, c.boards / 4);
}

// NodeSevenPlain and NodeSevenCtrlZ read one log out of the four; the other cases read them all.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomBoardAgreement,
    ::testing::Values(AgreementCase{"AllPlain", RandomLogShape{}, "ALL", 4, 8},
                      AgreementCase{"NodeSevenPlain", RandomLogShape{}, "7", 1, 8},
                      AgreementCase{"AllManyProtocols", RandomLogShape{300, 30, true, false, false, false}, "ALL", 4, 5},
                      AgreementCase{"AllNoSeparators", RandomLogShape{200, 6, false, false, false, false}, "ALL", 4, 5},
                      AgreementCase{"AllHostileNumbers", RandomLogShape{25, 8, true, true, false, false}, "ALL", 4, 40},
                      AgreementCase{"NodeSevenCtrlZ", RandomLogShape{200, 8, true, false, true, false}, "7", 1, 5}),
    CaseName{});

}  // namespace
}  // namespace baudstat::testing
