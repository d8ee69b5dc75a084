/*
 * Feeds NumberValue short texts, overlong digit runs and out-of-range exponents, and compares the
 * double it returns exactly, with no tolerance. Rounding is checked in a second step, where
 * RoundToInt32 takes that double and either gives a whole number or throws a RuntimeFailure
 * carrying the overflow number. Infinity is thus a normal result of reading, and becomes a failure
 * when it is rounded.
 */
#include "core/number_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "core/runtime_failure.h"

namespace baudstat {
namespace {

using testing::CaseName;

// The text is a std::string because one case holds a NUL byte, which a plain C string would end
// at.
struct ValueCase {
  const char* name;
  std::string text;
  double expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }


class NumberValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumberValueTest, ReadsTheLenientNumber) {
  // The match must be exact: "12 e - 1" has to give the double nearest 1.2, while multiplying 12
  // by 0.1 gives 1.2000000000000002 and would fail.
  EXPECT_EQ(NumberValue(GetParam().text), GetParam().expected) << "text: \"" << GetParam().text << "\"";
}

// Blanks, tabs and line ends are skipped even between digits, so "\t1\r\n2\t.\n5" reads as 12.5.
// An exponent mark without digits is dropped, leaving 12 from "12E+x".
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberValueTest,
    ::testing::Values(ValueCase{"BlankInsideDigits", "1 200", 1200}, ValueCase{"StopsAtLetters", "2400bp", 2400},
                      ValueCase{"StopsAtParenthesis", "1234)", 1234}, ValueCase{"NoDigitIsZero", "abc", 0},
                      ValueCase{"DigitsThenLetters", "12abc", 12}, ValueCase{"Fraction", "2.5", 2.5},
                      ValueCase{"Exponent", "1E3", 1000}, ValueCase{"SmallExponentMark", "1e3", 1000},
                      ValueCase{"DoubleExponentMark", "1D3", 1000}, ValueCase{"SignedSmallD", "1.5d+2", 150},
                      ValueCase{"NegativeExponent", "25E-1", 2.5}, ValueCase{"NegativeFraction", "-0.5", -0.5},
                      ValueCase{"PlusSign", "+7", 7}, ValueCase{"LeadingBlanks", "  12", 12},
                      ValueCase{"SecondPointStops", "1.2.3", 1.2}, ValueCase{"ExponentWithoutDigits", "e5", 0},
                      ValueCase{"LeadingPoint", ".5", 0.5}, ValueCase{"Empty", "", 0},
                      ValueCase{"TabCrLfInside", "\t1\r\n2\t.\n5", 12.5}, ValueCase{"BlankAfterSign", "- 5", -5},
                      ValueCase{"BlanksInExponent", "12 e - 1", 1.2}, ValueCase{"MarkWithoutDigits", "12e", 12},
                      ValueCase{"MarkAndSignOnly", "12E+x", 12}, ValueCase{"TwoSigns", "+-5", 0},
                      ValueCase{"SignOnly", "-", 0}, ValueCase{"PointOnly", ".", 0},
                      ValueCase{"CommaStops", "1,000", 1}, ValueCase{"HexIsNotRead", "0x10", 0},
                      ValueCase{"NulStops", std::string("7\0" "8", 3), 7},
                      ValueCase{"LongInteger", "12345678901234567890123", 12345678901234567890123.0},
                      ValueCase{"HalfBetweenDoublesGoesEven", "9007199254740993", 9007199254740992.0},
                      ValueCase{"UnderflowIsZero", "1E-999", 0}),
    CaseName());

// The range is judged after rounding: -2147483648.4 lies below int32_t but rounds to its minimum
// and is accepted.
TEST(NumberValueRounding, HalvesGoToTheEvenWholeNumber) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.51", 3}, {"2147483647", 2147483647},
               {"-2147483648.4", std::numeric_limits<int32_t>::min()}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt32(NumberValue(c.text)), c.expected) << c.text;
}

TEST(NumberValueRounding, ValuesOutsideInt32AreOverflow) {
  for (const char* text : {"2147483648", "-2147483649", "1E999", "-1D400"}) {
    try {
      RoundToInt32(NumberValue(text));
      ADD_FAILURE() << text << " gave no failure";
    } catch (const RuntimeFailure& failure) {
      // The catch variable does not hide the namespace, since a name before :: is looked up among
      // namespaces and types.
      EXPECT_EQ(failure.number, failure::kOverflow) << text;
    }
  }
}

// The first exponent is too long even for a 64-bit integer, so reading it must not wrap round.
TEST(NumberValueHuge, ExponentBeyondRangeIsInfinite) {
  EXPECT_EQ(NumberValue("1E99999999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(NumberValue("-1E400"), -std::numeric_limits<double>::infinity());
}

TEST(NumberValueHuge, LongRunsOfDigitsKeepTheirScale) {
  const size_t run = 20'000'000;
  EXPECT_EQ(NumberValue(std::string(run, '7')), std::numeric_limits<double>::infinity());
  // Digits beyond what a double can hold still count towards the scale: 1 followed by 20,000,000
  // zeros, times 10^-20,000,000, is exactly 1.
  EXPECT_EQ(NumberValue("1" + std::string(run, '0') + "E-" + std::to_string(run)), 1.0);
  EXPECT_EQ(NumberValue("0." + std::string(run, '0') + "3E" + std::to_string(run + 1)), 3.0);
  EXPECT_EQ(NumberValue(std::string(run, '0') + "42"), 42.0);
}

TEST(NumberValueHuge, DigitsFarBehindTheFirstStillDecideTheRounding) {
  // 2^53 + 1 lies halfway between two doubles; any later non-zero digit
  // puts it above the half, however far behind it stands.
  const std::string half = "9007199254740993.";
  const std::string zeros(5000, '0');
  EXPECT_EQ(NumberValue(half + zeros), 9007199254740992.0);
  EXPECT_EQ(NumberValue(half + zeros + "1"), 9007199254740994.0);
  // The exponent puts the point back behind the first 16 digits, so this is the value of the line
  // above written without a point.
  EXPECT_EQ(NumberValue("9007199254740993" + zeros + "1E-5001"), 9007199254740994.0);
}

}  // namespace
}  // namespace baudstat
