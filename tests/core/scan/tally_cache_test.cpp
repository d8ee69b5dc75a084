// The tally cache finds again what was put in it, through its growth and
// for keys that differ only in length or in their last byte; and the
// figures' shortcuts never lead a count into other figures than their own.
#include "core/scan/tally_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/scan/call_figures.h"
#include "core/scan/call_figures_counter.h"
#include "core/scan/line_facts.h"

namespace baudstat {
namespace {

TEST(TallyCache, FindsWhatWasPutThroughItsGrowth) {
  std::vector<NamedTally> tallies(1000);
  TallyCache cache;
  for (size_t n = 0; n < tallies.size(); ++n) {
    const ShortKey key = ShortKey::Of("F" + std::to_string(n));
    ASSERT_EQ(cache.Find(key), nullptr) << n;
    cache.Put(key, &tallies[n]);
  }
  for (size_t n = 0; n < tallies.size(); ++n) EXPECT_EQ(cache.Find(ShortKey::Of("F" + std::to_string(n))), &tallies[n]);
  cache.Clear();
  EXPECT_EQ(cache.Find(ShortKey::Of("F1")), nullptr);
}

TEST(TallyCache, TellsKeysOfOtherLengthsAndLastBytesApart) {
  const std::vector<std::string> keys = {"", "A", std::string("A\0", 2), std::string(15, 'B'),
                                         std::string(14, 'B') + "C", std::string(14, 'B')};
  std::vector<NamedTally> tallies(keys.size());
  TallyCache cache;
  for (size_t n = 0; n < keys.size(); ++n) cache.Put(ShortKey::Of(keys[n]), &tallies[n]);
  for (size_t n = 0; n < keys.size(); ++n) EXPECT_EQ(cache.Find(ShortKey::Of(keys[n])), &tallies[n]) << keys[n].size();
}

// The key made from a name's bytes in words is the key of its grouping
// key, for every length and for the bytes next to the letters and above
// 0x7F, whether the bytes after the name may be read or not.
TEST(ShortKey, GroupedIsTheKeyOfTheGroupingKey) {
  std::mt19937 random(5);
  const std::string edges = "@AZ[`az{\x7f\x80\xc1\xe1\xfa\xff 09";
  for (int round = 0; round < 2000; ++round) {
    std::string line(40, '\0');
    for (char& c : line) {
      c = round % 2 == 0 ? edges[random() % edges.size()] : static_cast<char>(random() % 256);
    }
    const size_t length = random() % (ShortKey::kLongest + 1);
    const std::string_view name(line.data() + 3, length);
    const ShortKey want = ShortKey::Of(GroupingKeyOf(name));
    EXPECT_EQ(ShortKey::Grouped(name, line.data() + line.size()), want) << round;
    EXPECT_EQ(ShortKey::Grouped(name, name.data() + name.size()), want) << round;
    if (HasFailure()) return;
  }
}

// Figures copied, or assigned, after the fast scan counted into them start
// without shortcuts: counting into the copy leaves the first figures alone.
TEST(FigureShortcuts, AreNotCopiedWithTheFigures) {
  const std::string connect = "10:00 Ed connected at 14400 bps on Fri, 03/01/96";
  const std::string download = "10:01 A.ZIP downloaded from area 1 via Zmodem (CPS = 1500)";
  CallFigures first;
  CallFacts facts;
  CallFiguresCounter(first).CallOpened(facts, connect, "03/01/96", 14400);
  CallFiguresCounter(first).DownloadOfCall(facts, download);
  const CallFigures held = first;
  for (const bool assigned : {false, true}) {
    CallFigures copy = first;
    if (assigned) {
      copy = CallFigures{};
      copy = first;
    }
    CallFacts more = facts;
    CallFiguresCounter counter(copy);
    counter.CallOpened(more, connect, "03/01/96", 14400);
    counter.DownloadOfCall(more, download);
    EXPECT_TRUE(first == held) << (assigned ? "assigned" : "copied");
    EXPECT_EQ(copy.files.at("A.ZIP").downloads, 2);
    EXPECT_EQ(copy.callers.at("ED").calls, 2);
    EXPECT_EQ(copy.days.at(CalendarDate{1996, 3, 1}).downloads, 2);
    EXPECT_EQ(copy.bySpeed.at(14400).withDownload, 2);
  }
}

}  // namespace
}  // namespace baudstat
