/*
 * Builds the failure line by appending in call order; text already there stays unchanged.
 */
#include "console/diagnostic.h"

#include "core/runtime_failure.h"

namespace baudstat {

std::string FailurePart(int failureNumber) {
  return "failure " + std::to_string(failureNumber) + " (" + FailureDescription(failureNumber) + ")";
}

void AddToDiagnostic(std::string& line, std::string_view part, DiagnosticJoint joint) {
  if (part.empty()) return;
  if (joint == DiagnosticJoint::kRemark) {
    line.append(" (").append(part).append(")");
    return;
  }
  // The first part gets no joint: "a", then "b", gives "a - b".
  if (!line.empty()) line += " - ";
  line += part;
}

}  // namespace baudstat
