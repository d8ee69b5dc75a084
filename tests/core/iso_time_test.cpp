#include "core/iso_time.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/calendar_date.h"

namespace baudstat {
namespace {

TEST(IsoTime, GivesTheUtcTimeOfSecondsSince1970) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},   // a leap day of a year divisible by 400
      {4107542399, "2100-02-28T23:59:59Z"},  // 2100 is no leap year
      {4107542400, "2100-03-01T00:00:00Z"},
      {1798761599, "2026-12-31T23:59:59Z"},
      {-1, "1969-12-31T23:59:59Z"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(IsoTimeText(seconds), text) << seconds;
}

TEST(IsoTime, ReadsSourceDateEpochAsDigitsAlone) {
  EXPECT_EQ(ReadEpochSeconds("1700000000"), 1700000000);
  EXPECT_EQ(ReadEpochSeconds("0"), 0);
  for (const char* refused : {"", "-5", "12a", " 12", "1.5", "9999999999999999"}) {
    EXPECT_EQ(ReadEpochSeconds(refused), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace baudstat

namespace baudstat {
namespace {

TEST(DaysSinceEpoch, CountAcrossLeapDaysAndCenturiesAndBack) {
  const std::vector<std::pair<CalendarDate, int64_t>> cases = {
      {{1970, 1, 1}, 0}, {{1996, 3, 1}, 9556}, {{1996, 2, 29}, 9555}, {{2000, 3, 1}, 11017},
      {{1969, 12, 31}, -1}, {{2100, 3, 1}, 47541}, {{1980, 1, 1}, 3652}};
  for (const auto& [date, days] : cases) {
    EXPECT_EQ(DaysSinceEpoch(date), days) << IsoDateText(date);
    EXPECT_EQ(DateOfDaysSinceEpoch(days), date) << days;
  }
  for (int64_t days = -800; days < 60000; days += 37) EXPECT_EQ(DaysSinceEpoch(DateOfDaysSinceEpoch(days)), days);
}

}  // namespace
}  // namespace baudstat
