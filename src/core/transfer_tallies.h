#pragma once
// The connect speeds the program knows, their throughput ceilings, and the
// run's tallies of downloads by protocol and speed.
#include <array>
#include <cstdint>
#include <string>


namespace baudstat {

inline constexpr int kSpeedCount = 16;
inline constexpr int kProtocolSlots = 21;
inline constexpr size_t kProtocolNameLength = 12;

inline constexpr std::array<int32_t, kSpeedCount> BaudRates = {
    300, 1200, 2400, 4800, 7200, 9600, 12000, 14400, 16800, 19200, 21600, 24000, 26400, 28800, 31200, 33600};

// Fifteen percent of each speed: a higher CPS value cannot be real.
inline constexpr std::array<int32_t, kSpeedCount> CpsCeilings = {
    45, 180, 360, 720, 1080, 1440, 1800, 2160, 2520, 2880, 3240, 3600, 3960, 4320, 4680, 5040};

struct TransferTallies {
  std::array<std::string, kProtocolSlots> ProtocolNames;  // empty: a free slot
  int32_t DownloadCount[kProtocolSlots][kSpeedCount] = {};
  int32_t CpsTotal[kProtocolSlots][kSpeedCount] = {};
  std::string FirstDate;
  std::string LastDate;
  int16_t LogsRead = 0;
  int32_t DownloadsShown = 0;
  // Whether a negative CPS value was ever counted. Without one every sum
  // only grows, which lets the parallel fold tell an overflow from the
  // final sums of a piece alone.
  bool negativeCpsCounted = false;
};

// The call being read; it runs on from one log into the next.
struct CallState {
  bool CallOpen = false;
  int SpeedIndex = 0;
};

}  // namespace baudstat
