/*
 * Converts between POSIX times and hundredths of a second.
 */
#include "host/host_clock.h"

#include <cerrno>
#include <ctime>

namespace baudstat {

int32_t LocalHundredthsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 13:00:00.25 gives 4680025.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
         static_cast<int32_t>(now.tv_nsec / 10'000'000);
}

void HostClock::Sleep(int32_t hundredths) {
  if (hundredths <= 0) return;
  timespec left{hundredths / 100, static_cast<long>(hundredths % 100) * 10'000'000L};
  // A signal leaves the unslept time in left, so the pause resumes instead of restarting.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace baudstat
