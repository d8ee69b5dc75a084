#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "core/report/report_numbers.h"

namespace baudstat {
namespace {

using testing::CaseName;

struct ThousandsCase {
  std::string name;
  int32_t value;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ThousandsCase& c) { return out << c.name; }

class FormatThousandsTest : public ::testing::TestWithParam<ThousandsCase> {};

TEST_P(FormatThousandsTest, RightAlignsTheGroupedDigitsInThirteenCharacters) {
  const std::string text = FormatThousands(GetParam().value);
  EXPECT_EQ(text, GetParam().expected);
  EXPECT_EQ(text.size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatThousandsTest,
    ::testing::ValuesIn(std::vector<ThousandsCase>{
        {"Zero", 0, "            0"},
        {"MinusOne", -1, "           -1"},
        {"ThreeDigitsStayAlone", 999, "          999"},
        {"FourDigitsGetASeparator", 1000, "        1,000"},
        {"TopSpeed", 33600, "       33,600"},
        {"SixDigits", 999999, "      999,999"},
        {"AMillion", 1000000, "    1,000,000"},
        {"NegativeFourDigits", -1234, "       -1,234"},
        {"NegativeSixDigits", -123456, "     -123,456"},
        {"NegativeSevenDigits", -1234567, "   -1,234,567"},
        {"Largest", std::numeric_limits<int32_t>::max(), "2,147,483,647"},
        {"SmallestLosesItsSignToTheField", std::numeric_limits<int32_t>::min(), "2,147,483,648"},
        {"NineDigitNegativeKeepsItsSign", -999999999, " -999,999,999"},
        {"TenDigitNegativeLosesItsSign", -1000000000, "1,000,000,000"},
    }),
    CaseName());

}  // namespace
}  // namespace baudstat
