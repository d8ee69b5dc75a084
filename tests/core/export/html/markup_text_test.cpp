#include "core/export/html/markup_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/export/html/chart_axis.h"
#include "core/export/html/chart_series.h"
#include "support/case_name.h"

namespace baudstat {
namespace {

struct GroupCase {
  std::string name;
  int64_t value;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const GroupCase& c) { return out << c.name; }

class GroupedNumberTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupedNumberTest, GroupsThreeDigitsAsTheReport) {
  EXPECT_EQ(GroupedNumber(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GroupedNumberTest,
    ::testing::ValuesIn(std::vector<GroupCase>{
        {"Zero", 0, "0"},
        {"ThreeDigits", 999, "999"},
        {"FourDigits", 1000, "1,000"},
        {"Seven", 1234567, "1,234,567"},
        {"Negative", -33600, "-33,600"},
        {"Largest", std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {"Smallest", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    }),
    CaseName());

struct EscapeCase {
  std::string name;
  std::string cp437;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const EscapeCase& c) { return out << c.name; }

class Cp437MarkupTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Cp437MarkupTest, GivesEscapedUtf8) { EXPECT_EQ(Cp437Markup(GetParam().cp437), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Names, Cp437MarkupTest,
    ::testing::ValuesIn(std::vector<EscapeCase>{
        {"Plain", "Zmodem", "Zmodem"},
        {"Tag", "<b>", "&lt;b&gt;"},
        {"Ampersand", "A&B", "A&amp;B"},
        {"AlreadyAReference", "&amp;", "&amp;amp;"},
        {"Quotes", "\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"},
        {"AboveAscii", "\x81" "ber \xE1", "\xC3\xBC" "ber \xC3\x9F"},
        {"ControlBytesAsGlyphs", std::string("\x00\x01", 2), " \xE2\x98\xBA"},
    }),
    CaseName());

TEST(DecimalTest, RoundsToHundredthsWithoutTrailingZeros) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"}, {12.5, "12.5"}, {0.25, "0.25"}, {250.0, "250"}, {1.004, "1"}, {-3.5, "-3.5"}, {83.75, "83.75"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Decimal(value), expected) << value;
}

TEST(PercentTextTest, GivesTenthsAfterThePoint) {
  const std::vector<std::pair<int32_t, std::string>> cases = {{1, "0.1"}, {170, "17.0"}, {335, "33.5"}, {1000, "100.0"}};
  for (const auto& [tenths, expected] : cases) EXPECT_EQ(PercentText(tenths), expected) << tenths;
}

struct TickCase {
  std::string name;
  int64_t maximum;
  int64_t intervals;
  std::vector<int64_t> expected;
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) { return out << c.name; }

class TickValuesTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickValuesTest, StepsOfOneTwoOrFiveTimesAPowerOfTen) {
  EXPECT_EQ(TickValues(GetParam().maximum, GetParam().intervals), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TickValuesTest,
    ::testing::ValuesIn(std::vector<TickCase>{
        {"DemoSpeeds", 33600, 6, {0, 10000, 20000, 30000}},
        {"DemoCeiling", 5040, 6, {0, 1000, 2000, 3000, 4000, 5000}},
        {"ExactFit", 300, 6, {0, 50, 100, 150, 200, 250, 300}},
        {"TwoStep", 11, 6, {0, 2, 4, 6, 8, 10}},
        {"One", 1, 6, {0, 1}},
        {"Nothing", 0, 6, {0}},
        {"Negative", -5, 6, {0}},
    }),
    CaseName());

TEST(SeriesLookTest, NoTwoProtocolSlotsLookAlike) {
  for (size_t first = 0; first < 21; ++first) {
    for (size_t second = first + 1; second < 21; ++second) {
      const SeriesLook a = SeriesLookOf(first);
      const SeriesLook b = SeriesLookOf(second);
      EXPECT_FALSE(a.colour == b.colour && a.marker == b.marker) << first << " and " << second;
    }
  }
  // The first seven differ in both colour and shape.
  for (size_t slot = 0; slot < kSeriesLooks; ++slot) {
    EXPECT_EQ(SeriesLookOf(slot).colour, slot);
    EXPECT_EQ(SeriesLookOf(slot).marker, slot);
  }
}

}  // namespace
}  // namespace baudstat
