#pragma once
// The machine's clock: local time of day, and real sleeps.
#include "console/clock.h"

namespace baudstat {

int32_t LocalHundredthsSinceMidnight();

class HostClock : public Clock {
 public:
  int32_t HundredthsSinceMidnight() override { return LocalHundredthsSinceMidnight(); }
  void Sleep(int32_t hundredths) override;
};

}  // namespace baudstat
