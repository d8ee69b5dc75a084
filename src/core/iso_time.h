#pragma once
// A moment as an ISO 8601 time in UTC, for the exports' "generated".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace baudstat {

// YYYY-MM-DDTHH:MM:SSZ for seconds since 1970-01-01 00:00 UTC (before it too).
std::string IsoTimeText(int64_t secondsSinceEpoch);

// SOURCE_DATE_EPOCH's value: decimal digits alone, as the reproducible-builds
// convention writes it; nothing for any other text.
std::optional<int64_t> ReadEpochSeconds(std::string_view text);

}  // namespace baudstat
