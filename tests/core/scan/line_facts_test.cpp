// The facts a line gives the call figures: its hour, its caller and its
// file, each rule's edges in a table.
#include "core/scan/line_facts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_name.h"

namespace baudstat {
namespace {

struct HourCase {
  const char* name;
  std::string line;
  std::optional<int> hour;
};
void PrintTo(const HourCase& c, std::ostream* out) { *out << c.name; }
class LineHours : public ::testing::TestWithParam<HourCase> {};

TEST_P(LineHours, AreReadFromTheFirstSixBytes) { EXPECT_EQ(HourOfLine(GetParam().line), GetParam().hour); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineHours,
    ::testing::Values(HourCase{"Midnight", "00:00 Logoff", 0}, HourCase{"LastMinute", "23:59 Logoff", 23},
                      HourCase{"HourTwentyFour", "24:00 Logoff", std::nullopt},
                      HourCase{"MinuteSixty", "12:60 Logoff", std::nullopt},
                      HourCase{"OneDigitHour", "9:05 Logoff", std::nullopt},
                      HourCase{"NoBlankAfter", "09:05Logoff", std::nullopt},
                      HourCase{"TabAfter", "09:05\tLogoff", std::nullopt},
                      HourCase{"JustTheTimeAndBlank", "09:05 ", 9},
                      HourCase{"TooShort", "09:05", std::nullopt},
                      HourCase{"OtherSeparator", "09.05 Logoff", std::nullopt},
                      HourCase{"Empty", "", std::nullopt}),
    testing::CaseName{});

struct NameCase {
  const char* name;
  std::string line;
  std::string expected;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class Callers : public ::testing::TestWithParam<NameCase> {};

TEST_P(Callers, AreTheTextBeforeAt) { EXPECT_EQ(CallerOf(GetParam().line), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Callers,
    ::testing::Values(
        NameCase{"Plain", "09:59 ED BROWN connected at 16800 bps on Fri, 03/01/96", "ED BROWN"},
        NameCase{"WithoutConnected", "09:59 ED BROWN at 16800 bps on Fri, 03/01/96", "ED BROWN"},
        NameCase{"ConnectedInCapitalsStays", "09:59 ED BROWN CONNECTED at 16800 bps on Fri, 03/01/96",
                 "ED BROWN CONNECTED"},
        NameCase{"BlanksAround", "09:59    ed brown   connected at 2400 bps on Fri, 03/01/96", "ed brown"},
        NameCase{"BlanksBeforeConnectedStay", "09:59 ED  connected  at 2400 bps on Fri, 03/01/96", "ED  connected"},
        NameCase{"NoTimeOfDay", "ED BROWN connected at 2400 bps on Fri, 03/01/96", "ED BROWN"},
        NameCase{"BadTimeOfDayIsPartOfTheName", "24:00 ED connected at 2400 bps on Fri, 03/01/96", "24:00 ED"},
        NameCase{"OneDigitHourIsPartOfTheName", "9:05 ED connected at 2400 bps on Fri, 03/01/96", "9:05 ED"},
        NameCase{"FirstAtCounts", "09:59 AT at HOME connected at 2400 bps on Fri, 03/01/96", "AT"},
        NameCase{"Nothing", "09:59  connected at 2400 bps on Fri, 03/01/96", std::string(kUnknownName)},
        NameCase{"OnlyConnectedWord", "09:59 connected at 2400 bps on Fri, 03/01/96", "connected"}),
    testing::CaseName{});

class Files : public ::testing::TestWithParam<NameCase> {};

TEST_P(Files, AreTheLastWordBeforeTheMarker) { EXPECT_EQ(DownloadedFileOf(GetParam().line), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Files,
    ::testing::Values(
        NameCase{"Plain", "09:59 WC4DEMO.ZIP downloaded from area 48 via Zmodem (CPS = 1841)", "WC4DEMO.ZIP"},
        NameCase{"ManyBlanksBefore", "09:59 A B   C.ZIP   downloaded from area 1 via Zmodem", "C.ZIP"},
        NameCase{"NoWordBeforeTheMarker", "09:59 downloaded from area 48 via Zmodem", std::string(kUnknownName)},
        NameCase{"NoTimeNoWord", "downloaded from area 48 via Zmodem", std::string(kUnknownName)},
        NameCase{"NoBlankAtAll", "FILE.ZIPdownloaded from area 1", "FILE.ZIP"},
        NameCase{"WordGluedToTheMarker", "09:59 FILE.ZIPdownloaded from area 1", "FILE.ZIP"},
        NameCase{"NoTimeOfDay", "X.ZIP downloaded from area 1", "X.ZIP"},
        NameCase{"BadTimeIsAName", "24:00 downloaded from area 1", "24:00"},
        NameCase{"TheTimeGluedOnIsNoTimeOfDay", "09:59downloaded from area 1", "09:59"},
        NameCase{"TheLinesOwnTimeTwice", "09:59 09:59 downloaded from area 1", std::string(kUnknownName)},
        NameCase{"AnotherTimeIsAName", "09:59 10:00 downloaded from area 1", "10:00"},
        NameCase{"LowerCaseKept", "09:59 doom19s.zip downloaded from area 1", "doom19s.zip"},
        NameCase{"TabIsNoBlank", "09:59 A\tB.ZIP downloaded from area 1", "A\tB.ZIP"}),
    testing::CaseName{});

TEST(GroupingKeys, UpperCaseOnlyAsciiLetters) {
  EXPECT_EQ(GroupingKeyOf("doom19s.zip"), "DOOM19S.ZIP");
  EXPECT_EQ(GroupingKeyOf("Doom19S.Zip"), GroupingKeyOf("DOOM19S.ZIP"));
  // Code page 437's accented letters stay as they are.
  EXPECT_EQ(GroupingKeyOf("\x81" "ber"), "\x81" "BER");
}

}  // namespace
}  // namespace baudstat
