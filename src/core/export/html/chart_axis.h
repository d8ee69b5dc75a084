#pragma once
// Where a chart's axis puts its labelled ticks.
#include <cstdint>
#include <vector>

namespace baudstat {

// The smallest of 1, 2 or 5 times a power of ten that cuts 0..maximum into
// at most maxIntervals steps; 1 for a maximum not above 0.
int64_t TickStep(int64_t maximum, int64_t maxIntervals);
// 0 and every multiple of the step up to the maximum.
std::vector<int64_t> TickValues(int64_t maximum, int64_t maxIntervals);

}  // namespace baudstat
