// The tally cache finds the tally the NamedTallies holds for a key, through
// its growth, for keys that differ only in length or in their last byte,
// and leaves longer keys to the NamedTallies alone.
#include "core/scan/tally_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace baudstat {
namespace {

TEST(TallyCache, FindsTheTallyOfEachKeyThroughItsGrowth) {
  NamedTallies tallies;
  TallyCache cache;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 1000; ++n) {
      const std::string key = "F" + std::to_string(n);
      NamedTally& tally = cache.TallyOf(tallies, key, "f" + std::to_string(n));
      ++tally.downloads;
      ASSERT_EQ(&tally, &tallies.at(key)) << key;
    }
  }
  ASSERT_EQ(tallies.size(), 1000u);
  for (const auto& [key, tally] : tallies) {
    EXPECT_EQ(tally.downloads, 2) << key;
    EXPECT_EQ("F" + tally.shown.substr(1), key);  // shown as first met
  }
}

TEST(TallyCache, TellsKeysOfOtherLengthsAndLongKeysApart) {
  NamedTallies tallies;
  TallyCache cache;
  const std::string zero("A\0", 2);
  const std::vector<std::string> keys = {"", "A", zero, std::string(15, 'B'), std::string(14, 'B') + "C",
                                         std::string(16, 'B'), std::string(40, 'B')};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& key : keys) ++cache.TallyOf(tallies, key, key).calls;
  }
  ASSERT_EQ(tallies.size(), keys.size());
  for (const std::string& key : keys) EXPECT_EQ(tallies.at(key).calls, 3) << key.size();
}

}  // namespace
}  // namespace baudstat
