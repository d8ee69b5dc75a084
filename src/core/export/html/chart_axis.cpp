// Round tick steps, so that labels read 5,000 and 10,000 rather than 5,600.
#include "core/export/html/chart_axis.h"

#include <array>
#include <limits>

namespace baudstat {

int64_t TickStep(int64_t maximum, int64_t maxIntervals) {
  if (maximum <= 0 || maxIntervals <= 0) return 1;
  constexpr std::array<int64_t, 3> kMantissas = {1, 2, 5};
  for (int64_t power = 1; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
    for (const int64_t mantissa : kMantissas) {
      const int64_t step = mantissa * power;
      if ((maximum + step - 1) / step <= maxIntervals) return step;
    }
  }
  return maximum;
}

std::vector<int64_t> TickValues(int64_t maximum, int64_t maxIntervals) {
  const int64_t step = TickStep(maximum, maxIntervals);
  std::vector<int64_t> ticks;
  for (int64_t value = 0; value <= maximum; value += step) ticks.push_back(value);
  if (ticks.empty()) ticks.push_back(0);
  return ticks;
}

}  // namespace baudstat
