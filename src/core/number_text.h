#pragma once
// Numbers as the program prints them on the screen and in the report.
#include <cstdint>
#include <string>

namespace baudstat {

// The digits with a leading blank, or "-" for a negative number.
inline std::string NumberText(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }
// A number as a screen item: NumberText followed by a blank.
inline std::string ScreenNumber(int64_t value) { return NumberText(value) + " "; }

}  // namespace baudstat
