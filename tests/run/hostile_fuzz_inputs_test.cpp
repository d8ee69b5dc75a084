// Every input kept for the fuzz targets (the seed corpora and the inputs of
// faults found) replayed through the same checks in every build, so a fault
// once found stays fixed without clang or libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/activity_log_checks.h"
#include "checks/command_line_checks.h"
#include "checks/makewild_checks.h"
#include "checks/number_checks.h"
#include "core/transfer_tallies.h"
#include "support/read_file.h"

namespace baudstat::testing {
namespace {

namespace fs = std::filesystem;

// Finds the stored input files when the test program starts, makes one test of each, and hands its
// bytes to the check of its target, which answers with an empty string or a description of the
// problem. The target's name ties it together: it is the folder searched and the key that selects
// the check. The tests at the end do not use the stored files; they try the reference functions on
// small inputs with fixed answers.
struct KeptInput {
  std::string target;
  std::string path;
};

void PrintTo(const KeptInput& input, std::ostream* out) { *out << input.path; }

// Looks in fuzz/corpus and fuzz/regressions for a folder named after the target, without
// descending further. A missing folder is skipped, so a target may have no regressions yet.
std::vector<KeptInput> KeptInputs(const std::string& target) {
  std::vector<KeptInput> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(BAUDSTAT_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) inputs.push_back({target, entry.path().string()});
    }
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same on every
  // machine.
  std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return inputs;
}

// Makes a name GoogleTest accepts: corpus/makewild/seed-1.bin becomes corpus_seed_1_bin. The
// leading folder keeps equal file names in corpus and regressions apart. Within one folder, names
// must still differ after the replacement, as a-b and a_b would not, because duplicate test names
// are rejected.
std::string CaseNameOf(const ::testing::TestParamInfo<KeptInput>& info) {
  const fs::path path(info.param.path);
  std::string name = path.parent_path().parent_path().filename().string() + "_" + path.filename().string();
  for (char& c : name) {
    // The cast matters for bytes above 127, which may be negative as char and are then outside
    // what isalnum accepts.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class FuzzInput : public ::testing::TestWithParam<KeptInput> {};

TEST_P(FuzzInput, PassesItsTargetsChecks) {
  const KeptInput& input = GetParam();
  const std::string bytes = ReadFile(input.path);
  // Stays in place when no branch matches, so a misspelt or new target fails instead of passing
  // unchecked.
  std::string problem = "no such target";
  if (input.target == "number_value") problem = fuzz::CheckNumberValue(bytes);
  if (input.target == "activity_log") problem = fuzz::CheckActivityLog(bytes);
  if (input.target == "makewild") problem = fuzz::CheckMakewild(bytes);
  if (input.target == "command_line") problem = fuzz::CheckCommandLine(bytes);
  EXPECT_EQ(problem, "");
}

// A new target needs a line here and a branch in the test above.
INSTANTIATE_TEST_SUITE_P(NumberValue, FuzzInput, ::testing::ValuesIn(KeptInputs("number_value")), CaseNameOf);
INSTANTIATE_TEST_SUITE_P(ActivityLog, FuzzInput, ::testing::ValuesIn(KeptInputs("activity_log")), CaseNameOf);
INSTANTIATE_TEST_SUITE_P(Makewild, FuzzInput, ::testing::ValuesIn(KeptInputs("makewild")), CaseNameOf);
INSTANTIATE_TEST_SUITE_P(CommandLine, FuzzInput, ::testing::ValuesIn(KeptInputs("command_line")), CaseNameOf);

// The references the checks compare with, on inputs whose answer is known,
// and a difference in the tallies noticed: else the replay proves nothing.
TEST(FuzzReferences, ReadNumbersAsDescribed) {
  // A blank inside the digits is skipped; in the next case the first letter ends the number.
  EXPECT_EQ(fuzz::ReferenceNumberValue("1 200"), 1200.0);
  EXPECT_EQ(fuzz::ReferenceNumberValue("2400bp"), 2400.0);
  // D marks an exponent as E does, giving -1 times 1000; an E without digits after it, as in the
  // next case, changes nothing.
  EXPECT_EQ(fuzz::ReferenceNumberValue("-1D3"), -1000.0);
  EXPECT_EQ(fuzz::ReferenceNumberValue("12E"), 12.0);
  EXPECT_EQ(fuzz::ReferenceNumberValue(".5.5"), 0.5);
  EXPECT_EQ(fuzz::ReferenceNumberValue("abc"), 0.0);
}

TEST(FuzzReferences, CutLinesAsDescribed) {
  const std::vector<std::string_view> expected{"a", "", "b", "c", "d"};
  // CR LF counts as one line end, so the LF after it yields the empty line; a lone CR or LF ends a
  // line too. Character 0x1A ends the text and drops the e. The literal is split there because the
  // e would otherwise be read as a hex digit.
  EXPECT_EQ(fuzz::ReferenceLines("a\r\n\nb\rc\nd\x1a" "e\r\n"), expected);
}

TEST(FuzzReferences, NoticeADifferentCount) {
  TransferTallies a;
  TransferTallies b;
  // One count in one cell is the smallest difference there can be.
  b.DownloadCount[3][5] = 1;
  EXPECT_EQ(fuzz::CompareTallies(a, a), "");
  EXPECT_NE(fuzz::CompareTallies(a, b), "");
}

TEST(FuzzReferences, TakeTheCommandLineAsDescribed) {
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus(""), -1);
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus(" all"), 0);
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus("7"), 0);
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus("9"), 1);
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus("0"), 2);
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus("7.9"), 0);
  // Too large for a 32-bit integer, which is told apart from 9 and 0, numbers that fit but are
  // refused.
  EXPECT_EQ(fuzz::ReferenceCommandLineStatus("99999999999"), 3);
}

TEST(FuzzReferences, RefuseAnEmptyConfiguration) {
  const fuzz::ConfigVerdict verdict = fuzz::ReferenceConfig("");
  EXPECT_EQ(verdict.status, 3);
  // The blank after the colon stays, with the empty version following it.
  EXPECT_EQ(verdict.errorText, "Unsupported MAKEWILD version: ");
}

}  // namespace
}  // namespace baudstat::testing
