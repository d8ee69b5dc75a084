#pragma once
// How a protocol is drawn: one of seven colours that colour-blind readers
// can tell apart (the Okabe-Ito palette) and one of seven marker shapes, so
// colour is never the only cue.
#include <array>
#include <cstddef>
#include <string>

namespace baudstat {

inline constexpr size_t kSeriesLooks = 7;

// Marker outlines centred on 0,0, about 11 units across.
inline constexpr std::array<const char*, kSeriesLooks> kMarkerPaths = {
    "M-5.5 0A5.5 5.5 0 1 0 5.5 0A5.5 5.5 0 1 0 -5.5 0Z",
    "M-4.5 -4.5H4.5V4.5H-4.5Z",
    "M0 -6L5.5 4H-5.5Z",
    "M0 -6.5L6.5 0L0 6.5L-6.5 0Z",
    "M0 6L5.5 -4H-5.5Z",
    "M-2 -6H2V-2H6V2H2V6H-2V2H-6V-2H-2Z",
    "M0 -6L5.7 -1.9L3.5 4.9H-3.5L-5.7 -1.9Z"};
inline constexpr std::array<const char*, kSeriesLooks> kMarkerNames = {
    "circle", "square", "triangle", "diamond", "downward triangle", "cross", "pentagon"};

struct SeriesLook {
  size_t colour = 0;
  size_t marker = 0;
};

// Colour and marker both cycle, the marker shifted by one each round, so no
// two of the 21 protocol slots look alike.
inline SeriesLook SeriesLookOf(size_t slot) {
  return {slot % kSeriesLooks, (slot + slot / kSeriesLooks) % kSeriesLooks};
}

inline std::string SeriesClass(const SeriesLook& look) { return "series-c" + std::to_string(look.colour); }

}  // namespace baudstat
