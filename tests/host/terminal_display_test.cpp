// The display and the speaker on a terminal, with a pipe for the terminal:
// renders held to a bounded rate, sent at once before a wait, the terminal
// given back once, a closed output survived, a stuck one waited for, a
// resized one ended on its last row, and tones one after another.
#include "host/terminal_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/terminal_signals.h"
#include "host/terminal_speaker.h"
#include "support/pseudo_terminal.h"

namespace baudstat {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class DisplayOnPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    ASSERT_EQ(fcntl(fds_[0], F_SETFL, O_NONBLOCK), 0);
    // Large enough for every byte a test makes.
    fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
  }
  void TearDown() override {
    if (fds_[0] >= 0) close(fds_[0]);
    close(fds_[1]);
  }
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
  }
  TextScreen screen{25};
  int fds_[2] = {-1, -1};
};

TEST_F(DisplayOnPipe, FirstUpdateDrawsAtOnce) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  screen.Write("hello");
  display.Update();
  const std::string sent = Sent();
  EXPECT_EQ(sent.rfind("\x1b[?7l", 0), 0u);
  EXPECT_NE(sent.find("hello"), std::string::npos);
}

TEST_F(DisplayOnPipe, UpdateSoonAfterADrawWaitsAndFlushSendsIt) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  screen.Write("first");
  display.Update();
  Sent();
  screen.Write("second");
  display.Update();
  EXPECT_EQ(Sent(), "") << "held back within the interval";
  display.Flush();
  EXPECT_NE(Sent().find("second"), std::string::npos) << "a wait is never entered with the screen behind";
}

TEST_F(DisplayOnPipe, UpdateAfterTheIntervalDraws) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  screen.Write("first");
  display.Update();
  Sent();
  std::this_thread::sleep_for(TerminalDisplay::kUpdateInterval + milliseconds(5));
  screen.Write("second");
  display.Update();
  EXPECT_NE(Sent().find("second"), std::string::npos);
}

TEST_F(DisplayOnPipe, LiveCountIsDrawnAtABoundedRate) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  const auto start = steady_clock::now();
  for (int count = 0; count < 200000; ++count) {
    screen.Locate(12, 48);
    screen.Write(std::to_string(count));
    display.Update();
  }
  const auto elapsed = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
  const size_t renders = Count(Sent(), "\x1b[?25l");
  EXPECT_LE(renders, static_cast<size_t>(elapsed / TerminalDisplay::kUpdateInterval) + 2)
      << "in " << elapsed.count() << " ms";
  EXPECT_GE(renders, 1u);
}

TEST_F(DisplayOnPipe, RestoreGivesTheTerminalBackOnceAndDrawsNoMore) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  screen.Write("frame");
  display.Update();
  screen.Locate(25, 1);
  display.Restore();
  const std::string sent = Sent();
  EXPECT_NE(sent.find("\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[25;1H"), std::string::npos);
  display.Restore();
  screen.Write("later");
  display.Update();
  display.Flush();
  EXPECT_EQ(Sent(), "");
}

TEST_F(DisplayOnPipe, RestoreWithoutAnyDrawLeavesTheTerminalAlone) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  display.Restore();
  EXPECT_EQ(Sent(), "");
}

// Surviving means the program goes on to its own end: the display draws,
// flushes and gives the terminal back into a pipe nobody reads, and the
// code after it still runs and exits normally. It runs in a child, so that
// a SIGPIPE or a hang (cut short by an alarm) ends the child, not the tests.
TEST_F(DisplayOnPipe, ClosedOutputIsSurvived) {
  constexpr unsigned kHangSeconds = 20;
  constexpr char kCarriedOn[] = "carried on";
  close(fds_[0]);
  fds_[0] = -1;
  int report[2] = {-1, -1};
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    alarm(kHangSeconds);
    {
      const TerminalSignals signals;  // ignores SIGPIPE while it lives
      TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
      screen.Write("nobody reads this");
      display.Update();
      display.Flush();
      display.Restore();
    }
    const bool reported = write(report[1], kCarriedOn, sizeof kCarriedOn - 1) == sizeof kCarriedOn - 1;
    _exit(reported ? 0 : 1);
  }
  close(report[1]);
  std::string carriedOn(64, '\0');
  const ssize_t got = read(report[0], carriedOn.data(), carriedOn.size());
  close(report[0]);
  carriedOn.resize(got > 0 ? static_cast<size_t>(got) : 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(carriedOn, kCarriedOn);
}

TEST(TerminalSignalsPipe, SigpipeIsIgnoredOnlyWhileTheHandlersAreInstalled) {
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  {
    const TerminalSignals signals;
    struct sigaction during {};
    sigaction(SIGPIPE, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

struct ToneLength {
  int ticks;
  int milliseconds;
};

class ToneMillisecondsOf : public ::testing::TestWithParam<ToneLength> {};

TEST_P(ToneMillisecondsOf, TicksOfTheEighteenPointTwoHertzTimer) {
  EXPECT_EQ(ToneMilliseconds(GetParam().ticks), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Ticks, ToneMillisecondsOf,
                         ::testing::Values(ToneLength{0, 0}, ToneLength{1, 55}, ToneLength{2, 110},
                                           ToneLength{18, 989}, ToneLength{182, 10000}));

TEST(ToneSequence, LinuxConsoleSetsPitchAndLengthThenPutsItsOwnBack) {
  EXPECT_EQ(ToneSequence(660, 2, true), "\x1b[10;660]\x1b[11;110]\a\x1b[10]\x1b[11]");
}

// An output left non-blocking by another program, and full (as a terminal
// paused with Ctrl-S is) for longer than any patience: the writer waits
// instead of giving up, and the final restore still arrives, last.
TEST(DisplayOnAStuckOutput, WaitsAsLongAsItTakesAndNeverDropsTheRestore) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETPIPE_SZ, 4096);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string filler(4096, 'f');
  while (write(fds[1], filler.data(), filler.size()) > 0) {
  }
  std::string drained;
  std::thread reader([&] {
    // Longer than the two seconds after which the writer once gave up.
    std::this_thread::sleep_for(milliseconds(2500));
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) drained.append(buffer, static_cast<size_t>(got));
  });
  TextScreen screen(25);
  {
    TerminalDisplay display(screen, fds[1], {25, 80}, true, nullptr);
    screen.Write("drawn while stuck");
    display.Update();
    screen.Locate(25, 1);
    display.Restore();
  }
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_NE(drained.find("drawn while stuck"), std::string::npos);
  const std::string tail = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[25;1H";
  ASSERT_GE(drained.size(), tail.size());
  EXPECT_EQ(drained.substr(drained.size() - tail.size()), tail) << "the restore was dropped";
}

// A terminal grown from 25 to 30 rows during the run: at the end the cursor
// stands on its last row, and a signal's restore is made for 30 rows too.
TEST(DisplayOnAResizedTerminal, EndsWithTheCursorOnTheLastRowItHasNow) {
  const testing::PseudoTerminal pty;
  const winsize start{25, 80, 0, 0};
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &start), 0);
  ASSERT_EQ(fcntl(pty.master, F_SETFL, O_NONBLOCK), 0);
  termios raw{};
  tcgetattr(pty.slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(pty.slave, TCSANOW, &raw);
  TextScreen screen(25);
  TerminalDisplay display(screen, pty.slave, {25, 80}, true, nullptr);
  screen.Write("frame");
  display.Update();
  const winsize grown{30, 80, 0, 0};
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &grown), 0);
  screen.Locate(25, 79);
  screen.NewLine();
  display.Restore();
  std::string sent;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pty.master, buffer, sizeof buffer)) > 0) sent.append(buffer, static_cast<size_t>(got));
  const std::string tail = "\x1b[?25h\x1b[30;1H";
  ASSERT_GE(sent.size(), tail.size());
  EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail);
}

TEST(ToneSequence, OtherTerminalsRingTheBellOnce) { EXPECT_EQ(ToneSequence(440, 2, false), "\a"); }

TEST(ToneSequence, NoFrequencyOrNoLengthIsSilent) {
  EXPECT_EQ(ToneSequence(0, 2, true), "");
  EXPECT_EQ(ToneSequence(440, 0, false), "");
}

TEST_F(DisplayOnPipe, SecondToneWaitsForTheFirstAndFollowsTheScreen) {
  TerminalDisplay display(screen, fds_[1], {25, 80}, true, nullptr);
  TerminalSpeaker speaker(display, false);
  screen.Write("message");
  speaker.Tone(660, 2);
  const auto start = steady_clock::now();
  speaker.Tone(440, 2);
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(ToneMilliseconds(2) - 5));
  const std::string sent = Sent();
  EXPECT_EQ(Count(sent, "\a"), 2u);
  EXPECT_LT(sent.find("message"), sent.find('\a')) << "the screen is drawn before the bell";
}

}  // namespace
}  // namespace baudstat
