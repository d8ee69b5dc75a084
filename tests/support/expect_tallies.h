#pragma once
// Two scans' tallies compared field by field, each difference told with
// where it was found.
#include <gtest/gtest.h>

#include <string>

#include "core/transfer_tallies.h"

namespace baudstat::testing {

inline void ExpectSameTallies(const TransferTallies& want, const TransferTallies& got, const std::string& where) {
  EXPECT_EQ(want.ProtocolNames, got.ProtocolNames) << where;
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      EXPECT_EQ(want.DownloadCount[slot][speed], got.DownloadCount[slot][speed]) << where;
      EXPECT_EQ(want.CpsTotal[slot][speed], got.CpsTotal[slot][speed]) << where;
    }
  }
  EXPECT_EQ(want.FirstDate, got.FirstDate) << where;
  EXPECT_EQ(want.LastDate, got.LastDate) << where;
  EXPECT_EQ(want.DownloadsShown, got.DownloadsShown) << where;
  EXPECT_EQ(want.negativeCpsCounted, got.negativeCpsCounted) << where;
}

}  // namespace baudstat::testing
