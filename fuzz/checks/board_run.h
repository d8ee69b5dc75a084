#pragma once
// A whole run of the program on a board in memory, as the checks of whole
// runs make it, and what a finished run must have left. A run that fails is
// fine (status 1 to 3 with its reason); a crash, an exception escaping the
// run, a status outside 0 to 3, a failed run without a reason, or a result
// that differs from a plain reference is not; nor is a scan on threads that
// leaves anything other than the scan in sequence. Each check gives an
// empty text when the input was handled, or what went wrong.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doubles/memory_platform.h"
#include "run/baudstat.h"
#include "scan/parallel_scan.h"

namespace baudstat::fuzz {

// A valid version 4 MAKEWILD.DAT image: version, name, file areas, conferences.
std::string ValidConfig();

// A log of one call with one download.
std::string SmallLog();

// A board in /bbs: its configuration, its logs (name and bytes) and the
// command line that chooses among them.
struct FuzzBoard {
  std::string config;
  std::vector<std::pair<std::string, std::string>> logs;
  std::string commandLine = "7";
  // The exports and date range asked for: none, the plain run.
  ExportRequest exports;
  DateRange dates;

  bool Audited() const { return exports.AnyExport() || dates.IsSet(); }
};

struct BoardRun {
  MemoryPlatform mp;
  std::unique_ptr<Baudstat> program;
  int status = -1;
};

// Runs the program to its end on the board, its logs scanned as `settings`
// says (in sequence unless told otherwise) and viewed as `views` says.
std::string RunBoard(BoardRun& run, const FuzzBoard& board, const ScanSettings& settings = {},
                     MemoryFileSystem::Views views = MemoryFileSystem::Views::kNone);

// The report of a finished run: present, and made of CR LF lines (unless a
// line holds bytes of the configuration's name, which may be anything).
std::string CheckReport(const BoardRun& run, bool strictLines);

}  // namespace baudstat::fuzz
