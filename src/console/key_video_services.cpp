#include "console/key_video_services.h"

namespace baudstat {

namespace {
// The row count of a text mode when the BIOS reports none.
int FallbackRowsOfMode(int mode) { return (mode < 4 || mode == 7) ? 25 : 0; }
}  // namespace

VideoState VideoStateFor(const VideoFacts& facts) {
  VideoState state;
  if (facts.colour) state.flags |= video_flag::kColour;
  if (facts.hercules) state.flags |= video_flag::kHercules;
  if (facts.rows > 0) {
    state.rows = facts.rows;
    state.flags |= video_flag::kVgaColour;
  } else {
    state.rows = FallbackRowsOfMode(facts.columns);  // the scratch variable's last value
  }
  return state;
}

}  // namespace baudstat
