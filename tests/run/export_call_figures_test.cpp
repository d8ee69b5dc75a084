// The call figures through whole runs: a call carried from one log into the
// next belongs to the node whose log holds its connect line, with its
// caller and date, and its downloads to the node whose log holds them; the
// same on one thread and in pieces on several.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "run/export_run.h"

namespace baudstat::testing {
namespace {

using Lines = std::vector<std::string>;

std::string Connect(const std::string& caller, const std::string& date) {
  return "23:50 " + caller + " connected at 14400 bps on Fri, " + date;
}
std::string Download(const std::string& time, const std::string& file) {
  return time + " " + file + " downloaded from area 3 via Zmodem (CPS = 1650)";
}

struct CarriedCase {
  const char* name;
  std::vector<std::pair<std::string, Lines>> logs;
  // Per node read: calls, calls with downloads at 14,400, downloads.
  std::vector<std::vector<int64_t>> nodes;
};

TEST(CallFiguresPerNode, ACarriedCallBelongsToTheLogOfItsConnectLine) {
  const std::vector<CarriedCase> cases = {
      {"FirstDownloadInTheNextLog",
       {{"ACTIVITY.1", {Connect("Ed", "03/01/96")}},
        {"ACTIVITY.2", {Download("00:05", "a.zip"), Download("00:06", "B.ZIP"), SeparatorLine(),
                        Connect("SUE", "03/02/96"), Download("23:55", "A.ZIP"), SeparatorLine()}}},
       {{1, 1, 0}, {1, 1, 3}}},
      {"ThroughAnEmptyLog",
       {{"ACTIVITY.1", {Connect("Ed", "03/01/96")}},
        {"ACTIVITY.2", {}},
        {"ACTIVITY.3", {Download("00:05", "A.ZIP"), SeparatorLine()}}},
       {{1, 1, 0}, {0, 0, 0}, {0, 0, 1}}},
      {"DownloadedBeforeTheLogEnds",
       {{"ACTIVITY.1", {Connect("Ed", "03/01/96"), Download("23:51", "A.ZIP")}},
        {"ACTIVITY.2", {Download("00:05", "B.ZIP"), SeparatorLine()}}},
       {{1, 1, 1}, {0, 0, 1}}},
  };
  for (const CarriedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExportBoard board;
    for (const auto& [name, lines] : c.logs) board.logs.emplace_back(name, DosText(lines));
    const ExportRun sequential = RunExportBoard(board, JsonAndCsvFiles());
    ASSERT_EQ(sequential.status, 0);
    for (const ScanSettings& settings : {ScanSettings{3, 16}, ScanSettings{15, 40}}) {
      EXPECT_EQ(RunExportBoard(board, JsonAndCsvFiles(), settings).json, sequential.json) << settings.jobs;
    }
    const nlohmann::json json = nlohmann::json::parse(sequential.json);
    ASSERT_EQ(json["nodes"].size(), c.nodes.size());
    int64_t calls = 0;
    for (size_t index = 0; index < c.nodes.size(); ++index) {
      const nlohmann::json& node = json["nodes"][index];
      const nlohmann::json& speeds = node["calls_by_speed"];
      EXPECT_EQ(node["calls"], c.nodes[index][0]) << index;
      const int64_t withDownloads = speeds.empty() ? 0 : speeds[0]["calls_with_downloads"].get<int64_t>();
      EXPECT_EQ(withDownloads, c.nodes[index][1]) << index;
      int64_t downloads = 0;
      for (const auto& file : node["files"]) downloads += file["downloads"].get<int64_t>();
      EXPECT_EQ(downloads, c.nodes[index][2]) << index;
      calls += node["calls"].get<int64_t>();
    }
    EXPECT_EQ(json["calls"], calls);
    // The downloads in the next log are Ed's, on his call's date.
    const nlohmann::json& last = json["nodes"].back();
    ASSERT_FALSE(last["callers"].empty());
    EXPECT_EQ(last["callers"][0]["name"], "Ed");
    EXPECT_EQ(last["callers"][0]["calls"], 0);
    ASSERT_FALSE(last["days"].empty());
    EXPECT_EQ(last["days"][0]["date"], "1996-03-01");
    EXPECT_EQ(last["days"][0]["calls"], 0);
  }
}

// The first spelling met names a file: "a.zip" before "A.ZIP".
TEST(CallFiguresPerNode, NamesDifferingInCaseAreOneFile) {
  ExportBoard board;
  board.logs = {{"ACTIVITY.1", DosText({Connect("Ed", "03/01/96"), Download("23:51", "a.zip"),
                                        Download("23:52", "A.Zip"), Download("23:53", "A.ZIP"), SeparatorLine()})}};
  const nlohmann::json json = nlohmann::json::parse(RunExportBoard(board, JsonAndCsvFiles()).json);
  ASSERT_EQ(json["files"].size(), 1u);
  EXPECT_EQ(json["files"][0]["name"], "a.zip");
  EXPECT_EQ(json["files"][0]["downloads"], 3);
  EXPECT_EQ(json["hours"][23], 3);
}

}  // namespace
}  // namespace baudstat::testing
