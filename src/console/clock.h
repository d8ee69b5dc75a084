#pragma once
// Time of day, and waiting.
#include <cstdint>

namespace baudstat {

inline constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time since midnight in hundredths of a second.
  virtual int32_t HundredthsSinceMidnight() = 0;
  // Sleeps (never spins) for about this many hundredths of a second.
  virtual void Sleep(int32_t hundredths) = 0;
};

// A clock for tests: time moves only when read or slept on, so a pause takes
// no real time and its length can be read off the clock.
class SteppedClock : public Clock {
 public:
  explicit SteppedClock(int32_t start = 12 * 60 * 60 * 100, int32_t stepPerRead = 1)
      : now_(start), step_(stepPerRead) {}
  int32_t HundredthsSinceMidnight() override;
  void Sleep(int32_t hundredths) override;
  int64_t Elapsed() const { return elapsed_; }
  int64_t Slept() const { return slept_; }

 private:
  void Advance(int64_t hundredths);
  int32_t now_;
  int32_t step_;
  int64_t elapsed_ = 0;
  int64_t slept_ = 0;
};

}  // namespace baudstat
