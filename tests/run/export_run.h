#pragma once
// Whole runs with the exports asked for, on the in-memory platform: a board
// of logs, the export request and the scan settings in; the status, the
// final screen, the report, the exports and the live count out. And the
// fixed report read back by its columns, to hold the JSON against it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/options/command_options.h"
#include "doubles/memory_file_system.h"
#include "run/baudstat.h"
#include "support/board.h"

namespace baudstat::testing {

inline constexpr const char* kJsonPath = "/exports/audit.json";
inline constexpr const char* kCsvPath = "/exports/audit.csv";
inline constexpr const char* kHtmlPath = "/exports/audit.html";

struct ExportBoard {
  ConfigImage config;
  // Name in /bbs, bytes; a MAKEWILD.DAT among them replaces the one built
  // from `config`.
  std::vector<std::pair<std::string, std::string>> logs;
  std::string commandLine = "ALL";
};

struct ExportRun {
  int status = -1;
  std::string screen;  // every cell: character and attribute, then the cursor
  std::string report;  // empty when none was written
  std::string json;    // the export files, empty when not written
  std::string csv;
  std::string standardOutput;
  std::string liveCount;  // the number behind "Download activity shown:"
  std::vector<int> tones;
  int64_t slept = 0;  // the pauses the run made, in hundredths
  int openFiles = 0;
};

// The logs are viewed instead of read as `views` says.
ExportRun RunExportBoard(const ExportBoard& board, const RunRequest& request,
                         const ScanSettings& settings = ScanSettings{1, kPieceSize},
                         MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone);

// The request for these exports, over `range`; the node text is the board's.
RunRequest WithExports(const ExportRequest& exports, const DateRange& range = {});
// The request for a JSON file (and a CSV file).
RunRequest JsonAndCsvFiles(const DateRange& range = {});

// The options of a command line read as main reads them; the test fails on
// a refusal.
RunOptions OptionsOf(const std::vector<std::string>& arguments);

// Every figure of the JSON export against the fixed report's detail, share
// and "Date range:" lines, the live count on the screen and the logs read.
void ExpectJsonAgreesWithReport(const ExportRun& run, int32_t logsRead);

// The lines holding "downloaded from", counted as the logs' reader splits
// them: at CR, at LF, and nothing after a Ctrl-Z.
int64_t DownloadLinesIn(const std::string& log);

}  // namespace baudstat::testing
