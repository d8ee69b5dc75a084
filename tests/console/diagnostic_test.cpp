// The line for standard error: how its parts join.
#include <gtest/gtest.h>

#include <string>

#include "console/diagnostic.h"
#include "support/case_name.h"

namespace baudstat::console_test {
namespace {

// Appends a part to a line with AddToDiagnostic and compares the whole line afterwards. Each table
// row gives the text before, the part, the joint and the expected text, and a single test body
// runs them all. A last test pins the wording that FailurePart gives two failure numbers.
struct JoinCase {
  const char* name;
  const char* before;
  const char* part;
  DiagnosticJoint joint;
  const char* after;
};

class DiagnosticJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(DiagnosticJoin, AddsThePartTheWayAsked) {
  const JoinCase& c = GetParam();
  std::string line = c.before;
  // The line is extended in place, so an empty part must leave it untouched: "failure 6
  // (overflow)" gains no trailing dash.
  AddToDiagnostic(line, c.part, c.joint);
  EXPECT_EQ(line, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DiagnosticJoin,
    ::testing::Values(
        JoinCase{"FirstPartStandsAlone", "", "no activity log found", DiagnosticJoint::kNextPart,
                 "no activity log found"},
        JoinCase{"NextPartAfterDash", "failure 61 (disk full)", "ECode error: 261, Element: 0",
                 DiagnosticJoint::kNextPart, "failure 61 (disk full) - ECode error: 261, Element: 0"},
        JoinCase{"EmptyPartAddsNothing", "failure 6 (overflow)", "", DiagnosticJoint::kNextPart,
                 "failure 6 (overflow)"},
        JoinCase{"RemarkInBrackets", "failure 57 (device I/O error)", "then failure 57 in the failure handler",
                 DiagnosticJoint::kRemark, "failure 57 (device I/O error) (then failure 57 in the failure handler)"},
        JoinCase{"RemarkOnEmptyLineKeepsItsBlank", "", "then failure 6 in the failure handler",
                 DiagnosticJoint::kRemark, " (then failure 6 in the failure handler)"}),
    CaseName());

// The rows above spell the same "failure N (description)" form by hand, so a change of wording
// here needs them changed too.
TEST(DiagnosticFailurePart, NamesTheNumberAndItsDescription) {
  EXPECT_EQ(FailurePart(6), "failure 6 (overflow)");
  EXPECT_EQ(FailurePart(61), "failure 61 (disk full)");
}

}  // namespace
}  // namespace baudstat::console_test
