/*
 * Checks how date texts become calendar days, how days are ordered and which log dates a range
 * admits. The log reader takes only the form 03/01/96, while the option reader takes that and
 * 1996-03-01. The order and range tests build their days with the option reader, so a fault in
 * reading shows up there as well. A text that is no valid day gives an empty optional instead of
 * an error.
 */
#include "core/calendar_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace baudstat {

// Found by the test framework's printer through the type's namespace.
void PrintTo(const CalendarDate& date, std::ostream* out) { *out << IsoDateText(date); }

namespace {

struct DateCase {
  std::string name;
  std::string text;
  // An empty optional means the reader must refuse the text.
  std::optional<CalendarDate> asLogDate;
  std::optional<CalendarDate> asOptionDate;
};

// Lets the test framework print a case by its name instead of by its raw content.
std::ostream& operator<<(std::ostream& out, const DateCase& c) { return out << c.name; }

class DateReadingTest : public ::testing::TestWithParam<DateCase> {};

// Both readers get the same text, so each case also shows where they differ.
TEST_P(DateReadingTest, ReadsTheTextAsACalendarDay) {
  EXPECT_EQ(ReadLogDate(GetParam().text), GetParam().asLogDate);
  EXPECT_EQ(ReadOptionDate(GetParam().text), GetParam().asOptionDate);
}

constexpr std::nullopt_t kNone = std::nullopt;

// Two-digit years 80 to 99 are read as 1980 to 1999 and 00 to 79 as 2000 to 2079. Day and month
// are checked against the calendar: 2000 is a leap year because 400 divides it, but 1900 is not,
// and only the long form can name 1900. The widths are fixed, so a missing zero, a space or sign
// in place of a digit, or text after the date makes it invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateReadingTest,
    ::testing::ValuesIn(std::vector<DateCase>{
        {"LogFormOfTheExample", "03/01/96", CalendarDate{1996, 3, 1}, CalendarDate{1996, 3, 1}},
        {"LastYearOfTheNineteenHundreds", "12/31/99", CalendarDate{1999, 12, 31}, CalendarDate{1999, 12, 31}},
        {"FirstYearOfTheTwoThousands", "01/01/00", CalendarDate{2000, 1, 1}, CalendarDate{2000, 1, 1}},
        {"LastTwoDigitYearOfTheTwoThousands", "06/15/79", CalendarDate{2079, 6, 15}, CalendarDate{2079, 6, 15}},
        {"FirstTwoDigitYearOfTheNineteenHundreds", "06/15/80", CalendarDate{1980, 6, 15},
         CalendarDate{1980, 6, 15}},
        {"LeapDayOf2000", "02/29/00", CalendarDate{2000, 2, 29}, CalendarDate{2000, 2, 29}},
        {"LeapDayOf1996", "02/29/96", CalendarDate{1996, 2, 29}, CalendarDate{1996, 2, 29}},
        {"NoLeapDayIn1997", "02/29/97", kNone, kNone},
        {"MonthZero", "00/10/96", kNone, kNone},
        {"MonthThirteen", "13/10/96", kNone, kNone},
        {"DayZero", "03/00/96", kNone, kNone},
        {"ThirtyFirstOfApril", "04/31/96", kNone, kNone},
        {"DayMonthSwapped", "31/12/96", kNone, kNone},
        {"Blank", "        ", kNone, kNone},
        {"Empty", "", kNone, kNone},
        {"CutShort", "03/01/9", kNone, kNone},
        {"OneDigitMonth", " 3/01/96", kNone, kNone},
        {"OtherSeparator", "03-01-96", kNone, kNone},
        {"SignInDigits", "+3/01/96", kNone, kNone},
        {"LettersForDigits", "O3/01/96", kNone, kNone},
        {"IsoForm", "1996-03-01", kNone, CalendarDate{1996, 3, 1}},
        {"IsoAcrossTheCentury", "2000-01-01", kNone, CalendarDate{2000, 1, 1}},
        {"IsoLeapDayOf1900IsNone", "1900-02-29", kNone, kNone},
        {"IsoLeapDayOf2000", "2000-02-29", kNone, CalendarDate{2000, 2, 29}},
        {"IsoWithoutLeadingZeros", "1996-3-1", kNone, kNone},
        {"IsoShortYear", "96-03-01", kNone, kNone},
        {"IsoMonthThirteen", "1996-13-01", kNone, kNone},
        {"IsoWithSlashes", "1996/03/01", kNone, kNone},
        {"IsoWithTrailingText", "1996-03-01x", kNone, kNone},
    }),
    CaseName());

struct OrderCase {
  std::string name;
  std::string earlier;
  std::string later;
};

std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.name; }

class DateOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DateOrderTest, TheEarlierDayComparesLess) {
  const auto earlier = ReadOptionDate(GetParam().earlier);
  const auto later = ReadOptionDate(GetParam().later);
  // Both texts must have been read before the optionals are dereferenced.
  ASSERT_TRUE(earlier && later);
  EXPECT_LT(*earlier, *later);
  // Compared in both directions, so an order that calls every pair less would fail.
  EXPECT_GT(*later, *earlier);
}

// Several pairs would come out wrong if the texts or the wrong part were compared first. 01/01/80
// is 1980 and comes before 01/01/79, which is 2079. 02/28/96 comes before 03/01/96 although its
// day is larger.
INSTANTIATE_TEST_SUITE_P(Pairs, DateOrderTest,
                         ::testing::ValuesIn(std::vector<OrderCase>{
                             {"AcrossTheCentury", "12/31/99", "01/01/00"},
                             {"TwoDigitYearsOutOfTextOrder", "01/01/80", "01/01/79"},
                             {"DayWithinTheMonth", "03/01/96", "03/26/96"},
                             {"MonthBeforeDay", "02/28/96", "03/01/96"},
                             {"YearBeforeMonth", "12/31/96", "01/01/97"},
                             {"BothForms", "1999-12-31", "01/01/00"},
                         }),
                         CaseName());

struct RangeCase {
  std::string name;
  // A missing text leaves that end of the range open.
  std::optional<std::string> since;
  std::optional<std::string> until;
  std::string logDate;
  bool admitted;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.name; }

class DateRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DateRangeTest, AdmitsTheConnectLinesInsideTheRange) {
  DateRange range;
  if (GetParam().since) range.since = ReadOptionDate(*GetParam().since);
  if (GetParam().until) range.until = ReadOptionDate(*GetParam().until);
  // An end that could not be read would be empty and count as open, and the case would then test
  // another range than the one written.
  ASSERT_EQ(range.since.has_value(), GetParam().since.has_value());
  ASSERT_EQ(range.until.has_value(), GetParam().until.has_value());
  EXPECT_EQ(AdmitsLogDate(range, GetParam().logDate), GetParam().admitted);
}

// Both ends belong to the range. Without a range even a text that is no date is admitted, but one
// end is enough to refuse it. Year 79 is 2079 and so passes a start in 2000.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DateRangeTest,
    ::testing::ValuesIn(std::vector<RangeCase>{
        {"NoRangeAdmitsADate", std::nullopt, std::nullopt, "03/01/96", true},
        {"NoRangeAdmitsWhatIsNoDate", std::nullopt, std::nullopt, "garbage!", true},
        {"NoRangeAdmitsAnEmptyDate", std::nullopt, std::nullopt, "", true},
        {"SinceIsInclusive", "1996-03-01", std::nullopt, "03/01/96", true},
        {"TheDayBeforeSince", "1996-03-01", std::nullopt, "02/29/96", false},
        {"UntilIsInclusive", std::nullopt, "03/26/96", "03/26/96", true},
        {"TheDayAfterUntil", std::nullopt, "03/26/96", "03/27/96", false},
        {"InsideBothEnds", "1996-03-01", "1996-03-26", "03/10/96", true},
        {"OneDayRange", "1996-03-10", "1996-03-10", "03/10/96", true},
        {"RangeAcrossTheCentury", "1999-12-31", "2000-01-01", "01/01/00", true},
        {"NineteenHundredsBeforeARangeIn2000s", "2000-01-01", std::nullopt, "12/31/99", false},
        {"Year79IsAfter2000", "2000-01-01", std::nullopt, "01/01/79", true},
        {"WithARangeNoDateIsRefused", "1980-01-01", std::nullopt, "garbage!", false},
        {"WithARangeAnEmptyDateIsRefused", std::nullopt, "2079-12-31", "", false},
    }),
    CaseName());

// Month 3 and day 1 are padded with zeros, and the year is written in full.
TEST(IsoDateTextTest, WritesFourTwoAndTwoDigits) {
  EXPECT_EQ(IsoDateText({1996, 3, 1}), "1996-03-01");
  EXPECT_EQ(IsoDateText({2079, 12, 31}), "2079-12-31");
}

}  // namespace
}  // namespace baudstat
