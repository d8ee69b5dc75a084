#pragma once
// Writing the report file, with its status line on the screen.
#include <string>

#include "console/console.h"
#include "core/report/report_text.h"
#include "core/transfer_tallies.h"
#include "files/text_files.h"

namespace baudstat {

// BAUDSTAT.RPT for all nodes, else BAUDSTAT. and the node's log extension.
std::string ReportFileName(bool combinedReport, const std::string& logExtension);

void WriteProtocolReport(Console& console, TextFiles& files, const std::string& reportName,
                         const ReportHeading& heading, const TransferTallies& tallies);

}  // namespace baudstat
