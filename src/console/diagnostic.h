#pragma once
// The one line for standard error after a failed run (status 1 to 3), put
// together from its parts in the order they happened.
#include <string>
#include <string_view>

namespace baudstat {

enum class DiagnosticJoint {
  kNextPart,  // after " - " when the line already holds something
  kRemark,    // in brackets after what is there
};

// "failure 6 (overflow)".
std::string FailurePart(int failureNumber);

// Adds `part` to the diagnostic `line`; an empty part adds nothing.
void AddToDiagnostic(std::string& line, std::string_view part, DiagnosticJoint joint = DiagnosticJoint::kNextPart);

}  // namespace baudstat
