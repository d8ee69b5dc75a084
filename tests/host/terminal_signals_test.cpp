// A signal that ends the program gives the terminal back first: the restore
// bytes written, the mode put back, and the program ended by that signal.
#include "host/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <cstring>
#include <string>
#include <vector>

#include "host/terminal_display.h"
#include "host/terminal_keyboard.h"
#include "support/pseudo_terminal.h"

namespace baudstat {
namespace {

// Each test forks a child that draws into the pipe and raises a signal, while the parent waits and
// then inspects the exit status, the pipe and the pseudo terminal. The TEST_F cases use this
// fixture without a parameter, so they must not call GetParam().
class SignalEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(output_), 0); }
  void TearDown() override {
    close(output_[0]);
    if (output_[1] >= 0) close(output_[1]);
  }
  // Call it once, after waitpid. read reports the end only when every write end is closed, so the
  // parent's own copy goes first; left open, the loop would block for ever. As the child has ended
  // before anything is read, its output has to fit in the pipe's buffer.
  std::string Output() {
    close(output_[1]);
    // Tells TearDown that this end is already closed, since a second close could hit a descriptor
    // reused in the meantime.
    output_[1] = -1;
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(output_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
  }
  testing::PseudoTerminal pty_;
  // Members are initialised in the order of declaration, so pty_ has to stay above the two
  // descriptors copied from it.
  const int master_ = pty_.master;
  const int slave_ = pty_.slave;
  int output_[2] = {-1, -1};
};

TEST_P(SignalEnd, RestoresTheTerminalAndEndsByThatSignal) {
  const int signalNumber = GetParam();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Some of the signals, such as SIGQUIT, dump core by default; the limit keeps the test from
    // leaving core files behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Declared first because the keyboard and the display both take its address, and so destroyed
    // last.
    TerminalSignals signals;
    TerminalKeyboard keyboard(slave_, &signals);
    TextScreen screen(25);
    TerminalDisplay display(screen, output_[1], {25, 80}, true, &signals);
    screen.Write("frame");
    display.Update();
    raise(signalNumber);
    // Reached only if the signal failed to end the child, which the parent then sees as a normal
    // exit. _exit skips the destructors, so they can't do the restoring in the handler's place.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), signalNumber);
  const std::string sent = Output();
  const std::string restore = TerminalRenderer::EmergencyRestore({25, 80});
  ASSERT_GE(sent.size(), restore.size());
  EXPECT_NE(sent.find("frame"), std::string::npos);
  // The restore must be the very last thing sent: anything drawn after it would spoil the terminal
  // again.
  EXPECT_EQ(sent.substr(sent.size() - restore.size()), restore);
  // The mode belongs to the terminal and not to a process, so the parent can read through its own
  // descriptor what the child left behind.
  termios mode{};
  tcgetattr(slave_, &mode);
  EXPECT_NE(mode.c_lflag & ICANON, 0u) << "canonical mode is back";
  EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalEnd, ::testing::ValuesIn(EndingSignals()),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           // The number keeps the names unique, and googletest accepts only
                           // letters, digits and underscores in them.
                           return "Signal" + std::to_string(signal.param);
                         });

// Every signal that ends a process by default, by name: each must be
// caught, or be ignored for a reason (SIGPIPE and SIGXFSZ make writes fail).
TEST(TerminalSignals, EverySignalThatEndsTheProcessIsCaughtOrIgnored) {
  std::vector<int> ending = {SIGHUP,  SIGINT,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2, SIGALRM,
                             SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPIPE};
  // The real-time range is known only at run time with glibc, so it can't stand in the list above.
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) ending.push_back(signalNumber);
  const TerminalSignals signals;
  for (const int signalNumber : ending) {
    // With a null new action, sigaction only reports the present one and changes nothing.
    struct sigaction now {};
    sigaction(signalNumber, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL) << strsignal(signalNumber) << " would end the program unrestored";
  }
}

// Ignoring SIGXFSZ turns a write beyond the limit into an ordinary error the program can handle.
// The inner block ends the object's life, so the last check sees what its destructor put back.
TEST(TerminalSignals, AFileSizeLimitMakesTheWriteFailInsteadOfEndingTheProgram) {
  struct sigaction before {};
  sigaction(SIGXFSZ, nullptr, &before);
  {
    const TerminalSignals signals;
    struct sigaction during {};
    sigaction(SIGXFSZ, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  sigaction(SIGXFSZ, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The display is registered but Update is never called. The signal must still end the child, only
// without the restore bytes.
TEST_F(SignalEnd, NothingIsWrittenBeforeTheFirstDraw) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TerminalSignals signals;
    TextScreen screen(25);
    TerminalDisplay display(screen, output_[1], {25, 80}, true, &signals);
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(Output(), "") << "the user's screen is left alone until we draw on it";
}

TEST_F(SignalEnd, SignalIgnoredAtTheStartStaysIgnored) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Has to precede TerminalSignals, which looks at the disposition it finds. This is how a
    // program started under nohup keeps running after a hangup.
    signal(SIGHUP, SIG_IGN);
    TerminalSignals signals;
    raise(SIGHUP);
    // A status that no other path here produces, proving that the child ran on past raise.
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(TerminalSignals, HandlersAreRemovedWithTheObject) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  {
    const TerminalSignals signals;
    struct sigaction during {};
    sigaction(SIGINT, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// Signal dispositions belong to the whole process, so a second object is refused while the first
// is alive.
TEST(TerminalSignals, OnlyOneAtATime) {
  const TerminalSignals first;
  EXPECT_THROW(TerminalSignals{}, std::logic_error);
}

}  // namespace
}  // namespace baudstat
