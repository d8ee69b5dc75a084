// A piece's text fed in chunks gives the summary of the whole text at once.
#include "core/scan/piece_summariser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/random_board.h"

namespace baudstat {
namespace {

using testing::RandomLog;
using testing::RandomLogShape;

void ExpectSameSummary(const PieceSummary& want, const PieceSummary& got, const std::string& where) {
  EXPECT_EQ(want.prefixLength, got.prefixLength) << where;
  EXPECT_EQ(want.hasBody, got.hasBody) << where;
  EXPECT_EQ(want.bodyFailed, got.bodyFailed) << where;
  EXPECT_EQ(want.bodyTookDate, got.bodyTookDate) << where;
  if (want.bodyFailed || !want.hasBody) return;
  EXPECT_EQ(want.body.ProtocolNames, got.body.ProtocolNames) << where;
  EXPECT_EQ(want.body.DownloadsShown, got.body.DownloadsShown) << where;
  EXPECT_EQ(want.body.FirstDate, got.body.FirstDate) << where;
  EXPECT_EQ(want.body.LastDate, got.body.LastDate) << where;
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      EXPECT_EQ(want.body.CpsTotal[slot][speed], got.body.CpsTotal[slot][speed]) << where;
    }
  }
  EXPECT_EQ(want.endCall.CallOpen, got.endCall.CallOpen) << where;
  EXPECT_EQ(want.audit.downloadLines, got.audit.downloadLines) << where;
  EXPECT_EQ(want.audit.notCounted, got.audit.notCounted) << where;
  EXPECT_EQ(want.endOther.open, got.endOther.open) << where;
}

// Feeds the text to the summariser `chunk` bytes at a time.
void FeedInChunks(PieceSummariser& summariser, std::string_view text, size_t chunk) {
  for (size_t at = 0; at < text.size(); at += chunk) {
    const size_t length = std::min(chunk, text.size() - at);
    summariser.Feed(text.substr(at, length), at + length == text.size());
  }
  if (text.empty()) summariser.Feed({}, true);
}

// Every other text has a Ctrl-Z somewhere, in the prefix or the body, and
// more text after it: fed in chunks, a text gives the summary of what comes
// before its Ctrl-Z, the whole text when it has none.
TEST(PieceSummariser, ChunksOfAnySizeGiveTheSummaryOfTheTextBeforeAnyCtrlZ) {
  std::mt19937 random(5);
  const DateRange everything;
  for (int round = 0; round < 300; ++round) {
    RandomLogShape shape;
    shape.lines = 60;
    shape.separators = round % 5 != 0;
    shape.hostileNumbers = round % 3 == 0;
    const std::string log = RandomLog(random, shape);
    const bool ctrlZ = round % 2 == 1;
    const size_t at = ctrlZ ? std::uniform_int_distribution<size_t>(0, log.size())(random) : log.size();
    const std::string text = ctrlZ ? log.substr(0, at) + "\x1a" + log.substr(at) + "\x1a" : log;
    const std::string before = log.substr(0, at);
    for (const DateRange* range : {static_cast<const DateRange*>(nullptr), &everything}) {
      const PieceSummary want = SummarisePiece(before, range);
      for (const size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{64}, text.size()}) {
        PieceSummariser summariser(range, text.size());
        FeedInChunks(summariser, text, chunk);
        const std::string where = "round " + std::to_string(round) + (ctrlZ ? ", Ctrl-Z at " + std::to_string(at) : "") +
                                  ", chunks of " + std::to_string(chunk);
        EXPECT_EQ(summariser.EndsText(), ctrlZ) << where;
        ExpectSameSummary(want, summariser.summary(), where);
        EXPECT_TRUE(summariser.PrefixKept()) << where;
        EXPECT_EQ(summariser.prefix(), before.substr(0, want.prefixLength)) << where;
        if (HasFailure()) return;
      }
    }
  }
}

TEST(PieceSummariser, APrefixLongerThanTheRoomKeptIsMeasuredButNotKept) {
  const std::string text = std::string(100, 'x') + "\r\n" + std::string(40, '-') + "\r\nafter\r\n";
  PieceSummariser summariser(nullptr, 50);
  summariser.Feed(text, true);
  EXPECT_FALSE(summariser.PrefixKept());
  EXPECT_EQ(summariser.summary().prefixLength, 100u + 2 + 40 + 2);
  EXPECT_TRUE(summariser.summary().hasBody);
}

}  // namespace
}  // namespace baudstat
