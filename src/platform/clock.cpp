/*
 * Keeps time as plain counters that move when the clock is read or slept on.
 */
#include "platform/clock.h"

namespace baudstat {

int32_t MemoryClock::HundredthsSinceMidnight() {
  const int32_t value = now_;
  Advance(step_);
  return value;
}

void MemoryClock::Sleep(int32_t hundredths) {
  if (hundredths <= 0) return;
  slept_ += hundredths;
  Advance(hundredths);
}

void MemoryClock::Advance(int64_t hundredths) {
  elapsed_ += hundredths;
  // The time of day wraps to 0 at midnight; elapsed_ keeps growing.
  now_ = static_cast<int32_t>((now_ + hundredths) % kHundredthsPerDay);
}

}  // namespace baudstat
