#pragma once
// The JSON export as a tree of nlohmann::ordered_json values dumped with an
// indent of two: the plain reference the direct writer is held to, byte
// for byte.
#include <nlohmann/json.hpp>

#include <string>

#include "core/audit/audit_report.h"

namespace baudstat::testing {

nlohmann::ordered_json ReferenceJsonTree(const AuditReport& report);
// The tree dumped, with a final line end.
std::string ReferenceJsonExport(const AuditReport& report);

}  // namespace baudstat::testing
