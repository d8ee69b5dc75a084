#pragma once
// The most downloaded files and the callers who downloaded most: the first
// of each as a table with a bar in every row, and how many more there are.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

inline constexpr size_t kTopRows = 20;

// <table id="top-files-table">: a tr[data-name] per file, in the audit's order.
std::string TopFilesTable(const ActivityFigures& activity);
// <table id="top-callers-table">: a tr[data-name] per caller.
std::string TopCallersTable(const ActivityFigures& activity);

}  // namespace baudstat
