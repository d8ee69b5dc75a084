#pragma once
// Where a connect speed stands in BaudRates, for the tests that read or
// fill the tallies by speed.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/transfer_tallies.h"

namespace baudstat::testing {

inline int SpeedIndexOf(int32_t speed) {
  for (int index = 0; index < kSpeedCount; ++index) {
    if (BaudRates[index] == speed) return index;
  }
  ADD_FAILURE() << speed << " is not a known speed";
  return 0;
}

}  // namespace baudstat::testing
