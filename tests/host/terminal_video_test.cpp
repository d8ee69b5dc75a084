// The display's facts on a terminal, and the host's clock.
#include "host/terminal_video.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "host/host_clock.h"
#include "support/pseudo_terminal.h"

namespace baudstat {
namespace {

// A null pointer stands for a variable that isn't set. The renderer tests have another struct of
// this name; the unnamed namespaces keep the two apart.
struct ColourCase {
  const char* noColour;
  const char* term;
  bool colour;
};

class ColourChoice : public ::testing::TestWithParam<ColourCase> {};

// The content of the first variable doesn't matter, as "1" and "yes" both turn colour off, even on
// a terminal that has it. A TERM of "dumb" does so too, but an unset TERM leaves colour on.
TEST_P(ColourChoice, FromNoColorAndTerm) {
  EXPECT_EQ(ColourWanted(GetParam().noColour, GetParam().term), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Environments, ColourChoice,
                         ::testing::Values(ColourCase{nullptr, "xterm-256color", true}, ColourCase{nullptr, nullptr, true},
                                           ColourCase{"", "xterm", true}, ColourCase{"1", "xterm", false},
                                           ColourCase{"yes", "linux", false}, ColourCase{nullptr, "dumb", false},
                                           ColourCase{nullptr, "linux", true}));

TEST(TerminalVideo, ReadsTheRowsAtEachCallAndIsNeverAHerculesCard) {
  const testing::PseudoTerminal pty;
  // winsize takes rows before columns; the last two fields are sizes in pixels and stay zero.
  const winsize start{50, 132, 0, 0};
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &start), 0);
  // The colour choice is made by the caller and passes through to the facts unchanged, while the
  // rows are asked of the terminal.
  TerminalVideo video(pty.slave, false);
  VideoFacts facts = video.Facts();
  EXPECT_EQ(facts.rows, 50);
  EXPECT_FALSE(facts.colour);
  EXPECT_FALSE(facts.hercules);
  const winsize resized{30, 80, 0, 0};
  ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &resized), 0);
  // The same object is asked twice, so a height stored at construction would still give 50 here.
  EXPECT_EQ(video.Facts().rows, 30) << "a resize during the run is seen";
}

TEST(TerminalVideo, SizeComesFromTheTerminal) {
  // The slave can be opened only after grantpt and unlockpt. O_NOCTTY keeps either end from
  // becoming the controlling terminal of the test process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const winsize size{50, 132, 0, 0};
  ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &size), 0);
  const TerminalSize found = QueryTerminalSize(slave);
  EXPECT_EQ(found.rows, 50);
  EXPECT_EQ(found.columns, 132);
  close(slave);
  close(master);
}

// A pipe has no window size, so the query fails and the fallback of 24 rows by 80 columns is
// returned.
TEST(TerminalVideo, WithoutASizeAVt100IsAssumed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const TerminalSize found = QueryTerminalSize(fds[0]);
  EXPECT_EQ(found.rows, 24);
  EXPECT_EQ(found.columns, 80);
  close(fds[0]);
  close(fds[1]);
}

// A null TERM must be answered with false and not compared as a string.
TEST(TerminalVideo, LinuxConsoleIsKnownByItsTerm) {
  EXPECT_TRUE(IsLinuxConsole("linux"));
  EXPECT_FALSE(IsLinuxConsole("xterm"));
  EXPECT_FALSE(IsLinuxConsole(nullptr));
}

// Sleep counts in hundredths of a second, so 5 means at least 50 ms. There is no upper bound, as a
// busy machine may wake the test late, and steady_clock isn't disturbed when the system time is
// set.
TEST(HostClock, SleepsForReal) {
  HostClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Sleep(5);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

// Midnight itself is 0, and the full day's count is already out of range.
TEST(HostClock, TimeOfDayIsWithinTheDay) {
  HostClock clock;
  const int32_t now = clock.HundredthsSinceMidnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, kHundredthsPerDay);
}

}  // namespace
}  // namespace baudstat
