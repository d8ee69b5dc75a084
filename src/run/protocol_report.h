#pragma once
// Writing the report file, with its status line on the screen.
#include <optional>
#include <string>

#include "console/console.h"
#include "core/report/report_text.h"
#include "core/transfer_tallies.h"
#include "files/text_files.h"

namespace baudstat {

// BAUDSTAT.RPT for all nodes, else BAUDSTAT. and the node's log extension.
std::string ReportFileName(bool combinedReport, const std::string& logExtension);

// Where the report goes: a file, its name taken as DOS would take it or as
// the user wrote it; or, with no name, a text for standard output.
struct ReportDestination {
  std::optional<std::string> fileName;
  TextFiles::NameRule rule = TextFiles::NameRule::kDos;
};

// Writes the report with its status line on the screen; gives its text when
// it goes to no file, nothing otherwise.
std::string WriteProtocolReport(Console& console, TextFiles& files, const ReportDestination& destination,
                                const ReportHeading& heading, const TransferTallies& tallies);

}  // namespace baudstat
