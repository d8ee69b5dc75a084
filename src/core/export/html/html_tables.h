#pragma once
// The page's tables: the figures the charts draw, as real HTML tables.
#include <string>
#include <vector>

#include "core/audit/audit_report.h"

namespace baudstat {

// Downloads and average CPS per protocol and speed, one <tbody> per
// protocol, as the text report lists them.
std::string FiguresTable(const std::string& id, const std::string& caption,
                         const std::vector<ProtocolFigures>& protocols);
// The download lines not counted, by reason, with those of no count left out.
std::string NotCountedTable(const AuditFigures& figures);
// Per node read: its log, the downloads counted, at other speeds, not counted.
std::string NodesTable(const std::vector<NodeAudit>& nodes);

int64_t NotCountedTotal(const AuditFigures& figures);

}  // namespace baudstat
