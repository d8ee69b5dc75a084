// Runs that fail: an unusable configuration, and run-time failures reached
// through the file layer's fault seam. Each is shown in rows 20 to 23 of the
// frame by its group and ends with status 3.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "run/run_fixture.h"

namespace baudstat::testing {
namespace {

// Puts a scripted fault or a bad configuration into an in-memory board, runs the program for node
// 7, and checks what the user and the record are left with. Two tables drive most of it: one for
// failures met while the configuration is read, before a log is counted, the other for failures
// met while logs are read or the report is written. In both, the case's arrange function runs
// after the board is laid out and before RunWith, since a fault must be in place when the run
// starts. Single tests after each table cover tones, search order, an earlier report and colours.
constexpr const char* kPleaseWrite = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
constexpr const char* kFiveSeconds = "Program will terminate in 5 seconds - or strike any key";
constexpr const char* kFifteenSeconds = "Program will terminate in 15 seconds - or strike any key";

// One row of the table. The four texts are compared whole, so an empty one demands a blank row
// rather than skipping the check.
struct ConfigFailureCase {
  const char* name;
  std::function<void(RunFixture&)> arrange;
  std::string row20;
  std::string row21;
  std::string row22;
  std::string row23;
  int pauseHundredths;  // 0: the run ends at once
};

// Deriving from RunFixture as well gives each case its own board and lets the test pass itself to
// arrange.
class ConfigFailure : public ::testing::TestWithParam<ConfigFailureCase>, public RunFixture {};

TEST_P(ConfigFailure, EndsTheRunWithItsMessage) {
  const ConfigFailureCase& c = GetParam();
  SimpleLog("ACTIVITY.7", 1);
  c.arrange(*this);
  EXPECT_EQ(RunWith("7"), 3);
  EXPECT_EQ(ShownRowText(20), c.row20);
  EXPECT_EQ(ShownRowText(21), c.row21);
  EXPECT_EQ(ShownRowText(22), c.row22);
  EXPECT_EQ(ShownRowText(23), c.row23);
  // The clock counts hundredths of a second. A pause of 500 accepts 490 to 505; a pause of 0
  // accepts at most 5, which shows that the run did not wait.
  EXPECT_GE(mp.clock.Elapsed(), c.pauseHundredths - 10);
  EXPECT_LE(mp.clock.Elapsed(), c.pauseHundredths + 5);
  // No log counted and no report made: the configuration is settled before either is touched,
  // although a readable log is there.
  EXPECT_EQ(program->record.tallies.LogsRead, 0);
  EXPECT_FALSE(mp.files.Exists("/bbs/BAUDSTAT.7"));
  // Standard error gets a reason even where the screen shows no more than a code.
  EXPECT_FALSE(program->console.failure.diagnostic.empty());
}

// Builds a case for a configuration that is found and read but has unusable contents; such cases
// differ in the message on row 20 alone. The image is captured by value because the lambda runs
// long after this call has returned.
ConfigFailureCase Refused(const char* name, ConfigImage image, std::string message) {
  return {name, [image](RunFixture& f) { f.Config(image); }, std::move(message), "", kPleaseWrite, kFiveSeconds, 500};
}

// The first case arranges nothing, so the search itself fails with 258. BothLimitsBad pins the
// order of the checks: with both limits at 0 the conference message wins. An empty file is refused
// as an empty version is, and version 3.00 does not accept 1001 file areas.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ConfigFailure,
    ::testing::Values(
        ConfigFailureCase{"NowhereToBeFound", [](RunFixture&) {},
                          "Unable to locate MAKEWILD.DAT in the DOS path.", "", "ECode error: 258, Element: 0", "", 0},
        Refused("VersionFive", {.version = "5.0"}, "Unsupported MAKEWILD version: 5.0"),
        Refused("VersionWithoutPoint", {.version = "3"}, "Unsupported MAKEWILD version: 3"),
        Refused("EmptyVersion", {.version = ""}, "Unsupported MAKEWILD version:"),
        Refused("NoConferences", {.conferences = 0}, "Unable to determine maximum conference number."),
        Refused("TooManyConferences", {.conferences = 32761}, "Unable to determine maximum conference number."),
        Refused("NoFileAreas", {.fileAreas = 0}, "Unable to determine maximum file areas number."),
        Refused("BothLimitsBad", {.fileAreas = 0, .conferences = 0},
                "Unable to determine maximum conference number."),
        Refused("VersionThreeLimit", {.version = "3.00", .fileAreas = 1001},
                "Unable to determine maximum file areas number."),
        Refused("EmptyFile", {.size = 0}, "Unsupported MAKEWILD version:"),
        ConfigFailureCase{"OpenRefused",
                          [](RunFixture& f) {
                            // The file must exist, or the run would end with 258 for a failed
                            // search instead of 261 for a failed open.
                            f.Config({});
                            f.mp.faults.RefuseOpen("MAKEWILD.DAT", EACCES);
                          },
                          "", "", "ECode error: 261, Element: 0", "", 0}),
    CaseName{});

// Contrast with the run-time failures below, which sound 660 and then 550.
TEST(ConfigFailureTones, OpenRefusedSoundsNoTones) {
  RunFixture f;
  f.Config({});
  f.SimpleLog("ACTIVITY.7", 1);
  f.mp.faults.RefuseOpen("MAKEWILD.DAT", EACCES);
  EXPECT_EQ(f.RunWith("7"), 3);
  EXPECT_TRUE(f.mp.speaker.tones.empty());
}

TEST(ConfigRoutes, ConfigurationFoundThroughPath) {
  RunFixture f;
  f.Config({.bbsName = "PATH BOARD"}, "/opt/wildcat");
  // The first entry holds no configuration, so the search has to go on to the second one.
  f.mp.platform.environment.path = "/usr/bin:/opt/wildcat";
  f.SimpleLog("ACTIVITY.7", 1);
  EXPECT_EQ(f.RunWith("7"), 0);
  EXPECT_EQ(f.program->record.config.ConfigPath, "/opt/wildcat/MAKEWILD.DAT");
  EXPECT_EQ(f.program->record.config.BbsName, "PATH BOARD");
}

// Both places hold a configuration, with different board names, so the name shows which file was
// really read and the path which one was recorded.
TEST(ConfigRoutes, CurrentDirectoryBeforePath) {
  RunFixture f;
  f.Config({.bbsName = "HERE"});
  f.Config({.bbsName = "THERE"}, "/opt/wildcat");
  f.mp.platform.environment.path = "/opt/wildcat";
  f.SimpleLog("ACTIVITY.7", 1);
  EXPECT_EQ(f.RunWith("7"), 0);
  EXPECT_EQ(f.program->record.config.ConfigPath, "/bbs/MAKEWILD.DAT");
  EXPECT_EQ(f.program->record.config.BbsName, "HERE");
}

// Has no text for row 20, which the test expects to be blank in every case.
struct RuntimeFailureCase {
  const char* name;
  std::function<void(RunFixture&)> arrange;
  int failureNumber;
  std::string row21;
  std::string row22;
  std::string row23;
  int pauseHundredths;
};

class RunTimeFailure : public ::testing::TestWithParam<RuntimeFailureCase>, public RunFixture {};

TEST_P(RunTimeFailure, IsShownByItsGroup) {
  const RuntimeFailureCase& c = GetParam();
  Config({});
  SimpleLog("ACTIVITY.7", 3);
  c.arrange(*this);
  EXPECT_EQ(RunWith("7"), 3);
  EXPECT_EQ(program->console.failure.handled.number, c.failureNumber);
  EXPECT_EQ(ShownRowText(20), "");
  EXPECT_EQ(ShownRowText(21), c.row21);
  EXPECT_EQ(ShownRowText(22), c.row22);
  EXPECT_EQ(ShownRowText(23), c.row23);
  EXPECT_EQ(Tones(), (std::vector<int>{660, 550}));
  EXPECT_GE(mp.clock.Elapsed(), c.pauseHundredths - 10);
  EXPECT_LE(mp.clock.Elapsed(), c.pauseHundredths + 5);
  EXPECT_EQ(mp.platform.textFiles.OpenCount(), 0);
  EXPECT_NE(program->console.failure.diagnostic.find(std::to_string(c.failureNumber)), std::string::npos);
}

const std::string kFloppyDoor = "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";

// The cases fall into three groups. 53 and 61 give a traceback on row 21 and wait 5 seconds; 70,
// 71 and 72 give a device message on row 22 and wait 15; 75 shows nothing and ends at once. The
// host error picks the number: a failed read is 71 with ENOMEDIUM but 72 with EMEDIUMTYPE.
INSTANTIATE_TEST_SUITE_P(
    Faults, RunTimeFailure,
    ::testing::Values(
        RuntimeFailureCase{"LogVanishesBeforeOpen",
                           [](RunFixture& f) { f.mp.faults.RefuseOpen("ACTIVITY.7", ENOENT); }, 53,
                           "++ TRACEBACK: 53", kPleaseWrite, kFiveSeconds, 500},
        RuntimeFailureCase{"DiskFullWritingReport", [](RunFixture& f) { f.mp.faults.DiskFullAfter(100); }, 61,
                           "++ TRACEBACK: 61", kPleaseWrite, kFiveSeconds, 500},
        RuntimeFailureCase{"ReportRefused",
                           [](RunFixture& f) { f.mp.faults.RefuseCreate("BAUDSTAT.7", EACCES); }, 70, "",
                           "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY", kFifteenSeconds, 1500},
        RuntimeFailureCase{"DriveNotReadyReadingLog",
                           [](RunFixture& f) { f.mp.faults.ReadErrorAfter("ACTIVITY.7", 10, ENOMEDIUM); }, 71, "",
                           kFloppyDoor, kFifteenSeconds, 1500},
        RuntimeFailureCase{"UnknownMediumReadingLog",
                           [](RunFixture& f) { f.mp.faults.ReadErrorAfter("ACTIVITY.7", 0, EMEDIUMTYPE); }, 72, "",
                           "FAULTY FLOPPY DISK - PLEASE USE ANOTHER", kFifteenSeconds, 1500},
        RuntimeFailureCase{"LogIsADirectory",
                           [](RunFixture& f) {
                             // The plain log goes first to free its name, so the run finds a
                             // directory where it expects a log.
                             f.mp.files.Remove("/bbs/ACTIVITY.7");
                             f.mp.files.AddDirectory("/bbs/ACTIVITY.7");
                           },
                           75, "", "", "", 0},
        RuntimeFailureCase{"LogIsAFifo",
                           [](RunFixture& f) {
                             // Something neither file nor directory ends the same way as a
                             // directory.
                             f.mp.files.Remove("/bbs/ACTIVITY.7");
                             f.mp.files.AddOther("/bbs/ACTIVITY.7");
                           },
                           75, "", "", "", 0}),
    CaseName{});

// The disk fills after 100 bytes of the new report, yet the old one must survive byte for byte.
TEST(RunTimeFailureFiles, DiskFullKeepsTheEarlierReport) {
  RunFixture f;
  f.Config({});
  f.SimpleLog("ACTIVITY.7", 3);
  f.mp.files.AddFile("/bbs/BAUDSTAT.7", "an earlier report");
  f.mp.faults.DiskFullAfter(100);
  EXPECT_EQ(f.RunWith("7"), 3);
  EXPECT_EQ(f.mp.files.Contents("/bbs/BAUDSTAT.7"), "an earlier report");
}

TEST(RunTimeFailureColours, DeviceMessageWaitLineIsGreyOnBlack) {
  RunFixture f;
  f.Config({});
  f.SimpleLog("ACTIVITY.7", 1);
  f.mp.faults.RefuseCreate("BAUDSTAT.7", EACCES);
  EXPECT_EQ(f.RunWith("7"), 3);
  const std::string line = kFifteenSeconds;
  // The first column of the centred text: 56 characters give 40 - 28 = 12. The cast keeps the
  // subtraction signed.
  EXPECT_EQ(f.ShownAttribute(23, 40 - static_cast<int>(line.size()) / 2), kPlainGrey);
  EXPECT_EQ(f.ShownAttribute(22, 40), kHighlightedShown);  // the colours in force: the report's status line
}

}  // namespace
}  // namespace baudstat::testing
