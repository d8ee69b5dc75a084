#pragma once
// The colours the tests name: the PC colour numbers the program asks for,
// and the attributes the screen then holds.
#include <cstdint>

namespace baudstat::testing {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// On a colour display the program's light grey on black is shown as light
// cyan on blue and its white on black as yellow on blue; plain light grey on
// black is the unmapped attribute (the failure band, the screen handed back).
inline constexpr uint8_t kNormalShown = 0x1B;       // 11 on 1
inline constexpr uint8_t kHighlightedShown = 0x1E;  // 14 on 1
inline constexpr uint8_t kPlainGrey = 0x07;         // 7 on 0

}  // namespace baudstat::testing
