// The exports are opt-in: a run that writes them, without a date range,
// shows the same screen, writes the same report, pauses and sounds the same
// and ends with the same status as the run without them, on the demo board
// and on random boards, failing runs among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "run/export_run.h"
#include "support/case_name.h"
#include "support/random_board.h"
#include "support/read_file.h"

namespace baudstat::testing {
namespace {

// Its MAKEWILD.DAT, among the board's files, replaces the one built for the
// test.
ExportBoard DemoBoard(const std::string& commandLine) {
  // The directory iterator gives no fixed order, which does no harm, as each file goes in under
  // its own name. If the demo directory is missing the iterator throws, so the test fails and does
  // not pass on an empty board.
  ExportBoard board;
  board.commandLine = commandLine;
  const std::filesystem::path demo = std::filesystem::path(BAUDSTAT_SOURCE_DIR) / "examples" / "demo-bbs";
  for (const auto& entry : std::filesystem::directory_iterator(demo)) {
    board.logs.emplace_back(entry.path().filename().string(), ReadFile(entry.path().string()));
  }
  return board;
}

// The name only marks the failing request in a message.
struct RequestCase {
  const char* name;
  ExportRequest request;
};

const std::vector<RequestCase>& Requests() {
  static const std::vector<RequestCase> requests = {
      {"Json", ExportRequest{kJsonPath, std::nullopt, std::nullopt}},
      {"JsonCsvAndHtml", ExportRequest{kJsonPath, kCsvPath, kHtmlPath}},
      {"JsonToStandardOutput", ExportRequest{std::string(kStandardOutput), std::nullopt, std::nullopt}},
  };
  return requests;
}

void ExpectSameAsPlainRun(const ExportBoard& board, const ScanSettings& settings, const std::string& where) {
  const ExportRun plain = RunExportBoard(board, RunRequest{}, settings);
  EXPECT_TRUE(plain.json.empty() && plain.csv.empty() && plain.standardOutput.empty()) << where;
  for (const RequestCase& c : Requests()) {
    const ExportRun exported = RunExportBoard(board, WithExports(c.request), settings);
    const std::string what = where + ", " + c.name;
    EXPECT_EQ(exported.status, plain.status) << what;
    EXPECT_EQ(exported.report, plain.report) << what;
    EXPECT_TRUE(exported.screen == plain.screen) << what << ": the final screens differ";
    EXPECT_EQ(exported.tones, plain.tones) << what;
    EXPECT_EQ(exported.slept, plain.slept) << what;
    EXPECT_EQ(exported.openFiles, 0) << what;
    // The export is there exactly when the run got to its report.
    const bool toFile = c.request.jsonPath != kStandardOutput;
    EXPECT_EQ(!(toFile ? exported.json : exported.standardOutput).empty(), plain.status == 0) << what;
  }
}

class DemoBoardOptIn : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoBoardOptIn, TheExportsChangeNothingElse) {
  const ExportBoard board = DemoBoard(GetParam());
  const bool missingLog = std::string(GetParam()) == "9";
  const ExportRun plain = RunExportBoard(board, RunRequest{});
  EXPECT_EQ(plain.status, missingLog ? 1 : 0);
  EXPECT_EQ(plain.report.empty(), missingLog);
  ExpectSameAsPlainRun(board, ScanSettings{1, kPieceSize}, GetParam());
  ExpectSameAsPlainRun(board, ScanSettings{3, 256}, std::string(GetParam()) + " on 3 threads");
}

INSTANTIATE_TEST_SUITE_P(Nodes, DemoBoardOptIn, ::testing::Values("1", "2", "3", "7", "ALL", "9"),
                         [](const ::testing::TestParamInfo<const char*>& node) {
                           // GoogleTest takes only letters, digits and underscores in these names:
                           // "7" becomes "Node7" and "ALL" becomes "All".
                           return std::string(node.param[0] == 'A' ? "All" : std::string("Node") + node.param);
                         });

struct ShapeCase {
  const char* name;
  RandomLogShape shape;
  const char* commandLine;
  int boards;
};

// GoogleTest finds this by the type's namespace; without it a failing case would be printed as the
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class RandomBoardOptIn : public ::testing::TestWithParam<ShapeCase> {};

// The fixed seed repeats the same random sequence in every run. One generator serves all boards of
// a case, so the contents of a board depend on those built before it, and changing the node list
// changes every later board.
TEST_P(RandomBoardOptIn, TheExportsChangeNothingElse) {
  const ShapeCase& c = GetParam();
  std::mt19937 random(20000101);
  for (int b = 0; b < c.boards; ++b) {
    ExportBoard board;
    board.commandLine = c.commandLine;
    for (const int node : {1, 2, 7, 200}) board.logs.emplace_back("ACTIVITY." + std::to_string(node), RandomLog(random, c.shape));
    // No board is skipped for its status: a run that fails must fail alike with the exports. Each
    // board takes 8 runs, one plain and three exporting for each of the two settings, so the 6
    // boards of AllPlain make 48.
    ExpectSameAsPlainRun(board, ScanSettings{1, kPieceSize}, "board " + std::to_string(b));
    ExpectSameAsPlainRun(board, ScanSettings{3, 17}, "board " + std::to_string(b) + " on 3 threads");
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomBoardOptIn,
    ::testing::Values(ShapeCase{"AllPlain", RandomLogShape{}, "ALL", 6},
                      ShapeCase{"NodeSeven", RandomLogShape{}, "7", 4},
                      ShapeCase{"ManyProtocols", RandomLogShape{300, 30, true, false, false, false}, "ALL", 4},
                      ShapeCase{"NoSeparators", RandomLogShape{200, 6, false, false, false, false}, "ALL", 3},
                      ShapeCase{"HostileNumbers", RandomLogShape{60, 8, true, true, false, false}, "ALL", 8},
                      ShapeCase{"CtrlZ", RandomLogShape{200, 8, true, false, true, false}, "ALL", 4},
                      ShapeCase{"LongLines", RandomLogShape{200, 8, true, false, false, true}, "ALL", 3}),
    CaseName{});

}  // namespace
}  // namespace baudstat::testing
