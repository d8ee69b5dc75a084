// The helpers' own checks: the board lines put each field where the line
// rules read it, the speed index finds each speed and refuses an unknown
// one, and the colour constants are the attributes the screen makes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "console/text_screen.h"
#include "core/transfer_tallies.h"
#include "support/board.h"
#include "support/colours.h"
#include "support/speed_index.h"

namespace baudstat::testing {
namespace {

TEST(BoardHelpers, PutDateAndSpeedWhereTheyAreRead) {
  const std::string line = ConnectLine("14400", "03/01/96");
  EXPECT_EQ(line.substr(line.find("bps on") + 12, 8), "03/01/96");
  EXPECT_EQ(line.substr(line.find(" at ") + 4, 6), "14400 ");
  const std::string download = DownloadLine("Zmodem", "1650");
  EXPECT_EQ(download.substr(download.find(" via ") + 5, 12), "Zmodem (CPS ");
  EXPECT_EQ(download.substr(download.find("(CPS = ") + 7), "1650)");
  EXPECT_EQ(SeparatorLine().substr(0, 6), "------");
}

TEST(SpeedIndexHelper, FindsEachSpeedAndRefusesAnUnknownOne) {
  EXPECT_EQ(SpeedIndexOf(300), 0);
  EXPECT_EQ(SpeedIndexOf(14400), 7);
  EXPECT_EQ(SpeedIndexOf(33600), kSpeedCount - 1);
  EXPECT_NONFATAL_FAILURE(SpeedIndexOf(115200), "115200 is not a known speed");
}

TEST(ColourConstants, AreTheAttributesTheScreenMakes) {
  EXPECT_EQ(kNormalShown, MakeAttribute(kLightCyan, kBlue));
  EXPECT_EQ(kHighlightedShown, MakeAttribute(kYellow, kBlue));
  EXPECT_EQ(kPlainGrey, MakeAttribute(kLightGrey, kBlack));
}

}  // namespace
}  // namespace baudstat::testing
