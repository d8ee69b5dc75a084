#pragma once
// Random activity logs that reach the corners of the line rules: every kind
// of line end, separators that also hold "downloaded from", connect lines
// inside calls, unknown speeds, more protocols than there are slots, CPS
// values above the ceiling, negative and overflowing ones, a Ctrl-Z, lines
// longer than a piece, logs without a separator.
#include <cstdint>
#include <random>
#include <string>

namespace baudstat::testing {

struct RandomLogShape {
  int lines = 200;
  int protocols = 8;            // names drawn from this many
  bool separators = true;
  bool hostileNumbers = false;  // negative and overflowing CPS values, odd speeds
  bool ctrlZ = false;
  bool longLines = false;
  bool otherSpeeds = false;     // calls at speeds outside the table that read cleanly
};

std::string RandomLog(std::mt19937& random, const RandomLogShape& shape);

}  // namespace baudstat::testing
