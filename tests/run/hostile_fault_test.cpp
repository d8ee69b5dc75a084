// Faults of the disk and of the failure handler itself, reached through the
// file layer's fault seam: each run ends with status 3, says why, shows its
// failure where it is shown at all, leaves no file open and gives the screen
// back, also when a second failure strikes while the first is handled.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "run/run_fixture.h"

namespace baudstat::testing {
namespace {

constexpr const char* kOldReport = "the report of an earlier run\r\n";

constexpr const char* kRefused = "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";

// The size of the report a good run of the standard board writes.
uint64_t GoodReportSize() {
  RunFixture f;
  f.Config({});
  f.SimpleLog("ACTIVITY.7", 3);
  f.RunWith("7");
  return f.mp.files.Contents("/bbs/BAUDSTAT.7").size();
}

struct FaultCase {
  const char* name = "";
  std::function<void(RunFixture&)> arrange = {};
  int status = 3;
  int errorNumber = 0;                 // ErrorNumber the handler was entered with
  std::string shown = {};              // a text of the band (rows 20 to 23), "" for none
  std::string diagnostic = {};         // in the line for standard error
  bool oldReportKept = false;          // a report there before the run is left as it was
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class Fault : public ::testing::TestWithParam<FaultCase>, public RunFixture {
 protected:
  // The names starting with '.' in the board: an unfinished report's.
  std::vector<std::string> HiddenEntries() {
    const std::vector<DirEntry> entries = mp.files.ListDirectory("/bbs").entries;
    std::vector<std::string> hidden;
    for (const DirEntry& entry : entries) {
      if (entry.hidden) hidden.push_back(entry.name);
    }
    return hidden;
  }
};

TEST_P(Fault, EndsSayingWhyWithTheScreenGivenBack) {
  const FaultCase& c = GetParam();
  Config({});
  SimpleLog("ACTIVITY.7", 3);
  if (c.oldReportKept) mp.files.AddFile("/bbs/BAUDSTAT.7", kOldReport);
  c.arrange(*this);
  EXPECT_EQ(RunWith("7"), c.status);
  EXPECT_EQ(program->console.failure.handled.number, c.errorNumber);
  if (c.status != 0) {
    EXPECT_NE(program->console.failure.diagnostic.find(c.diagnostic), std::string::npos)
        << program->console.failure.diagnostic << " / row 22: " << ShownRowText(22);
  }
  if (!c.shown.empty()) {
    bool found = false;
    for (int row = 20; row <= 23; ++row) found = found || ShownRowText(row) == c.shown;
    EXPECT_TRUE(found) << c.shown;
  }
  if (c.oldReportKept) {
    EXPECT_EQ(mp.files.Contents("/bbs/BAUDSTAT.7"), kOldReport);
    EXPECT_EQ(HiddenEntries(), std::vector<std::string>{}) << "the unfinished report was not removed";
  }
  // Every text file closed, the handler's own trap off.
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 0);
  EXPECT_FALSE(program->console.failure.trapOn);
  // The screen given back: whole-screen scrolling, grey on black, the
  // cursor at the start of the last row, the frame's bottom in view above.
  EXPECT_EQ(mp.screen.ScrollTop(), 1);
  EXPECT_EQ(mp.screen.ScrollBottom(), mp.screen.Rows());
  EXPECT_EQ(mp.screen.CursorRow(), mp.screen.Rows());
  EXPECT_EQ(mp.screen.CursorColumn(), 1);
  EXPECT_EQ(mp.screen.CurrentAttribute(), kPlainGrey);
  EXPECT_EQ(mp.screen.TextAt(24, 1, 1), "\xC8");
}

INSTANTIATE_TEST_SUITE_P(
    Disk, Fault,
    ::testing::Values(
        FaultCase{.name = "DiskFullAtTheFirstByte",
                  .arrange = [](RunFixture& f) { f.mp.faults.DiskFullAfter(0); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true},
        FaultCase{.name = "DiskFullAfterOneByte",
                  .arrange = [](RunFixture& f) { f.mp.faults.DiskFullAfter(1); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true},
        FaultCase{.name = "DiskFullAtTheLastByte",
                  .arrange = [](RunFixture& f) { f.mp.faults.DiskFullAfter(GoodReportSize() - 1); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true},
        FaultCase{.name = "QuotaExceeded",
                  .arrange = [](RunFixture& f) { f.mp.faults.DiskFullAfter(50, EDQUOT); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true},
        FaultCase{.name = "FileTooLarge",
                  .arrange = [](RunFixture& f) { f.mp.faults.DiskFullAfter(50, EFBIG); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true},
        FaultCase{.name = "NoRoomForTheReportsEntry",
                  .arrange = [](RunFixture& f) { f.mp.faults.RefuseCreate("BAUDSTAT.7", ENOSPC); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)"},
        FaultCase{.name = "ReadOnlyFileSystem",
                  .arrange = [](RunFixture& f) { f.mp.faults.RefuseCreate("BAUDSTAT.7", EROFS); },
                  .errorNumber = 70,
                  .shown = kRefused,
                  .diagnostic = "failure 70 (permission denied)"},
        FaultCase{.name = "DiskFullFoundOnlyWhenTheReportCloses",
                  .arrange = [](RunFixture& f) { f.mp.faults.FailClose("BAUDSTAT.7", ENOSPC); },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)"},
        FaultCase{.name = "ListingTheBoardFails",
                  .arrange = [](RunFixture& f) { f.mp.faults.FailDrive(EIO); },
                  .errorNumber = 57,
                  .shown = "++ TRACEBACK: 57",
                  .diagnostic = "failure 57 (device I/O error)"},
        FaultCase{.name = "LogReadFailsPartWay",
                  .arrange = [](RunFixture& f) { f.mp.faults.ReadErrorAfter("ACTIVITY.7", 70); },
                  .errorNumber = 57,
                  .shown = "++ TRACEBACK: 57",
                  .diagnostic = "failure 57 (device I/O error)"},
        FaultCase{.name = "ConfigReadFails",
                  .arrange = [](RunFixture& f) { f.mp.faults.ReadErrorAfter("MAKEWILD.DAT", 0); },
                  .shown = "ECode error: 287, Element: 0",
                  .diagnostic = "ECode error: 287, Element: 0"},
        // The report is closed once, whatever fails: the failed close is
        // folded into the disk-full failure rather than met again later.
        FaultCase{.name = "DiskFullAndTheReportWillNotClose",
                  .arrange =
                      [](RunFixture& f) {
                        f.mp.faults.DiskFullAfter(100);
                        f.mp.faults.FailClose("BAUDSTAT.7", EIO);
                      },
                  .errorNumber = 61,
                  .shown = "++ TRACEBACK: 61",
                  .diagnostic = "failure 61 (disk full)",
                  .oldReportKept = true}),
    CaseName{});

// A second failure while the first is handled: the run still ends, with
// both named and the screen given back.
INSTANTIATE_TEST_SUITE_P(
    InsideTheHandler, Fault,
    ::testing::Values(
        FaultCase{.name = "LogReadFailsThenTheLogWillNotClose",
                  .arrange =
                      [](RunFixture& f) {
                        f.mp.faults.ReadErrorAfter("ACTIVITY.7", 10);
                        f.mp.faults.FailClose("ACTIVITY.7", EIO);
                      },
                  .errorNumber = 57,
                  .diagnostic = "failure 57 (device I/O error) (then failure 57 in the failure handler)"},
        // 71 is released before its files are closed, so the close failure
        // enters the handler anew and is shown as a traceback.
        FaultCase{.name = "DriveNotReadyThenTheLogWillNotClose",
                  .arrange =
                      [](RunFixture& f) {
                        f.mp.faults.ReadErrorAfter("ACTIVITY.7", 0, ENOMEDIUM);
                        f.mp.faults.FailClose("ACTIVITY.7", EIO);
                      },
                  .errorNumber = 57,
                  .shown = "++ TRACEBACK: 57",
                  .diagnostic = "failure 57 (device I/O error)"},
        // 75 ends at once: its files are closed by the exit, after the trap
        // is off, and that failure must still mark the run as failed.
        FaultCase{.name = "AccessErrorThenTheLogWillNotClose",
                  .arrange =
                      [](RunFixture& f) {
                        f.mp.faults.ReadErrorAfter("ACTIVITY.7", 10, EINVAL);
                        f.mp.faults.FailClose("ACTIVITY.7", EIO);
                      },
                  .errorNumber = 75,
                  .diagnostic = "failure 57 (device I/O error) while closing files"}),
    CaseName{});

// The boundary of the disk-full fault: a report that exactly fits is written.
TEST(HostileDisk, ReportThatExactlyFitsIsWritten) {
  const uint64_t size = GoodReportSize();
  RunFixture f;
  f.Config({});
  f.SimpleLog("ACTIVITY.7", 3);
  f.mp.faults.DiskFullAfter(size);
  EXPECT_EQ(f.RunWith("7"), 0);
  EXPECT_EQ(f.mp.files.Contents("/bbs/BAUDSTAT.7").size(), size);
  EXPECT_EQ(f.mp.faults.FaultsGiven(), 0);
}

}  // namespace
}  // namespace baudstat::testing
