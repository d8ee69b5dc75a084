#pragma once
// The audit as one self-contained HTML page: inline style and SVG charts,
// no script, nothing fetched. Written as polyglot HTML, so an XML parser
// reads it too.
#include <string>

#include "core/audit/audit_report.h"

namespace baudstat {

std::string HtmlPage(const AuditReport& report);

}  // namespace baudstat
