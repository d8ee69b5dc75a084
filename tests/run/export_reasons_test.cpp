// Every line holding "downloaded from" is accounted for: counted, counted at
// another speed, or not counted for a reason; in total and for each node.
// The scan on several threads gives the same document, byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "run/export_run.h"
#include "support/case_name.h"
#include "support/random_board.h"

namespace baudstat::testing {
namespace {

// In ascending order, because ExpectNodesAddUp matches the JSON's nodes to this list by index.
const std::vector<int> kNodes = {1, 2, 7, 200};

// An empty array gives 0.
int64_t OtherSpeedDownloads(const nlohmann::json& otherSpeeds) {
  int64_t downloads = 0;
  for (const auto& protocol : otherSpeeds) {
    for (const auto& speed : protocol["speeds"]) downloads += speed["downloads"].get<int64_t>();
  }
  return downloads;
}

// The entries of "protocols" have the same shape as those of "other_speeds", so one sum serves
// both.
int64_t CountedDownloads(const nlohmann::json& protocols) { return OtherSpeedDownloads(protocols); }

// Sums whatever keys the object holds, so a new reason enters the total without a change here.
int64_t NotCounted(const nlohmann::json& reasons) {
  int64_t lines = 0;
  for (const auto& [reason, count] : reasons.items()) lines += count.get<int64_t>();
  return lines;
}

// counted + other speeds + every reason = the download lines of the logs.
void ExpectLinesAccountedFor(const nlohmann::json& figures, int64_t downloadLines, const std::string& where) {
  EXPECT_EQ(figures["download_lines"], downloadLines) << where;
  EXPECT_EQ(figures["counted"].get<int64_t>() + OtherSpeedDownloads(figures["other_speeds"]) +
                NotCounted(figures["not_counted"]),
            downloadLines)
      << where;
  EXPECT_EQ(figures["not_counted"].size(), kNotCountedReasons) << where;
}

// Checks each node by itself, then adds the nodes up and holds the sums against the figures for
// the whole board. Both steps are needed: a line booked to the wrong node leaves the totals right.
void ExpectNodesAddUp(const nlohmann::json& json, const std::map<std::string, int64_t>& linesPerLog) {
  const nlohmann::json& nodes = json["nodes"];
  // The loop below uses the index on both lists, so a wrong size has to end the function here.
  ASSERT_EQ(nodes.size(), kNodes.size());
  int64_t counted = 0;
  int64_t otherSpeeds = 0;
  int64_t lines = 0;
  std::map<std::string, int64_t> reasons;
  for (size_t index = 0; index < nodes.size(); ++index) {
    const nlohmann::json& node = nodes[index];
    const std::string log = "ACTIVITY." + std::to_string(kNodes[index]);
    EXPECT_EQ(node["node"], kNodes[index]);
    EXPECT_EQ(node["log"], log);
    ExpectLinesAccountedFor(node, linesPerLog.at(log), log);
    EXPECT_EQ(CountedDownloads(node["protocols"]), node["counted"].get<int64_t>()) << log;
    counted += node["counted"].get<int64_t>();
    otherSpeeds += OtherSpeedDownloads(node["other_speeds"]);
    lines += node["download_lines"].get<int64_t>();
    for (const auto& [reason, count] : node["not_counted"].items()) reasons[reason] += count.get<int64_t>();
  }
  EXPECT_EQ(json["counted"], counted);
  EXPECT_EQ(OtherSpeedDownloads(json["other_speeds"]), otherSpeeds);
  EXPECT_EQ(json["download_lines"], lines);
  // A reason that no node lists reads as 0 from the map, so the total must then be 0 as well.
  for (const auto& [reason, count] : json["not_counted"].items()) EXPECT_EQ(count, reasons[reason]) << reason;
}

// The call figures of the nodes add up to the run's: each count by key.
void ExpectCallFiguresAddUp(const nlohmann::json& json) {
  std::map<std::string, int64_t> sums;
  const auto add = [&](const nlohmann::json& figures, int64_t sign) {
    const auto put = [&](const std::string& key, const nlohmann::json& value) { sums[key] += sign * value.get<int64_t>(); };
    put("calls", figures["calls"]);
    put("without_hour", figures["downloads_without_hour"]);
    put("undated calls", figures["undated"]["calls"]);
    put("undated downloads", figures["undated"]["downloads"]);
    for (size_t hour = 0; hour < 24; ++hour) put("hour " + std::to_string(hour), figures["hours"][hour]);
    for (const auto& speed : figures["calls_by_speed"]) {
      put("calls at " + speed["bps"].dump(), speed["calls"]);
      put("calls with downloads at " + speed["bps"].dump(), speed["calls_with_downloads"]);
    }
    for (const auto& day : figures["days"]) {
      put("calls on " + day["date"].get<std::string>(), day["calls"]);
      put("downloads on " + day["date"].get<std::string>(), day["downloads"]);
    }
    for (const auto& file : figures["files"]) put("file " + file["name"].get<std::string>(), file["downloads"]);
    for (const auto& caller : figures["callers"]) {
      put("calls of " + caller["name"].get<std::string>(), caller["calls"]);
      put("downloads of " + caller["name"].get<std::string>(), caller["downloads"]);
    }
  };
  add(json, 1);
  for (const auto& node : json["nodes"]) add(node, -1);
  for (const auto& [key, difference] : sums) EXPECT_EQ(difference, 0) << key;
  // Every download counted, at a known speed or another, is in each figure.
  int64_t hours = json["downloads_without_hour"].get<int64_t>();
  for (const auto& count : json["hours"]) hours += count.get<int64_t>();
  EXPECT_EQ(hours, json["counted"].get<int64_t>() + OtherSpeedDownloads(json["other_speeds"]));
}

// The options in range are placed before "ALL" and read as a command line would be.
struct ReasonCase {
  const char* name;
  RandomLogShape shape;
  std::vector<std::string> range;  // date options
  int boards;
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class ReasonsAddUp : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonsAddUp, ToTheDownloadLinesInSequenceAndInPieces) {
  const ReasonCase& c = GetParam();
  std::vector<std::string> arguments = c.range;
  arguments.push_back("ALL");
  const RunOptions options = OptionsOf(arguments);
  std::mt19937 random(19991231);
  int accounted = 0;
  for (int b = 0; b < c.boards; ++b) {
    SCOPED_TRACE("board " + std::to_string(b));
    ExportBoard board;
    std::map<std::string, int64_t> linesPerLog;
    int64_t allLines = 0;
    for (const int node : kNodes) {
      const std::string name = "ACTIVITY." + std::to_string(node);
      board.logs.emplace_back(name, RandomLog(random, c.shape));
      linesPerLog[name] = DownloadLinesIn(board.logs.back().second);
      allLines += linesPerLog[name];
    }
    const ExportRun sequential = RunExportBoard(board, JsonAndCsvFiles(options.run.dates));
    for (const ScanSettings& settings : {ScanSettings{3, 17}, ScanSettings{3, 256}, ScanSettings{15, 3}}) {
      const ExportRun parallel = RunExportBoard(board, JsonAndCsvFiles(options.run.dates), settings);
      const std::string where = std::to_string(settings.jobs) + " threads, pieces of " + std::to_string(settings.pieceSize);
      EXPECT_EQ(parallel.status, sequential.status) << where;
      EXPECT_EQ(parallel.json, sequential.json) << where;
      EXPECT_EQ(parallel.csv, sequential.csv) << where;
    }
    // Viewed instead of read, and with every view damaged, the audit too
    // gives what the reads give.
    for (const auto views : {MemoryFileSystem::Views::kWhole, MemoryFileSystem::Views::kDamaged}) {
      for (const ScanSettings& settings : {ScanSettings{1, kPieceSize, kChunkSize, kPiecePatience, 0},
                                           ScanSettings{3, 17, 5, kPiecePatience, 0}}) {
        const ExportRun viewed = RunExportBoard(board, JsonAndCsvFiles(options.run.dates), settings, views);
        const std::string where = std::to_string(settings.jobs) + " threads, logs viewed" +
                                  (views == MemoryFileSystem::Views::kDamaged ? ", every view damaged" : "");
        EXPECT_EQ(viewed.status, sequential.status) << where;
        EXPECT_EQ(viewed.json, sequential.json) << where;
        EXPECT_EQ(viewed.csv, sequential.csv) << where;
      }
    }
    if (sequential.status != 0) {
      EXPECT_EQ(sequential.status, 3);
      continue;
    }
    const nlohmann::json json = nlohmann::json::parse(sequential.json);
    ExpectLinesAccountedFor(json, allLines, "all nodes");
    ExpectNodesAddUp(json, linesPerLog);
    ExpectCallFiguresAddUp(json);
    if (HasFailure()) return;
    ++accounted;
  }
  EXPECT_GE(accounted, c.boards / 4);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo board, whose callers, files and hours vary: the call figures are
// the same on one thread and in pieces on many, add up over the nodes, and
// a range keeps only the days inside it.
TEST(CallFiguresOfTheDemoBoard, AreTheSameOnEveryThreadCountAndAddUp) {
  ExportBoard board;
  for (const auto& entry : std::filesystem::directory_iterator(BAUDSTAT_SOURCE_DIR "/examples/demo-bbs")) {
    board.logs.emplace_back(entry.path().filename().string(), FileBytes(entry.path()));
  }
  for (const std::vector<std::string>& range : {std::vector<std::string>{},
                                                std::vector<std::string>{"--since", "1996-03-10", "--until", "03/20/96"}}) {
    std::vector<std::string> arguments = range;
    arguments.push_back("ALL");
    const RunRequest request = JsonAndCsvFiles(OptionsOf(arguments).run.dates);
    const ExportRun sequential = RunExportBoard(board, request);
    ASSERT_EQ(sequential.status, 0);
    for (const ScanSettings& settings : {ScanSettings{2, 4096}, ScanSettings{7, 1000}, ScanSettings{15, 333}}) {
      EXPECT_EQ(RunExportBoard(board, request, settings).json, sequential.json) << settings.jobs << " threads";
    }
    const nlohmann::json json = nlohmann::json::parse(sequential.json);
    ExpectCallFiguresAddUp(json);
    int64_t dayCalls = json["undated"]["calls"].get<int64_t>();
    for (const auto& day : json["days"]) dayCalls += day["calls"].get<int64_t>();
    EXPECT_EQ(dayCalls, json["calls"]);
    if (range.empty()) {
      EXPECT_EQ(json["calls"], 391);
      EXPECT_EQ(json["not_counted"]["outside_range"], 0);
      continue;
    }
    EXPECT_GT(json["not_counted"]["outside_range"].get<int64_t>(), 0);
    EXPECT_LT(json["calls"].get<int64_t>(), 391);
    for (const auto& day : json["days"]) {
      const std::string date = day["date"];
      EXPECT_TRUE(date >= "1996-03-10" && date <= "1996-03-20") << date;
    }
  }
}

// The ranges cover both ends given, in two spellings of a date, and a start without an end. The
// hostile shapes get 24 boards because those that fail are skipped.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReasonsAddUp,
    ::testing::Values(ReasonCase{"Plain", RandomLogShape{}, {}, 5},
                      ReasonCase{"PlainInARange", RandomLogShape{}, {"--since", "1999-06-01", "--until", "12/31/00"}, 5},
                      ReasonCase{"ManyProtocols", RandomLogShape{300, 30, true, false, false, false}, {}, 4},
                      ReasonCase{"NoSeparators", RandomLogShape{200, 6, false, false, false, false}, {}, 4},
                      ReasonCase{"HostileNumbers", RandomLogShape{25, 8, true, true, false, false}, {}, 24},
                      ReasonCase{"HostileNumbersInARange", RandomLogShape{25, 8, true, true, false, false},
                                 {"--since", "01/01/99"}, 24},
                      ReasonCase{"CtrlZ", RandomLogShape{200, 8, true, false, true, false}, {}, 4},
                      ReasonCase{"LongLines", RandomLogShape{200, 8, true, false, false, true}, {}, 3}),
    CaseName{});

}  // namespace
}  // namespace baudstat::testing
