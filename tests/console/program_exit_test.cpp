// The common end of every run, and the failure trap around a run's body.
#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "console_rig.h"
#include "core/runtime_failure.h"

namespace baudstat::console_test {
namespace {

using console_test::PrintTo;

// Follows a run to its end, first through ProgramExit called directly and then through RunTrapped
// around a body. ProgramExit turns the trap off, closes the files, resets the scroll area and
// colours, ends its line on the last row and restores the display; EndStatus gives the tests the
// status it ends with. Frame draws a border and a marker line beforehand, so that the tests can
// see whether the screen scrolled. The last tests throw from a body and check the number under
// which the failure handler is entered.
std::string BottomBorder() {
  return std::string(1, static_cast<char>(200)) + std::string(77, static_cast<char>(205)) +
         std::string(1, static_cast<char>(188));
}

class ProgramExitTest : public ConsoleTest {
 protected:
  ProgramExitTest() { rig.files.SetCurrentDirectory("/bbs"); }

  // Takes the rig as an argument because the 50 row test brings its own. The text on row 14 is a
  // marker: found on row 13 after the exit, it shows a scroll by one.
  void Frame(ConsoleRig& r) {
    r.console.DrawFrame({"BAUDSTAT", "", ""});
    r.screen.Locate(14, 20);
    r.screen.Write("CLOSING LINE");
  }
};

TEST_F(ProgramExitTest, GivesScreenBackWithFrameMovedUpOneRow) {
  Frame(rig);
  const int report = rig.platform.textFiles.CreateOutput("BAUDSTAT.7");
  rig.platform.textFiles.Write(report, "report\r\n");
  // Set by hand, as ProgramExit is called here without RunTrapped, which would turn the trap on.
  console.failure.trapOn = true;
  // A smaller area than the screen, left behind on purpose; the exit must widen it to rows 1 to
  // 25, or the frame could not scroll as a whole.
  screen.SetScrollArea(5, 20);
  CursorTrail trail(screen);
  // Attached after the frame is drawn, so the trail holds the moves of the exit and not those of
  // the drawing.
  screen.SetObserver(&trail);

  EXPECT_EQ(EndStatus([&] { console.ProgramExit(exit_status::kDone); }), exit_status::kDone);

  EXPECT_FALSE(console.failure.trapOn);
  EXPECT_EQ(rig.platform.textFiles.OpenCount(), 0);
  // On an orderly end the report gets its name and its contents, unlike one cut off by a fatal
  // failure.
  EXPECT_EQ(rig.files.Contents("/bbs/BAUDSTAT.7"), "report\r\n");
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 25);
  ASSERT_GE(trail.stops.size(), 2u);
  // The last two stops: the line is ended from column 79 of the last row, which scrolls the screen
  // and brings the cursor to column 1.
  EXPECT_EQ(trail.stops[trail.stops.size() - 2], (CursorStop{25, 79}));
  EXPECT_EQ(trail.stops.back(), (CursorStop{25, 1}));
  EXPECT_EQ(screen.CurrentAttribute(), kPlainGrey);
  // The frame scrolled up: the bottom border is on row 24, the closing line
  // on row 13, and the new last row is blank in plain grey.
  EXPECT_EQ(screen.TextAt(24, 1, 79), BottomBorder());
  EXPECT_EQ(screen.TextAt(13, 20, 12), "CLOSING LINE");
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
  EXPECT_EQ(screen.At(25, 1).attribute, kPlainGrey);
  EXPECT_EQ(console.state.ScreenRows, 25);
  EXPECT_EQ(rig.display.restores, 1);
}

struct ShortCountCase {
  const char* name;
  // A count of 0 or 1 is not used as it stands: ScreenRows comes out as 24.
  int reportedRows;
};

class ProgramExitShortCount : public ProgramExitTest, public ::testing::WithParamInterface<ShortCountCase> {};

TEST_P(ProgramExitShortCount, GoesToRow24Column79ThenRow25WithoutScrolling) {
  // Has to be set before the frame is drawn and the exit runs, so that both meet the same count.
  rig.video.facts.rows = GetParam().reportedRows;
  Frame(rig);
  const std::string topBorder = screen.RowText(1);
  CursorTrail trail(screen);
  screen.SetObserver(&trail);

  EXPECT_EQ(EndStatus([&] { console.ProgramExit(exit_status::kDone); }), exit_status::kDone);

  EXPECT_EQ(console.state.ScreenRows, 24);
  ASSERT_GE(trail.stops.size(), 2u);
  // Ending the line on row 24 of a 25 row screen just moves down to row 25, so nothing scrolls and
  // the marker stays on row 14.
  EXPECT_EQ(trail.stops[trail.stops.size() - 2], (CursorStop{24, 79}));
  EXPECT_EQ(trail.stops.back(), (CursorStop{25, 1}));
  EXPECT_EQ(screen.RowText(1), topBorder) << "the screen scrolled";
  EXPECT_EQ(screen.TextAt(24, 1, 79), BottomBorder());
  EXPECT_EQ(screen.TextAt(14, 20, 12), "CLOSING LINE");
  EXPECT_EQ(screen.ScrollBottom(), 25);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramExitShortCount,
                         ::testing::Values(ShortCountCase{"NoRowCount", 0}, ShortCountCase{"OneRow", 1}),
                         CaseName());

TEST_F(ProgramExitTest, IgnoresTheHerculesRuleOfTheFrame) {
  rig.video.facts.hercules = true;
  Frame(rig);  // the frame uses 24 rows on a Hercules card
  EXPECT_EQ(EndStatus([&] { console.ProgramExit(exit_status::kDone); }), exit_status::kDone);
  // The exit counts 25 rows where the frame used 24. Its line therefore ends on row 25 and
  // scrolls, which takes the bottom border from row 24 to row 23.
  EXPECT_EQ(console.state.ScreenRows, 25);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.TextAt(23, 1, 79), BottomBorder()) << "the exit did not end its line on row 25";
}

TEST_F(ProgramExitTest, OnFiftyRowsEndsBelowTheFrame) {
  // A rig of its own, since the row count is given when the rig is built.
  ConsoleRig tall(50);
  Frame(tall);
  EXPECT_EQ(EndStatus([&] { tall.console.ProgramExit(exit_status::kDone); }), exit_status::kDone);
  EXPECT_EQ(tall.screen.CursorRow(), 50);
  EXPECT_EQ(tall.screen.CursorColumn(), 1);
  EXPECT_EQ(tall.screen.TextAt(49, 1, 79), BottomBorder());
}

struct StatusCase {
  const char* name;
  int status;
};

class ProgramExitStatus : public ProgramExitTest, public ::testing::WithParamInterface<StatusCase> {};

// The status must come out as it went in, the one for a fatal failure included, as long as the
// exit itself meets no failure.
TEST_P(ProgramExitStatus, PassesStatusThroughEndOfRun) {
  const int status = GetParam().status;
  EXPECT_EQ(EndStatus([&] { console.ProgramExit(status); }), status);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ProgramExitStatus,
                         ::testing::Values(StatusCase{"Done", exit_status::kDone},
                                           StatusCase{"NoLogFound", exit_status::kNoLogFound},
                                           StatusCase{"EntryRefused", exit_status::kEntryRefused},
                                           StatusCase{"FatalFailure", exit_status::kFatalFailure}),
                         CaseName());

TEST_F(ProgramExitTest, FailureClosingFilesAfterTrapIsOffEndsWithStatus3) {
  Frame(rig);
  rig.platform.textFiles.CreateOutput("BAUDSTAT.7");
  rig.faults.FailClose("*", EIO);
  // The exit turns the trap off before it closes the files, so the failing close must not lead
  // into the handler. The requested kDone gives way to kFatalFailure, and the screen and display
  // are still put in order.
  console.failure.trapOn = true;
  EXPECT_EQ(EndStatus([&] { console.ProgramExit(exit_status::kDone); }), exit_status::kFatalFailure);
  EXPECT_TRUE(rig.speaker.tones.empty()) << "the failure handler ran with the trap off";
  EXPECT_EQ(rig.files.OpenCount(), 0);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CurrentAttribute(), kPlainGrey);
  EXPECT_EQ(rig.display.restores, 1);
  // 57 is the failure of the close; without the handler's rows on screen, the diagnostic is where
  // it is named.
  EXPECT_NE(console.failure.diagnostic.find("57"), std::string::npos) << console.failure.diagnostic;
}

// ---------------------------------------------------------------- RunTrapped

TEST_F(ProgramExitTest, RunTrappedNormalBodyEndsWithStatus0AndTrapOff) {
  // Filled in by the body, because the trap is off again by the time RunTrapped returns.
  bool trapOnInBody = false;
  const int status = console.RunTrapped([&] { trapOnInBody = console.failure.trapOn; });
  EXPECT_EQ(status, exit_status::kDone);
  EXPECT_TRUE(trapOnInBody);
  EXPECT_FALSE(console.failure.trapOn);
  EXPECT_TRUE(rig.speaker.tones.empty());
  EXPECT_EQ(rig.display.restores, 1);
}

TEST_F(ProgramExitTest, RunTrappedPassesBodysOwnExitStatus) {
  // The exit leaves the body through RunTrapped, which must pass its status on and not take it for
  // a failure; tones would show that the handler had run.
  const int status = console.RunTrapped([&] { console.ProgramExit(exit_status::kEntryRefused); });
  EXPECT_EQ(status, exit_status::kEntryRefused);
  EXPECT_TRUE(rig.speaker.tones.empty());
}

struct TrappedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*body)();
  int16_t errorNumber;
  const char* traceback;  // row 21; empty for none
};

class RunTrappedFailures : public ProgramExitTest, public ::testing::WithParamInterface<TrappedCase> {};

TEST_P(RunTrappedFailures, EntersFatalErrorWithTheFailuresNumber) {
  const TrappedCase& c = GetParam();
  Frame(rig);
  const int status = console.RunTrapped(c.body);
  EXPECT_EQ(status, exit_status::kFatalFailure);
  EXPECT_EQ(console.failure.handled.number, c.errorNumber);
  EXPECT_EQ(rig.Frequencies(), (std::vector<int>{660, 550}));
  // Row 21 of the run, scrolled up by one at its end.
  EXPECT_EQ(rig.Inside(20), InsideRow(c.traceback, 32));
  EXPECT_FALSE(console.failure.diagnostic.empty());
}

// ToInt16(40000) goes past the 16 bit limit of 32767 and raises failure 6, and std::bad_alloc
// counts as failure 7. Failure 71 has no traceback, so its row 21 is expected blank.
INSTANTIATE_TEST_SUITE_P(
    Failures, RunTrappedFailures,
    ::testing::Values(TrappedCase{"FileNotFound", [] { throw RuntimeFailure(53); }, 53, " ++ TRACEBACK: 53"},
                      TrappedCase{"Overflow", [] { ToInt16(40000); }, 6, " ++ TRACEBACK: 6"},
                      TrappedCase{"OutOfMemory", [] { throw std::bad_alloc(); }, 7, " ++ TRACEBACK: 7"},
                      TrappedCase{"DiskNotReady", [] { throw RuntimeFailure(71); }, 71, ""}),
    CaseName());

}  // namespace
}  // namespace baudstat::console_test
