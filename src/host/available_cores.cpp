/*
 * Takes the core count from the affinity mask, else from the hardware.
 */
#include "host/available_cores.h"

#include <sched.h>

#include <thread>

namespace baudstat {

unsigned AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  // Also reached when the kernel's CPU mask outgrows cpu_set_t.
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

}  // namespace baudstat
