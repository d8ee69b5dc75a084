// The scan on several threads against the scan in sequence: the same
// tallies, screen, report, status and failure, whatever the pieces.
#include "core/options/run_request.h"
#include "core/scan/call_figures.h"
#include "scan/parallel_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "doubles/memory_platform.h"
#include "checks/activity_log_checks.h"
#include "run/baudstat.h"
#include "run/progress_screen.h"
#include "core/runtime_failure.h"
#include "support/board.h"
#include "support/case_name.h"
#include "support/random_board.h"

namespace baudstat {
namespace {

using testing::ConfigImage;
using testing::ConnectLine;
using testing::DosText;
using testing::DownloadLine;
using testing::MakeConfig;
using testing::RandomLog;
using testing::RandomLogShape;
using testing::SeparatorLine;

struct Board {
  std::vector<std::pair<std::string, std::string>> logs;  // name, bytes
  std::string commandLine = "ALL";
  std::string refusedOpen;  // a log whose opening fails
  int refusal = EACCES;     // with this host error
  ExportRequest exports;    // the audit, when asked for
  DateRange dates;          // or a date range
};

struct RunResult {
  int status = -1;
  std::string screen;  // every cell: character and attribute
  std::string report;
  std::string diagnostic;
  TransferTallies tallies;
  int openFiles = 0;
  int views = 0;  // views of logs made
  std::string json;  // the JSON export, when asked for
  std::optional<ScanAudit> audit;
};

RunResult RunBoard(const Board& board, const ScanSettings& settings,
                   MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone) {
  MemoryPlatform mp;
  mp.files.GiveViews(views);
  mp.files.SetCurrentDirectory("/bbs");
  mp.files.AddFile("/bbs/MAKEWILD.DAT", MakeConfig(ConfigImage{}));
  for (const auto& [name, bytes] : board.logs) mp.files.AddFile("/bbs/" + name, bytes);
  if (!board.refusedOpen.empty()) mp.faults.RefuseOpen(board.refusedOpen, board.refusal);
  Baudstat program(mp.platform);
  program.request.nodeText = board.commandLine;
  program.scanSettings = settings;
  program.request.exports = board.exports;
  program.request.dates = board.dates;
  RunResult result;
  result.status = program.Run();
  for (int row = 1; row <= mp.screen.Rows(); ++row) {
    for (int column = 1; column <= 80; ++column) {
      result.screen += static_cast<char>(mp.screen.At(row, column).character);
      result.screen += static_cast<char>(mp.screen.At(row, column).attribute);
    }
  }
  for (const char* name : {"/bbs/BAUDSTAT.RPT", "/bbs/BAUDSTAT.7"}) {
    if (mp.files.Exists(name)) result.report = mp.files.Contents(name);
  }
  result.diagnostic = program.console.failure.diagnostic;
  result.tallies = program.record.tallies;
  result.openFiles = mp.platform.textFiles.OpenCount();
  result.views = mp.files.ViewCount();
  if (board.exports.jsonPath && mp.files.Exists(*board.exports.jsonPath)) {
    result.json = mp.files.Contents(*board.exports.jsonPath);
  }
  result.audit = program.record.audit;
  return result;
}

void ExpectSameRun(const RunResult& want, const RunResult& got, const std::string& where) {
  EXPECT_EQ(want.status, got.status) << where;
  EXPECT_EQ(want.diagnostic, got.diagnostic) << where;
  EXPECT_EQ(want.report, got.report) << where;
  EXPECT_TRUE(want.screen == got.screen) << where << ": the screens differ";
  EXPECT_EQ(want.tallies.ProtocolNames, got.tallies.ProtocolNames) << where;
  EXPECT_EQ(want.tallies.FirstDate, got.tallies.FirstDate) << where;
  EXPECT_EQ(want.tallies.LastDate, got.tallies.LastDate) << where;
  EXPECT_EQ(want.tallies.DownloadsShown, got.tallies.DownloadsShown) << where;
  EXPECT_EQ(want.tallies.LogsRead, got.tallies.LogsRead) << where;
  EXPECT_EQ(got.openFiles, 0) << where;
  EXPECT_TRUE(want.json == got.json) << where << ": the JSON exports differ";
  ASSERT_EQ(want.audit.has_value(), got.audit.has_value()) << where;
  if (!want.audit || want.status != 0) return;
  EXPECT_EQ(fuzz::CompareAudits(got.audit->total, want.audit->total), "") << where;
  ASSERT_EQ(want.audit->nodes.size(), got.audit->nodes.size()) << where;
  for (size_t i = 0; i < want.audit->nodes.size(); ++i) {
    EXPECT_EQ(fuzz::CompareAudits(got.audit->nodes[i].audit, want.audit->nodes[i].audit), "")
        << where << ", node " << want.audit->nodes[i].node;
  }
}

// Every log viewed instead of read, in sequence and on 3 threads; and with
// every view found damaged, as a log cut short while it is viewed leaves
// it, so that each log is read anew from its file.
void ExpectViewsMatchSequence(const Board& board, const std::string& name, const RunResult& want) {
  const bool anyLog =
      std::any_of(board.logs.begin(), board.logs.end(), [](const auto& log) { return !log.second.empty(); });
  for (const auto views : {MemoryFileSystem::Views::kWhole, MemoryFileSystem::Views::kDamaged}) {
    const std::string how = views == MemoryFileSystem::Views::kWhole ? "viewed" : "viewed, every view damaged";
    const RunResult inSequence = RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize, kPiecePatience, 0}, views);
    ExpectSameRun(want, inSequence, name + ", " + how + ", in sequence");
    for (const size_t piece : {size_t{17}, size_t{4096}}) {
      const RunResult threaded = RunBoard(board, ScanSettings{3, piece, 7, kPiecePatience, 0}, views);
      ExpectSameRun(want, threaded, name + ", " + how + ", 3 threads, pieces of " + std::to_string(piece));
    }
    if (anyLog && want.status == 0) {
      EXPECT_GT(inSequence.views, 0) << name << ": no log was viewed";
    }
  }
}

// Each board is run in sequence, then on 3 and 15 threads at piece sizes
// from a few bytes to more than a log, read in chunks of a few bytes to
// more than a piece; and with no patience, so that the fold reads every
// piece not yet done when it comes to it itself, while a worker may be
// reading it too.
void ExpectParallelMatchesSequence(const Board& board, const std::string& name) {
  const RunResult want = RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize});
  struct Cut {
    size_t piece;
    size_t chunk;
  };
  for (const unsigned jobs : {3u, 15u}) {
    for (const Cut cut : {Cut{3, 1}, Cut{17, 5}, Cut{256, 7}, Cut{256, 4096}, Cut{4096, 100}, Cut{kPieceSize, 333},
                          Cut{kPieceSize, kChunkSize}}) {
      ExpectSameRun(want, RunBoard(board, ScanSettings{jobs, cut.piece, cut.chunk}),
                    name + ", " + std::to_string(jobs) + " threads, pieces of " + std::to_string(cut.piece) +
                        " read " + std::to_string(cut.chunk) + " at a time");
    }
  }
  for (const size_t piece : {size_t{17}, size_t{4096}}) {
    ExpectSameRun(want, RunBoard(board, ScanSettings{3, piece, 100, std::chrono::microseconds{0}}),
                  name + ", 3 threads, pieces of " + std::to_string(piece) + ", the fold waiting for none");
  }
  ExpectViewsMatchSequence(board, name, want);
}

struct ShapeCase {
  const char* name;
  RandomLogShape shape;
  int boards;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class RandomBoards : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RandomBoards, GiveWhatTheScanInSequenceGives) {
  std::mt19937 random(20261224);
  for (int board = 0; board < GetParam().boards; ++board) {
    Board b;
    for (const int node : {1, 2, 7, 200}) b.logs.emplace_back("ACTIVITY." + std::to_string(node), RandomLog(random, GetParam().shape));
    ExpectParallelMatchesSequence(b, std::string(GetParam().name) + " board " + std::to_string(board));
    if (HasFailure()) return;
  }
}

// The same boards with the audit: asked for by a JSON export and by a date
// range. The run in sequence against the audit's rules line by line, and
// every other path against the run in sequence, its JSON to the byte.
TEST_P(RandomBoards, GiveTheAuditOfTheRulesLineByLineOnEveryPath) {
  std::mt19937 random(20270104);
  ExportRequest json;
  json.jsonPath = "/bbs/AUDIT.JSN";
  DateRange range;
  range.since = CalendarDate{1996, 3, 1};
  range.until = CalendarDate{1999, 12, 31};
  for (int board = 0; board < GetParam().boards; ++board) {
    Board b;
    std::vector<std::string_view> logs;
    for (const int node : {1, 2, 7, 200}) b.logs.emplace_back("ACTIVITY." + std::to_string(node), RandomLog(random, GetParam().shape));
    for (const auto& log : b.logs) logs.push_back(log.second);
    for (const auto& [exports, dates] :
         {std::pair{json, DateRange{}}, std::pair{ExportRequest{}, range}, std::pair{json, range}}) {
      b.exports = exports;
      b.dates = dates;
      const std::string name = std::string(GetParam().name) + " board " + std::to_string(board) +
                               (dates.IsSet() ? " with a date range" : "") +
                               (exports.AnyExport() ? " with the JSON export" : "");
      fuzz::BoardRun run;
      const fuzz::FuzzBoard fuzzBoard{MakeConfig(ConfigImage{}), b.logs, "ALL", exports, dates};
      ASSERT_EQ(fuzz::RunBoard(run, fuzzBoard), "") << name;
      EXPECT_EQ(fuzz::CompareAuditWithReference(run, fuzz::AuditLines(logs, AuditRangeOf(dates, exports))), "")
          << name;
      // No export shows the call figures: a range alone leaves them unread.
      if (!exports.AnyExport() && run.program->record.audit) {
        EXPECT_TRUE(run.program->record.audit->total.calls == CallFigures{}) << name;
      }
      ExpectParallelMatchesSequence(b, name);
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomBoards,
    ::testing::Values(ShapeCase{"Plain", RandomLogShape{}, 6},
                      ShapeCase{"ManyProtocols", RandomLogShape{300, 30, true, false, false, false}, 4},
                      ShapeCase{"NoSeparators", RandomLogShape{200, 6, false, false, false, false}, 3},
                      ShapeCase{"HostileNumbers", RandomLogShape{200, 8, true, true, false, false}, 6},
                      ShapeCase{"CtrlZ", RandomLogShape{200, 8, true, false, true, false}, 4},
                      ShapeCase{"LongLines", RandomLogShape{200, 8, true, false, false, true}, 3},
                      ShapeCase{"OtherSpeeds", RandomLogShape{300, 40, true, false, false, false, true}, 5}),
    testing::CaseName{});

TEST(ParallelScan, AFailureToOpenALaterLogWaitsForTheLogsBeforeIt) {
  // Node 2's log overflows; node 7's cannot be opened. In sequence the run
  // fails at node 2 with the overflow, never reaching node 7.
  Board board;
  board.logs.emplace_back("ACTIVITY.2", DosText({ConnectLine("14400"), DownloadLine("Zmodem", "-2147483000"),
                                                 DownloadLine("Zmodem", "-2147483000"), SeparatorLine()}));
  board.logs.emplace_back("ACTIVITY.7", DosText({ConnectLine("14400"), DownloadLine("Zmodem", "100")}));
  board.refusedOpen = "ACTIVITY.7";
  const RunResult want = RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize});
  EXPECT_EQ(want.status, 3);
  ExpectParallelMatchesSequence(board, "overflow before a refused open");
}

TEST(ParallelScan, ALogThatCannotBeOpenedForWantOfFilesFailsAsInSequence) {
  // Too many files open while looking ahead is tried again at the log's
  // turn; when it fails again, it is the run's failure, as in sequence.
  Board board;
  for (const int node : {1, 2, 5, 9}) {
    board.logs.emplace_back("ACTIVITY." + std::to_string(node),
                            DosText({ConnectLine("14400"), DownloadLine("Zmodem", "100"), SeparatorLine()}));
  }
  board.refusedOpen = "ACTIVITY.5";
  board.refusal = EMFILE;
  const RunResult want = RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize});
  EXPECT_EQ(want.status, 3);
  ExpectParallelMatchesSequence(board, "too many files at node 5");
}

// The tallies handed in hold a sum close to its limit, so that the
// overflow falls just after a piece boundary.
TEST(ParallelScan, AnOverflowJustAfterAPieceBoundaryFailsAtTheSameDownload) {
  std::string log = DosText({ConnectLine("14400")});
  for (int i = 0; i < 40; ++i) log += DosText({DownloadLine("Zmodem", "2000")});
  log += DosText({SeparatorLine()});
  for (int call = 0; call < 30; ++call) {
    log += DosText({ConnectLine("14400"), DownloadLine("Zmodem", "2000"), SeparatorLine()});
  }
  const auto run = [&](const ScanSettings& settings) {
    MemoryPlatform mp;
    mp.files.AddFile("/ACTIVITY.7", log);
    Baudstat program(mp.platform);
    TransferTallies tallies;
    tallies.ProtocolNames[0] = "Zmodem";
    tallies.CpsTotal[0][7] = std::numeric_limits<int32_t>::max() - 2000 * 55;
    CallState call;
    ProgressScreen screen(program.console);
    int failure = 0;
    try {
      ScanLogs({LogToScan{7, "ACTIVITY.7"}}, settings, program.fileServices, mp.platform.textFiles, ScanTarget{tallies, call},
               screen);
    } catch (const RuntimeFailure& failed) {
      failure = failed.number;
    }
    return std::make_pair(failure, mp.screen.TextAt(12, 24, 40));
  };
  const auto want = run(ScanSettings{1, kPieceSize, kChunkSize});
  EXPECT_EQ(want.first, failure::kOverflow);
  for (const size_t pieceSize : {size_t{100}, size_t{777}, size_t{2000}, size_t{4096}}) {
    EXPECT_EQ(run(ScanSettings{4, pieceSize, 64}), want) << "pieces of " << pieceSize;
  }
}

// A damaged view reads zeros from the middle of node 7's log on, which cut
// its CPS value too large for 32 bits down to one that counts: that count
// is shown, and must be taken back when the log is read again from its
// file, which fails at that download with the count of node 3's log.
TEST(ParallelScan, ACountShownFromADamagedViewIsTakenBackWhenTheLogIsReadAgain) {
  std::string earlier = DosText({ConnectLine("14400")});
  for (int i = 0; i < 12; ++i) earlier += DosText({DownloadLine("Zmodem", "2000")});
  std::string cut = DownloadLine("Zmodem", "-9999");
  cut = DosText({ConnectLine("14400")}) + cut.substr(0, cut.size() - 1);  // up to the value's last digit
  std::string log = cut + "9999999)\r\n" + DosText({SeparatorLine()});
  ASSERT_LT(log.size(), 2 * cut.size());
  log.resize(2 * cut.size(), 'x');
  Board board;
  board.logs = {{"ACTIVITY.3", earlier}, {"ACTIVITY.7", log}};
  const RunResult want = RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize});
  ASSERT_EQ(want.status, 3);
  const RunResult viewed =
      RunBoard(board, ScanSettings{1, kPieceSize, kChunkSize, kPiecePatience, 0}, MemoryFileSystem::Views::kDamaged);
  ExpectSameRun(want, viewed, "node 7 viewed, its view damaged");
  EXPECT_EQ(viewed.views, 2);
  ExpectViewsMatchSequence(board, "a CPS value cut by a damaged view", want);
}

}  // namespace

void PrintTo(const MemoryFileSystem::ReadAccess& access, std::ostream* out) {
  *out << (access.hint ? "hint " : "open ") << access.path;
}

namespace {

// On one thread each log after the first is hinted to the host four logs
// before it is read, so that a cold disk brings it in meanwhile, and no
// further ahead.
TEST(ScanInSequence, HintsEachLogAFewLogsBeforeItIsRead) {
  MemoryPlatform mp;
  std::vector<LogToScan> logs;
  for (int node = 1; node <= 6; ++node) {
    logs.push_back(LogToScan{node, "ACTIVITY." + std::to_string(node)});
    if (node != 3) mp.files.AddFile("/ACTIVITY." + std::to_string(node), DosText({ConnectLine("14400"), SeparatorLine()}));
  }
  Baudstat program(mp.platform);
  TransferTallies tallies;
  CallState call;
  ProgressScreen screen(program.console);
  ScanLogs(logs, ScanSettings{1, kPieceSize, kChunkSize}, program.fileServices, mp.platform.textFiles,
           ScanTarget{tallies, call}, screen);
  using Access = MemoryFileSystem::ReadAccess;
  const auto hint = [](int node) { return Access{"/ACTIVITY." + std::to_string(node), true}; };
  const auto open = [](int node) { return Access{"/ACTIVITY." + std::to_string(node), false}; };
  const std::vector<Access> want = {hint(2), hint(3), hint(4), hint(5), open(1),
                                    hint(6), open(2), open(4),  open(5), open(6)};
  EXPECT_EQ(mp.files.ReadAccesses(), want);
  EXPECT_EQ(tallies.LogsRead, 5);
}

// On threads each log is hinted as the fold opens it, ahead of the pieces
// that the workers read.
TEST(ParallelScan, HintsEachLogAsItIsOpened) {
  MemoryPlatform mp;
  std::vector<LogToScan> logs;
  for (int node = 1; node <= 6; ++node) {
    logs.push_back(LogToScan{node, "ACTIVITY." + std::to_string(node)});
    if (node != 3) {
      mp.files.AddFile("/ACTIVITY." + std::to_string(node),
                       DosText({ConnectLine("14400"), DownloadLine("Zmodem", "100"), SeparatorLine()}));
    }
  }
  Baudstat program(mp.platform);
  TransferTallies tallies;
  CallState call;
  ProgressScreen screen(program.console);
  ScanLogs(logs, ScanSettings{3, 16, 8}, program.fileServices, mp.platform.textFiles, ScanTarget{tallies, call}, screen);
  using Access = MemoryFileSystem::ReadAccess;
  std::vector<Access> want;
  for (const int node : {1, 2, 4, 5, 6}) {
    want.push_back(Access{"/ACTIVITY." + std::to_string(node), false});
    want.push_back(Access{"/ACTIVITY." + std::to_string(node), true});
  }
  EXPECT_EQ(mp.files.ReadAccesses(), want);
  EXPECT_EQ(tallies.DownloadsShown, 5);
}

}  // namespace
}  // namespace baudstat
