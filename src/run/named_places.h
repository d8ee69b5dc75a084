#pragma once
// The files and directories a failed run's line on standard error names:
// the log being read, where MAKEWILD.DAT was looked for, the report, and
// the logs a board holds when none of the chosen ones is there. The screen
// keeps the original's texts; only that line says where.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "scan/scan_progress.h"

namespace baudstat {

// "ACTIVITY.5 in /srv/bbs"; an absolute path stands alone.
std::string InDirectory(const std::string& name, const std::string& directory);

// Where MAKEWILD.DAT is looked for: the directory, then PATH's entries.
std::string ConfigSearchNote(const std::string& directory, const std::optional<std::string>& path);

// The names of the ACTIVITY.* files in `directory`, lowest extension first
// (numbers by value); none when it cannot be listed.
std::vector<std::string> LogsIn(FileSystem& files, const std::string& directory);

// Why nothing was done: the chosen log (or the first and last of the range)
// missing from `directory`, and the logs that are there.
std::string NoLogFoundNote(const std::string& firstLog, const std::string& lastLog, const std::string& directory,
                           const std::vector<std::string>& logsThere);

// Passes the scan's progress on to `shown`, keeping in `subject` the log in
// hand: a failure while it is looked for or read names it.
class SubjectKeepingProgress : public ScanProgress {
 public:
  SubjectKeepingProgress(ScanProgress& shown, std::string& subject, std::string directory,
                         std::vector<std::string> logNames, int32_t firstNode)
      : shown_(shown), subject_(subject), directory_(std::move(directory)), logNames_(std::move(logNames)),
        firstNode_(firstNode) {}

  void Looking(int32_t node) override;
  void Found(int32_t node) override { shown_.Found(node); }
  void Reading(int32_t node) override;
  void Reread(int32_t node) override { shown_.Reread(node); }
  void Counted(int32_t downloadsShown) override { shown_.Counted(downloadsShown); }
  void Idle() override { shown_.Idle(); }
  void Read(int32_t node, int32_t downloadsShown) override;

 private:
  std::string LogOf(int32_t node) const;

  ScanProgress& shown_;
  std::string& subject_;
  std::string directory_;
  std::vector<std::string> logNames_;  // by node, from firstNode_
  int32_t firstNode_;
};

}  // namespace baudstat
