#include "support/random_board.h"

#include <array>
#include <vector>

namespace baudstat::testing {

namespace {
constexpr std::array<const char*, 8> kKnownSpeeds = {"2400", "9600", "14400", "14400", "28800", "33600", "300", "16800"};
constexpr std::array<const char*, 6> kOddSpeeds = {"57600", "115200", "0", "-9600", "1e12", "14400.5"};
constexpr std::array<const char*, 4> kOtherSpeeds = {"57600", "115200", "38400", "9601"};
constexpr std::array<const char*, 3> kLineEnds = {"\r\n", "\n", "\r"};

// The count must be at least 1, since the range ends at count - 1; a shape therefore needs at
// least one protocol.
int Pick(std::mt19937& random, int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

std::string Date(std::mt19937& random) {
  const int month = 1 + Pick(random, 12);
  // Stopping at 28 keeps the day valid in every month.
  const int day = 1 + Pick(random, 28);
  // One date in three gets 99 or 100, printed as 99 or 00, so a log can cross the century.
  const int year = Pick(random, 3) == 0 ? 99 + Pick(random, 2) : 96;
  const auto twoDigits = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(year % 100);
}

std::string Cps(std::mt19937& random, bool hostile) {
  if (hostile && Pick(random, 8) == 0) {
    constexpr std::array<const char*, 4> kHostile = {"-2147483000", "-5", "9e15", "2147483647"};
    return kHostile[Pick(random, kHostile.size())];
  }
  return std::to_string(Pick(random, 6000));
}

std::string Line(std::mt19937& random, const RandomLogShape& shape) {
  const std::string protocol = "Proto" + std::to_string(Pick(random, shape.protocols));
  switch (Pick(random, 10)) {
    case 0:
    case 1: {
      const bool odd = shape.hostileNumbers && Pick(random, 4) == 0;
      const bool other = shape.otherSpeeds && Pick(random, 3) == 0;
      const std::string speed = odd     ? kOddSpeeds[Pick(random, kOddSpeeds.size())]
                                : other ? kOtherSpeeds[Pick(random, kOtherSpeeds.size())]
                                        : kKnownSpeeds[Pick(random, 8)];
      return "10:15 SOME CALLER connected at " + speed + " bps on Fri, " + Date(random);
    }
    case 2:
    case 3:
    case 4:
      return "10:17 FILE.ZIP downloaded from area 3 via " + protocol + " (CPS = " + Cps(random, shape.hostileNumbers) +
             ")";
    case 5:
      if (!shape.separators) return "10:20 read a bulletin";
      return Pick(random, 5) == 0 ? "------ X downloaded from via " + protocol + " (CPS = 10)" : std::string(40, '-');
    case 6:
      return Pick(random, 2) == 0 ? "10:17 F.ZIP downloaded from area 3 (CPS = 100)"
                                  : "10:17 F.ZIP downloaded from area 3 via " + protocol;
    case 7:
      return shape.longLines && Pick(random, 10) == 0 ? std::string(3000 + Pick(random, 3000), 'x') : "";
    default:
      return "10:18 read 12 messages in conference 1";
  }
}
}  // namespace

std::string RandomLog(std::mt19937& random, const RandomLogShape& shape) {
  std::string log;
  for (int i = 0; i < shape.lines; ++i) {
    log += Line(random, shape);
    log += kLineEnds[Pick(random, 3)];
    // One chance in shape.lines after each line averages one Ctrl-Z per log, but a log may hold
    // none or several, and lines go on after it.
    if (shape.ctrlZ && Pick(random, shape.lines) == 0) log += '\x1A';
  }
  return log;
}

}  // namespace baudstat::testing
