#pragma once
// The lenient reading of a number from a text: blanks, tabs, CR and LF are
// skipped anywhere; then an optional sign, digits with at most one point and
// an optional exponent (E or D, either case); reading stops at the first
// character that cannot continue the number; no digit reads as 0.
#include <string_view>

namespace baudstat {

double NumberValue(std::string_view text);

}  // namespace baudstat
