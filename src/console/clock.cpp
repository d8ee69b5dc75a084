/*
 * Reads and sleeps both move time through Advance, so elapsed_ counts both, slept_ pauses alone.
 */
#include "console/clock.h"

namespace baudstat {

int32_t SteppedClock::HundredthsSinceMidnight() {
  const int32_t value = now_;
  Advance(step_);
  return value;
}

void SteppedClock::Sleep(int32_t hundredths) {
  if (hundredths <= 0) return;
  slept_ += hundredths;
  Advance(hundredths);
}

void SteppedClock::Advance(int64_t hundredths) {
  elapsed_ += hundredths;
  // Wraps at midnight: 8639999 plus 1 gives 0.
  now_ = static_cast<int32_t>((now_ + hundredths) % kHundredthsPerDay);
}

}  // namespace baudstat
