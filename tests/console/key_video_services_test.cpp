// The video state as a function of what the display tells: rows, colour and
// Hercules bits, and the census's own fallback that leaves no rows.
#include "console/key_video_services.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace baudstat {
namespace {

struct StateCase {
  const char* name;
  VideoFacts facts;
  VideoState state;
};

class VideoStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(VideoStates, FollowTheFacts) {
  const StateCase& c = GetParam();
  const VideoState state = VideoStateFor(c.facts);
  EXPECT_EQ(state.rows, c.state.rows);
  EXPECT_EQ(state.flags, c.state.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Facts, VideoStates,
    ::testing::Values(StateCase{"ColourWithRows", {50, true, false, 80}, {50, 0x90}},
                      StateCase{"MonochromeWithRows", {25, false, false, 80}, {25, 0x10}},
                      StateCase{"HerculesWithoutRows", {0, false, true, 80}, {0, 0x40}},
                      // The mode fallback reads the column count: a text mode
                      // number only for a screen under 4 columns or of 7.
                      StateCase{"NoRowsEightyColumns", {0, true, false, 80}, {0, 0x80}},
                      StateCase{"NoRowsSevenColumns", {0, true, false, 7}, {25, 0x80}},
                      StateCase{"NoRowsThreeColumns", {0, false, false, 3}, {25, 0}}),
    testing::CaseName());

}  // namespace
}  // namespace baudstat
