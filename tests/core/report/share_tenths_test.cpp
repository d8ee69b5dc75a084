#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "core/report/report_numbers.h"
#include "core/report/report_lines.h"
#include "core/runtime_failure.h"

namespace baudstat {
namespace {

using testing::CaseName;

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

struct ShareCase {
  std::string name;
  int32_t protocolTotal;
  int32_t grandTotal;
  int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const ShareCase& c) { return out << c.name; }

class ShareTenthsTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareTenthsTest, RoundsAsTheExtendedRealsDo) {
  EXPECT_EQ(ShareTenths(GetParam().protocolTotal, GetParam().grandTotal), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShareTenthsTest,
    ::testing::ValuesIn(std::vector<ShareCase>{
        {"QuotientRoundedBeforeTheProduct", 63, 2000, 31},
        {"ExtendedPrecisionKeepsTheUpperTenth", 203, 400, 508},
        {"HalfGoesDownToEven", 1, 16, 62},
        {"HalfGoesUpToEven", 3, 16, 188},
        {"LargeShareOfTheExample", 18, 21, 857},
        {"SmallShareOfTheExample", 3, 21, 143},
        {"Everything", 21, 21, 1000},
        {"Nothing", 0, 21, 0},
        {"GrandTotalZero", 0, 0, 0},
        {"GrandTotalNegative", 5, -3, 0},
        {"LargestTotals", kLargest, kLargest, 1000},
        {"OneOfTheLargest", 1, kLargest, 0},
        {"HalfOfTheLargest", 1073741824, kLargest, 500},
        {"NegativeIsSymmetric", -3, 16, -188},
    }),
    CaseName());

TEST(ShareTenthsFailureTest, AShareBeyondSixteenBitsIsAnOverflow) {
  try {
    ShareTenths(100, 1);
    FAIL() << "no failure";
  } catch (const RuntimeFailure& failed) {
    EXPECT_EQ(failed.number, failure::kOverflow);
  }
}

// The same reckoning on the x87 80-bit format, rounding at every step.
int64_t ExtendedShare(int32_t protocolTotal, int32_t grandTotal) {
  volatile long double quotient = static_cast<long double>(protocolTotal) / static_cast<long double>(grandTotal);
  volatile long double product = quotient * 1000.0L;
  return static_cast<int64_t>(std::nearbyint(product));
}

bool HasExtendedReals() { return std::numeric_limits<long double>::digits == 64; }

TEST(ShareTenthsCrossCheckTest, MatchesTheExtendedRealsForEverySmallPair) {
  if (!HasExtendedReals()) GTEST_SKIP() << "long double is not the 64-bit-mantissa format here";
  int mismatches = 0;
  // Up to 2000 the sweep holds the pairs where a double, or the exact
  // quotient rounded once, would give a different tenth.
  for (int32_t grandTotal = 1; grandTotal <= 2000; ++grandTotal) {
    for (int32_t protocolTotal = 0; protocolTotal <= grandTotal; ++protocolTotal) {
      if (ShareTenths(protocolTotal, grandTotal) == ExtendedShare(protocolTotal, grandTotal)) continue;
      if (++mismatches <= 5) ADD_FAILURE() << protocolTotal << " of " << grandTotal;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ShareTenthsCrossCheckTest, MatchesTheExtendedRealsAcrossTheWholeRange) {
  if (!HasExtendedReals()) GTEST_SKIP() << "long double is not the 64-bit-mantissa format here";
  std::mt19937_64 random(1996);
  int mismatches = 0;
  for (int round = 0; round < 300000; ++round) {
    // Totals of every size, from a few downloads to the largest sums.
    const int bits = static_cast<int>(random() % 31) + 1;
    const auto grandTotal = static_cast<int32_t>(random() % (uint64_t{1} << bits) % kLargest + 1);
    const auto protocolTotal = static_cast<int32_t>(random() % (static_cast<uint64_t>(grandTotal) + 1));
    if (ShareTenths(protocolTotal, grandTotal) == ExtendedShare(protocolTotal, grandTotal)) continue;
    if (++mismatches <= 5) ADD_FAILURE() << protocolTotal << " of " << grandTotal;
  }
  EXPECT_EQ(mismatches, 0);
}

struct ShareTextCase {
  std::string name;
  int32_t tenths;
  std::string expected;  // the five share columns of the line
};

std::ostream& operator<<(std::ostream& out, const ShareTextCase& c) { return out << c.name; }

class ShareLineTest : public ::testing::TestWithParam<ShareTextCase> {};

TEST_P(ShareLineTest, ShowsTheTenthsWithOneDecimalPlace) {
  std::string line = "left over from the line before";
  ComposeShareLine(line, "Zmodem", GetParam().tenths);
  EXPECT_EQ(line, std::string(25, ' ') + "Zmodem        " + GetParam().expected + " percent.");
}

INSTANTIATE_TEST_SUITE_P(Values, ShareLineTest,
                         ::testing::ValuesIn(std::vector<ShareTextCase>{
                             {"Minimum", 1, "  0.1"},
                             {"UnderOnePercent", 9, "  0.9"},
                             {"OnePercent", 10, "  1.0"},
                             {"FivePercent", 50, "  5.0"},
                             {"TwoDigitPercent", 857, " 85.7"},
                             {"JustUnderAll", 999, " 99.9"},
                             {"All", 1000, "100.0"},
                         }),
                         CaseName());

TEST(ShareLineNameTest, PadsOrCutsTheNameToFourteen) {
  std::string line;
  ComposeShareLine(line, "ABCDEFGHIJKLMNOPQ", 500);
  EXPECT_EQ(line, std::string(25, ' ') + "ABCDEFGHIJKLMN 50.0 percent.");
  EXPECT_EQ(line.size(), 53u);
}

}  // namespace
}  // namespace baudstat
