// Calls at speeds the table does not know (57600 and 115200): their
// downloads go to other_speeds, with a ceiling of three twentieths of the
// speed, and leave no trace in the fixed report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "run/export_run.h"

namespace baudstat::testing {
namespace {

// Node 4: three calls at 14400 (the downloads the fixed report counts), and
// the calls at 57600 and 115200 around them.
std::vector<std::string> NodeFourLog() {
  return {
      ConnectLine("14400", "03/01/96"), DownloadLine("Zmodem", "1600"), SeparatorLine(),
      ConnectLine("57600", "03/02/96"),
      DownloadLine("Zmodem", "5000"), DownloadLine("Zmodem", "6000"),
      DownloadLine("Zmodem", "8640"),   // the ceiling itself: counted
      DownloadLine("Zmodem", "8641"),   // above the ceiling
      SeparatorLine(),
      ConnectLine("115200", "03/03/96"),
      DownloadLine("Zmodem", "11500"),
      DownloadLine("Telnet-Z", "17280"),  // the ceiling
      DownloadLine("Telnet-Z", "17281"),
      "10:17 DSZ.ZIP downloaded from area 3 via Zmodem",  // no CPS value
      // A call at a known speed ends the one at 115200 without a separator.
      ConnectLine("14400", "03/04/96"), DownloadLine("Zmodem", "1700"), SeparatorLine(),
      DownloadLine("Zmodem", "100"),  // no call open
      // The second connect line opens nothing: the call at 57600 is open.
      ConnectLine("57600", "03/05/96"), ConnectLine("115200", "03/05/96"), DownloadLine("Telnet-Z", "3000"),
      SeparatorLine(),
      // Nor does one at 57600 inside a call at 14400.
      ConnectLine("14400", "03/06/96"), ConnectLine("57600", "03/06/96"), DownloadLine("Zmodem", "1650"),
      SeparatorLine(),
  };
}

ExportBoard OtherSpeedsBoard(const std::string& commandLine) {
  ExportBoard board;
  board.commandLine = commandLine;
  board.logs = {{"ACTIVITY.4", DosText(NodeFourLog())},
                {"ACTIVITY.1", DosText({ConnectLine("28800", "03/01/96"), DownloadLine("Ymodem-G", "3000"), SeparatorLine()})}};
  return board;
}

// Zmodem 3 at 57600 (19,640 CPS in all), 1 at 115200; Telnet-Z 1 at 57600,
// 1 at 115200; Zmodem has 4 of the 6 downloads.
const nlohmann::json kNodeFourOtherSpeeds = nlohmann::json::parse(R"([
  {"name": "Zmodem", "share_percent": 66.7, "speeds": [
    {"bps": 57600, "downloads": 3, "cps_total": 19640, "cps_average": 6546},
    {"bps": 115200, "downloads": 1, "cps_total": 11500, "cps_average": 11500}]},
  {"name": "Telnet-Z", "share_percent": 33.3, "speeds": [
    {"bps": 57600, "downloads": 1, "cps_total": 3000, "cps_average": 3000},
    {"bps": 115200, "downloads": 1, "cps_total": 17280, "cps_average": 17280}]}
])");

const nlohmann::json kNodeFourNotCounted = nlohmann::json::parse(R"({
  "cps_above_ceiling": 2, "no_cps_value": 1, "no_protocol": 0, "protocol_table_full": 0, "outside_call": 1,
  "outside_range": 0
})");

void ExpectNoTraceInTheReport(const ExportRun& run, const ExportBoard& board) {
  EXPECT_EQ(run.report, RunExportBoard(board, RunRequest{}).report) << "the report of the run without exports";
  for (const char* absent : {"57,600", "115,200", "Telnet-Z"}) {
    EXPECT_EQ(run.report.find(absent), std::string::npos) << absent << " in\n" << run.report;
  }
}

TEST(OtherSpeeds, OfOneNodeAreExportedApartFromTheFixedReport) {
  const ExportBoard board = OtherSpeedsBoard("4");
  const ExportRun run = RunExportBoard(board, JsonAndCsvFiles());
  ExpectJsonAgreesWithReport(run, 1);
  ExpectNoTraceInTheReport(run, board);
  const nlohmann::json json = nlohmann::json::parse(run.json);
  EXPECT_EQ(json["other_speeds"], kNodeFourOtherSpeeds);
  EXPECT_EQ(json["not_counted"], kNodeFourNotCounted);
  EXPECT_EQ(json["counted"], 3);
  EXPECT_EQ(json["download_lines"], 13);
  EXPECT_EQ(json["protocols"], nlohmann::json::parse(R"([{"name": "Zmodem", "share_percent": 100.0, "speeds": [
    {"bps": 14400, "downloads": 3, "cps_total": 4950, "cps_average": 1650}]}])"));
  EXPECT_EQ(run.csv,
            "scope,node,protocol,bps,downloads,cps_total,cps_average,kind\r\n"
            "node,4,Zmodem,14400,3,4950,1650,counted\r\n"
            "node,4,Zmodem,57600,3,19640,6546,other_speed\r\n"
            "node,4,Zmodem,115200,1,11500,11500,other_speed\r\n"
            "node,4,Telnet-Z,57600,1,3000,3000,other_speed\r\n"
            "node,4,Telnet-Z,115200,1,17280,17280,other_speed\r\n");
}

TEST(OtherSpeeds, OfAllNodesAreExportedInTotalAndPerNode) {
  const ExportBoard board = OtherSpeedsBoard("ALL");
  const ExportRun run = RunExportBoard(board, JsonAndCsvFiles());
  ExpectJsonAgreesWithReport(run, 2);
  ExpectNoTraceInTheReport(run, board);
  const nlohmann::json json = nlohmann::json::parse(run.json);
  EXPECT_EQ(json["other_speeds"], kNodeFourOtherSpeeds);
  EXPECT_EQ(json["counted"], 4);
  ASSERT_EQ(json["nodes"].size(), 2u);
  const nlohmann::json& first = json["nodes"][0];
  const nlohmann::json& fourth = json["nodes"][1];
  EXPECT_EQ(first["node"], 1);
  EXPECT_EQ(first["other_speeds"], nlohmann::json::array());
  EXPECT_EQ(fourth["node"], 4);
  EXPECT_EQ(fourth["log"], "ACTIVITY.4");
  EXPECT_EQ(fourth["other_speeds"], kNodeFourOtherSpeeds);
  EXPECT_EQ(fourth["not_counted"], kNodeFourNotCounted);
  EXPECT_EQ(fourth["counted"], 3);
  EXPECT_NE(run.csv.find("\r\nall,all,Telnet-Z,115200,1,17280,17280,other_speed\r\n"), std::string::npos) << run.csv;
  EXPECT_NE(run.csv.find("\r\nnode,4,Telnet-Z,115200,1,17280,17280,other_speed\r\n"), std::string::npos) << run.csv;
  EXPECT_EQ(run.csv.find("\r\nnode,1,Zmodem"), std::string::npos) << "node 1 had no call at another speed";
}

}  // namespace
}  // namespace baudstat::testing
