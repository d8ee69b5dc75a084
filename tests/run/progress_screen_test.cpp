// The display gets its chance during a long scan even when no download
// changes the count, so a change it held back does not wait for the end.
#include <gtest/gtest.h>

#include "scan/activity_log_scan.h"
#include "run/progress_screen.h"
#include "run/baudstat.h"
#include "files/log_line_reader.h"
#include "doubles/memory_platform.h"
#include "support/board.h"

namespace baudstat {
namespace {

class CountingDisplay : public Display {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(ScanDisplay, EveryBlockOfALogWithoutDownloadsLetsTheDisplayUpdate) {
  MemoryPlatform mp;
  mp.files.SetCurrentDirectory("/bbs");
  std::string log = testing::DosText({testing::ConnectLine("14400")});
  const std::string other = "10:16 Read 12 messages in conference 1\r\n";
  while (log.size() < 4 * kLogBlockSize) log += other;
  mp.files.AddFile("/bbs/ACTIVITY.7", log);

  CountingDisplay display;
  Platform platform{mp.screen, mp.keyboard, mp.clock, mp.speaker, mp.video, mp.faults, display, Environment{}};
  Baudstat program(platform);
  ProgressScreen screen(program.console);
  const int before = display.updates;
  ScanActivityLog(LogToScan{7, "ACTIVITY.7"}, program.fileServices, platform.textFiles, ScanRules(program.record.tallies, program.record.call), screen);
  // Four blocks of lines, and the screen's own writes besides.
  EXPECT_GE(display.updates - before, 4 + 6);
  EXPECT_EQ(program.record.tallies.LogsRead, 1);
  EXPECT_EQ(program.record.tallies.DownloadsShown, 0);
}

// A reading given up and begun again shows what the new one alone would:
// the longer count of the first leaves no digits behind, and the count of
// the node before, still on the row, is there again.
TEST(ScanDisplay, AReadingBegunAgainTakesBackTheCountsItShowed) {
  const auto rowAfter = [](bool givenUp) {
    MemoryPlatform mp;
    Baudstat program(mp.platform);
    ProgressScreen screen(program.console);
    screen.Reading(3);
    screen.Counted(4096);
    screen.Read(3, 4096);
    screen.Reading(7);
    if (givenUp) {
      screen.Counted(123456789);
      screen.Reread(7);
    }
    screen.Counted(4097);
    return mp.screen.RowText(12) + " cursor " + std::to_string(mp.screen.CursorColumn()) + " colours " +
           std::to_string(mp.screen.CurrentAttribute());
  };
  const std::string want = rowAfter(false);
  EXPECT_NE(want.find("Download activity shown: 4097 "), std::string::npos) << want;
  EXPECT_EQ(rowAfter(true), want);
}

}  // namespace
}  // namespace baudstat
