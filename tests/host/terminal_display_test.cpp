// The display and the speaker on a terminal, with a pipe for the terminal:
// renders held to a bounded rate, sent at once before a wait, the terminal
// given back once, a closed output survived, and tones one after another.
#include "host/terminal_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/terminal_signals.h"
#include "host/terminal_speaker.h"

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
