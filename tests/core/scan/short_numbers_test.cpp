#include "core/scan/short_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_value.h"
#include "core/runtime_failure.h"
#include "core/scan/tally_steps.h"

namespace baudstat {
namespace {

// The field followed by its line end and room to read past it, as the fast
// scan hands them over.
struct Field {
  explicit Field(std::string_view text) : bytes(std::string(text) + "\r\n" + std::string(32, '\n')) {}
  const char* begin() const { return bytes.data(); }
  const char* end() const { return bytes.data() + bytes.find("\r\n"); }
  std::string bytes;
};

// The value, or the failure number when it does not fit in 32 bits.
template <class Read>
std::string Outcome(Read read) {
  try {
    return std::to_string(read());
  } catch (const RuntimeFailure& failure) {
    return "failure " + std::to_string(failure.number);
  }
}

std::string Cps(const std::string& text) {
  const Field field(text);
  return Outcome([&] { return short_numbers::CpsValue(field.begin(), field.end()); });
}
std::string Speed(const std::string& text) {
  const Field field(text);
  return Outcome([&] { return short_numbers::SpeedValue(field.begin(), field.end()); });
}
std::string CpsByNumberValue(std::string_view text) {
  return Outcome([&] { return Nearest(NumberValue(text)); });
}
std::string SpeedByNumberValue(std::string_view text) {
  return Outcome([&] { return Nearest(NumberValue(text.substr(0, 6))); });
}

const std::vector<std::string> kTexts = {
    "", "0", "7", "1650)", "1650", "0001650)", "12345678)", "123456789)", "99999999999)", "00000000000000000012)",
    "1650.4)", "1650.5)", "2.5)", "16 50)", "1650 )", "1650\t)", "1650\t5", "1650e1)", "1650E)", "1650d)", "1650D2)",
    "   12)", "\t12)", "-5)", "+5)", ".5e3)", "x12)", "12x", "1e400)", "14400 ", "2400 b", "2400 5", "24 00", "300 bp",
    "115200", "2400.0", "1200e0", "0300 b", "+2400", "2400\t\tb", "33600b", "9999 b", "2400  ", "2400 \t"};

TEST(ShortNumbersTest, CpsValuesReadAsNumberValueReadsThem) {
  for (const std::string& text : kTexts) EXPECT_EQ(Cps(text), CpsByNumberValue(text)) << text;
}

TEST(ShortNumbersTest, SpeedsReadAsNumberValueReadsTheirSixCharacters) {
  for (const std::string& text : kTexts) EXPECT_EQ(Speed(text), SpeedByNumberValue(text)) << text;
}

// Random fields from the characters that matter to a number.
TEST(ShortNumbersTest, RandomFieldsReadAsNumberValueReadsThem) {
  std::mt19937 random(1996);
  const std::string_view alphabet = "0123456789000000 \t.eEdD+-)b";
  std::uniform_int_distribution<size_t> length(0, 14);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
    ASSERT_EQ(Cps(text), CpsByNumberValue(text)) << text;
    ASSERT_EQ(Speed(text), SpeedByNumberValue(text)) << text;
  }
}

TEST(ShortNumbersTest, DigitsValueTakesOneToEightDigits) {
  const std::string digits = "9876543210123456";
  for (size_t from = 0; from + 8 <= digits.size(); ++from) {
    for (size_t count = 1; count <= short_numbers::kMostDigits; ++count) {
      EXPECT_EQ(short_numbers::DigitsValue(digits.data() + from, count), std::stoi(digits.substr(from, count)))
          << digits.substr(from, count);
    }
  }
}

TEST(ShortNumbersTest, SpeedIndexOfFindsExactlyTheKnownSpeeds) {
  for (int32_t speed = -1000; speed <= 40000; ++speed) {
    int expected = -1;
    for (int index = 0; index < kSpeedCount && expected < 0; ++index) {
      if (BaudRates[static_cast<size_t>(index)] == speed) expected = index;
    }
    ASSERT_EQ(SpeedIndexOf(speed), expected) << speed;
  }
  for (const int32_t far : {INT32_MIN, INT32_MIN + 300, INT32_MAX, 336000, 33900}) EXPECT_EQ(SpeedIndexOf(far), -1);
}

}  // namespace
}  // namespace baudstat
