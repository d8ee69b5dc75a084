// The failure handler: what each group of failures shows in rows 20 to 23,
// the tones, the wait, the files it closes, and failures inside it.
#include <cerrno>
#include <string>
#include <vector>

#include "console_rig.h"
#include "core/runtime_failure.h"

namespace baudstat::console_test {
namespace {

using console_test::PrintTo;

// Drives the failure handler through its three entries and reads back what it leaves behind: four
// screen rows, tones, elapsed clock time, open files and the failure record. The fixture prepares
// the screen, and Fail opens a report and enters the handler inside RunTrapped, which gives the
// exit status. Rows are read after the run, when the screen has already scrolled by one. The
// tables cover the groups of failure numbers, and the single tests at the end make closing a file
// fail while the handler is at work.
const char* const kTraceback53 = " ++ TRACEBACK: 53";
const char* const kWriteItDown = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
const char* const kFiveSeconds = " Program will terminate in 5 seconds - or strike any key ";
const char* const kFifteenSeconds = "Program will terminate in 15 seconds - or strike any key";
// Written to rows 20 to 23 before each run, so that a row the handler blanked can be told from one
// it never touched. Only the file service entry expects to find it again, on row 20.
const char* const kOldLine = "OLD LINE";
constexpr int kOldLineColumn = 5;

// The ways into the handler: an exception caught by RunTrapped, a call of FatalError, and a call
// of FileServiceFailure.
enum class Entry { kTrap, kDirect, kFileService };

// A default BandLine, written {} in the tables, expects a blanked row, not an untouched one.
struct BandLine {
  std::string text;  // empty: the row is blank inside the frame
  int column = 2;
};

class FatalErrorTest : public ConsoleTest {
 protected:
  // The current directory has to be /bbs because Fail creates its report by bare name and the
  // checks look for it under /bbs.
  FatalErrorTest() {
    rig.files.SetCurrentDirectory("/bbs");
    console.DrawFrame({"BAUDSTAT", "Download auditor", ""});
    for (int row = 20; row <= 23; ++row) {
      screen.Locate(row, kOldLineColumn);
      screen.Write(kOldLine);
    }
  }

  // Runs a body under the trap that opens a report (one is there from an
  // earlier run), writes a line and then enters the handler the given way,
  // with the failure's message and ECode.
  int Fail(Entry entry, int failureNumber, const std::string& errorText = {}, int eCode = 0) {
    rig.files.AddFile("/bbs/REPORT.TXT", "an earlier report");
    return console.RunTrapped([&] {
      const int report = rig.platform.textFiles.CreateOutput("REPORT.TXT");
      rig.platform.textFiles.Write(report, "kept\r\n");
      switch (entry) {
        case Entry::kTrap:
          throw RuntimeFailure(Failure{failureNumber, eCode, errorText});
        case Entry::kDirect:
          console.FatalError(Failure{0, eCode, errorText});
        case Entry::kFileService:
          console.FileServiceFailure(eCode);
      }
    });
  }

  // ProgramExit scrolls the screen up by one row, so a row drawn as R
  // during the run is shown on row R - 1 at its end.
  std::string Shown(int row) const { return rig.Inside(row - 1); }
  // Takes the row as drawn during the run, like Shown: row 23 is read from screen row 22.
  uint8_t ShownAttribute(int row, int column) const { return screen.At(row - 1, column).attribute; }

  // Zero seconds means that the clock was not even read. Otherwise the wait may fall short by up
  // to one tenth but may not run over: 5 seconds allows 490 to 500 hundredths.
  void ExpectWait(int seconds) const {
    if (seconds == 0) {
      EXPECT_EQ(rig.clock.reads, 0) << "waited without cause";
      return;
    }
    EXPECT_GE(rig.clock.Elapsed(), seconds * 100 - 10);
    EXPECT_LE(rig.clock.Elapsed(), seconds * 100);
  }
};

// One way into the handler with the state it finds and the results expected. errorText and eCode
// are put into the failure record before the run, while errorNumber is what the record must hold
// afterwards.
struct FatalCase {
  std::string name;
  Entry entry;
  // Has an effect for Entry::kTrap only; the other entries carry 0 here.
  int failureNumber;
  std::string errorText;
  int16_t eCode;
  // Frequencies in the order sounded; an empty list means that the handler must stay silent.
  std::vector<int> tones;
  BandLine rows[4];  // rows 20 to 23
  int16_t errorNumber;
  int waitSeconds;
};

const std::vector<int> kFallingPair{660, 550};
// 97 characters long, so it has to be cut to 76, which then start at column 2 and end at column
// 77.
const std::string kLongText =
    "THE CONFIGURATION FILE MAKEWILD.DAT COULD NOT BE READ BECAUSE ITS LENGTH IS WRONG FOR ANY VERSION";

class FatalErrorGroups : public FatalErrorTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalErrorGroups, ShowsBandTonesAndWaitThenEndsWithStatus3) {
  const FatalCase& c = GetParam();
  const int status = Fail(c.entry, c.failureNumber, c.errorText, c.eCode);

  EXPECT_EQ(status, exit_status::kFatalFailure);
  EXPECT_EQ(rig.Frequencies(), c.tones);
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(Shown(20 + index), InsideRow(c.rows[index].text, c.rows[index].column)) << "row " << 20 + index;
  }
  EXPECT_EQ(console.failure.handled.number, c.errorNumber);
  ExpectWait(c.waitSeconds);
  EXPECT_FALSE(console.failure.diagnostic.empty());
  EXPECT_FALSE(console.failure.trapOn);
  EXPECT_EQ(rig.platform.textFiles.OpenCount(), 0);
  // The report begun before the failure never takes the name of the old one.
  EXPECT_EQ(rig.files.Contents("/bbs/REPORT.TXT"), "an earlier report");
}

// Numbers 6, 53 and 69 give a traceback and 5 seconds, 70 to 72 a device message and 15 seconds,
// and 73, 75 and 76 no message or wait. With a traceback number or a direct entry, an ECode other
// than 0 puts the ECode line on row 22 and drops the traceback and the wait. Expected columns
// centre the text on 80, rounded up: 22 characters give (80 - 22) / 2 = 29, and 51 give 14.5, so
// 15.
INSTANTIATE_TEST_SUITE_P(
    Groups, FatalErrorGroups,
    ::testing::Values(
        FatalCase{"Trap53Traceback", Entry::kTrap, 53, "", 0, kFallingPair,
                  {{}, {kTraceback53, 32}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 53, 5},
        FatalCase{"Trap53WithErrorTextOnRow20", Entry::kTrap, 53, "Reading ACTIVITY.7", 0, kFallingPair,
                  {{"Reading ACTIVITY.7", 31}, {kTraceback53, 32}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 53, 5},
        FatalCase{"Trap6OverflowTraceback", Entry::kTrap, 6, "", 0, kFallingPair,
                  {{}, {" ++ TRACEBACK: 6", 32}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 6, 5},
        FatalCase{"Trap69IsLastTraceback", Entry::kTrap, 69, "", 0, kFallingPair,
                  {{}, {" ++ TRACEBACK: 69", 32}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 69, 5},
        FatalCase{"Trap53WithECodeLeftEndsOnECodeLine", Entry::kTrap, 53, "", 2, kFallingPair,
                  {{}, {}, {"ECode error: 2, Element: 0", 27}, {}}, 53, 0},
        FatalCase{"Trap70AccessRefused", Entry::kTrap, 70, "", 0, kFallingPair,
                  {{}, {}, {"DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY", 15}, {kFifteenSeconds, 12}}, 70,
                  15},
        FatalCase{"Trap71DoorOpen", Entry::kTrap, 71, "", 0, kFallingPair,
                  {{}, {}, {"FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER", 14}, {kFifteenSeconds, 12}}, 71,
                  15},
        FatalCase{"Trap72FaultyDisk", Entry::kTrap, 72, "", 0, kFallingPair,
                  {{}, {}, {"FAULTY FLOPPY DISK - PLEASE USE ANOTHER", 21}, {kFifteenSeconds, 12}}, 72, 15},
        FatalCase{"Trap71WithErrorTextOnRow20", Entry::kTrap, 71, "Writing BAUDSTAT.7", 0, kFallingPair,
                  {{"Writing BAUDSTAT.7", 31},
                   {},
                   {"FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER", 14},
                   {kFifteenSeconds, 12}},
                  71, 15},
        FatalCase{"Trap73IsSilent", Entry::kTrap, 73, "", 0, kFallingPair, {{}, {}, {}, {}}, 73, 0},
        FatalCase{"Trap75IsSilent", Entry::kTrap, 75, "", 0, kFallingPair, {{}, {}, {}, {}}, 75, 0},
        FatalCase{"Trap76IsSilent", Entry::kTrap, 76, "", 0, kFallingPair, {{}, {}, {}, {}}, 76, 0},
        FatalCase{"Trap76ShowsOnlyErrorText", Entry::kTrap, 76, "No such path", 0, kFallingPair,
                  {{"No such path", 34}, {}, {}, {}}, 76, 0},
        FatalCase{"DirectWithECode0WaitsFiveSeconds", Entry::kDirect, 0, "MAKEWILD.DAT NOT FOUND", 0, kFallingPair,
                  {{"MAKEWILD.DAT NOT FOUND", 29}, {}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 0, 5},
        FatalCase{"DirectWithECode258EndsAtOnce", Entry::kDirect, 0, "MAKEWILD.DAT NOT FOUND", 258, kFallingPair,
                  {{"MAKEWILD.DAT NOT FOUND", 29}, {}, {"ECode error: 258, Element: 0", 26}, {}}, 0, 0},
        FatalCase{"DirectLongErrorTextCutTo76", Entry::kDirect, 0, kLongText, 0, kFallingPair,
                  {{kLongText.substr(0, 76), 2}, {}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 0, 5},
        FatalCase{"DirectWithoutErrorText", Entry::kDirect, 0, "", 0, kFallingPair,
                  {{}, {}, {kWriteItDown, 19}, {kFiveSeconds, 12}}, 0, 5},
        FatalCase{"FileServiceFailureKeepsRow20AndSoundsNothing", Entry::kFileService, 0, "not shown", 261, {},
                  {{kOldLine, kOldLineColumn}, {}, {"ECode error: 261, Element: 0", 26}, {}}, 0, 0}),
    CaseName());

// row22 and row23 are the attributes expected on the rows drawn under those numbers, before the
// final scroll.
struct ColourCase {
  const char* name;
  int failureNumber;
  uint8_t row22;
  uint8_t row23;
};

class FatalErrorColours : public FatalErrorTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(FatalErrorColours, DeviceWaitLineIsPlainGreyTheRestInColoursInForce) {
  const ColourCase& c = GetParam();
  // Selected before the failure, so that the handler's rows show whether it kept these colours or
  // changed them.
  console.Colours(15, 0);
  Fail(Entry::kTrap, c.failureNumber);
  // Column 20 need not hold text: the message for 72 starts at column 21, so there the check meets
  // a blanked cell. On row 23 the wait line starts at column 12 and covers it.
  EXPECT_EQ(ShownAttribute(22, 20), c.row22);
  EXPECT_EQ(ShownAttribute(23, 20), c.row23);
  // The blanked band is in the colours in force when it was cleared.
  EXPECT_EQ(ShownAttribute(20, 2), kHighlightOnColour);
}

INSTANTIATE_TEST_SUITE_P(Colours, FatalErrorColours,
                         ::testing::Values(ColourCase{"Traceback53", 53, kHighlightOnColour, kHighlightOnColour},
                                           ColourCase{"Device70", 70, kHighlightOnColour, kPlainGrey},
                                           ColourCase{"Device71", 71, kHighlightOnColour, kPlainGrey},
                                           ColourCase{"Device72", 72, kHighlightOnColour, kPlainGrey}),
                         CaseName());

TEST_F(FatalErrorTest, KeyWaitingCutsTheWaitShort) {
  // The key is queued before the failure, so the first look at the keyboard finds it. The 5 second
  // wait then ends within 10 hundredths, and the key is used up.
  rig.keyboard.Type(Key{' ', 57});
  EXPECT_EQ(Fail(Entry::kTrap, 53), exit_status::kFatalFailure);
  EXPECT_LE(rig.clock.Elapsed(), 10);
  EXPECT_EQ(rig.keyboard.KeysLeft(), 0u);
}

struct ClosedCase {
  const char* name;
  int failureNumber;
};

class FatalErrorClosesReport : public FatalErrorTest, public ::testing::WithParamInterface<ClosedCase> {};

// Looks at the files while the handler is still waiting, since a check after the run could not
// tell whether they were closed before or after the wait.
TEST_P(FatalErrorClosesReport, BeforeTheWaitKeepingTheEarlierReport) {
  rig.files.AddFile("/bbs/BAUDSTAT.7", "an earlier report");
  // -1 means that no sample was taken yet. If the keyboard is never looked at, it stays -1 and the
  // check for 0 fails.
  int openDuringWait = -1;
  std::string contentsDuringWait;
  rig.keyboard.probe = [&] {
    // Keeps the first sample; a later look at the keyboard must not overwrite it.
    if (openDuringWait >= 0) return;
    openDuringWait = rig.platform.textFiles.OpenCount();
    contentsDuringWait = rig.files.Contents("/bbs/BAUDSTAT.7");
  };
  const int status = console.RunTrapped([&] {
    const int report = rig.platform.textFiles.CreateOutput("BAUDSTAT.7");
    rig.platform.textFiles.Write(report, "line 1\r\nline 2\r\n");
    throw RuntimeFailure(GetParam().failureNumber);
  });
  EXPECT_EQ(status, exit_status::kFatalFailure);
  EXPECT_EQ(openDuringWait, 0);
  EXPECT_EQ(contentsDuringWait, "an earlier report");
  // Counts open files in the file system beneath, where the check inside the probe counts those of
  // the text file layer.
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

// One failure with a traceback and one with a device message, as the two groups wait in different
// places of the band.
INSTANTIATE_TEST_SUITE_P(Files, FatalErrorClosesReport,
                         ::testing::Values(ClosedCase{"DiskFullTraceback", failure::kDiskFull},
                                           ClosedCase{"DoorOpenDevice", failure::kDiskNotReady}),
                         CaseName());

TEST_F(FatalErrorTest, FailureAfterReleaseEntersAgainWithItsOwnNumber) {
  // Failure 71 is released before its files are closed; the close fails.
  rig.faults.FailClose("*", EIO);
  EXPECT_EQ(Fail(Entry::kTrap, 71), exit_status::kFatalFailure);
  EXPECT_EQ(console.failure.handled.number, failure::kDeviceIo);
  EXPECT_EQ(rig.Frequencies(), (std::vector<int>{660, 550, 660, 550}));
  EXPECT_EQ(Shown(21), InsideRow(" ++ TRACEBACK: 57", 32));
  EXPECT_EQ(Shown(22), InsideRow(kWriteItDown, 19));
  EXPECT_EQ(Shown(23), InsideRow(kFiveSeconds, 12));
  ExpectWait(5);
  EXPECT_NE(console.failure.diagnostic.find("57"), std::string::npos) << console.failure.diagnostic;
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

TEST_F(FatalErrorTest, FailureInDirectEntryEntersAgainWithItsOwnNumber) {
  rig.faults.FailClose("*", EIO);
  EXPECT_EQ(Fail(Entry::kDirect, 0, "MAKEWILD.DAT NOT FOUND"), exit_status::kFatalFailure);
  EXPECT_EQ(console.failure.handled.number, failure::kDeviceIo);
  EXPECT_EQ(rig.Frequencies(), (std::vector<int>{660, 550, 660, 550}));
  EXPECT_EQ(Shown(20), InsideRow("MAKEWILD.DAT NOT FOUND", 29));
  EXPECT_EQ(Shown(21), InsideRow(" ++ TRACEBACK: 57", 32));
  ExpectWait(5);
}

TEST_F(FatalErrorTest, FailureWhilePendingStillEndsWithStatus3AndScreenGivenBack) {
  // Failure 53 is still pending when its files are closed; the close fails.
  rig.faults.FailClose("*", EIO);
  EXPECT_EQ(Fail(Entry::kTrap, 53), exit_status::kFatalFailure);
  // A single pair of tones: unlike 71, failure 53 has not been released when the close fails, so
  // the second failure ends the run and does not enter the handler again.
  EXPECT_EQ(rig.Frequencies(), kFallingPair) << "the handler ran again";
  EXPECT_EQ(Shown(21), InsideRow()) << "the pending failure went on to its traceback";
  ExpectWait(0);
  EXPECT_FALSE(console.failure.trapOn);
  EXPECT_EQ(rig.files.OpenCount(), 0);
  // The screen has to be given back even on this cut-off path: full scroll area, plain grey, and
  // the cursor at the start of row 25.
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 25);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CurrentAttribute(), kPlainGrey);
  EXPECT_EQ(rig.display.restores, 1);
  // The diagnostic must still name 53, the failure that started it all, and not just the later
  // close.
  EXPECT_NE(console.failure.diagnostic.find("53"), std::string::npos) << console.failure.diagnostic;
}

TEST_F(FatalErrorTest, EveryEndRestoresTheDisplayOnce) {
  // Failure 75 ends without message or wait, and the display must be restored on that short path
  // as well, and not twice.
  EXPECT_EQ(Fail(Entry::kTrap, 75), exit_status::kFatalFailure);
  EXPECT_EQ(rig.display.restores, 1);
}

}  // namespace
}  // namespace baudstat::console_test
