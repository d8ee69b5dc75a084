#pragma once
// The files the run is asked to write beside its report, checked before
// anything is read: each must be a place that can be written whole, and
// none may be a file the run reads or writes otherwise, or another's.
#include <optional>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "files/file_system.h"
#include "run/exports.h"

namespace baudstat {

struct OutputTarget {
  std::string option;  // as the refusal names it: "--json"
  std::string path;    // as given; kStandardOutput is not checked
};

// The exports asked for, in the order of their options.
std::vector<OutputTarget> ExportTargets(const ExportRequest& request);

// The one line (without the program's name) that refuses the first target
// found wrong, or none when every one may be written. `boardDirectory` is
// where the logs, the reports and MAKEWILD.DAT are looked for, empty for
// the current directory; MAKEWILD.DAT is also looked for along PATH, as the
// run looks for it.
std::optional<std::string> OutputTargetRefusal(FileSystem& files, FileServices& services,
                                               const std::vector<OutputTarget>& targets,
                                               const std::string& boardDirectory = "");

}  // namespace baudstat
