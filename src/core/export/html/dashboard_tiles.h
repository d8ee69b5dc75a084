#pragma once
// The figures a reader looks for first, each in a tile at the top of the
// page: downloads counted, calls, the dates, the busiest protocol and the
// share of download lines not counted.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

// <div id="tiles">: a div.tile[data-tile] each.
std::string DashboardTiles(const AuditReport& report);

}  // namespace baudstat
