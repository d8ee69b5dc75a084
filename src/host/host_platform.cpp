#include "host/host_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/cp437.h"
#include "host/host_clock.h"
#include "host/plain_display.h"
#include "host/stream_keyboard.h"
#include "host/terminal_display.h"
#include "host/terminal_keyboard.h"
#include "host/terminal_signals.h"
#include "host/terminal_speaker.h"
#include "host/terminal_video.h"
#include "host/host_file_system.h"

namespace baudstat {

namespace {
// Whether two descriptors are the same terminal device.
bool SameTerminal(int first, int second) {
  struct stat one {};
  struct stat two {};
  return isatty(first) && isatty(second) && fstat(first, &one) == 0 && fstat(second, &two) == 0 &&
         one.st_rdev == two.st_rdev;
}

// Standard error takes what it takes; there is nobody left to tell.
void WriteError(const std::string& line) {
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

Environment HostEnvironment() {
  Environment environment;
  if (const char* path = std::getenv("PATH")) environment.path = path;
  return environment;
}

struct HostPlatform::Parts {
  // Built in this order and torn down in the reverse one, so the terminal's
  // mode and screen are given back, and the files closed, before the signal
  // handlers go. The handlers are there with or without a terminal: they
  // also remove a report being written when a signal ends the run.
  TerminalSignals signals;
  HostFileSystem files{&signals};
  std::unique_ptr<TextScreen> screen;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<VideoSource> video;
  std::unique_ptr<Display> display;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<Platform> platform;
  TerminalKeyboard* terminalKeyboard = nullptr;
  PlainDisplay* plainDisplay = nullptr;

  void BuildTerminal();
  void BuildPlain(int screenOutput);
};

// Standard output a terminal: the framed display drawn on it, real pauses,
// the bell, and keys from the terminal when standard input is one too.
void HostPlatform::Parts::BuildTerminal() {
  const char* term = std::getenv("TERM");
  const bool colour = ColourWanted(std::getenv("NO_COLOR"), term);
  const TerminalSize size = QueryTerminalSize(STDOUT_FILENO);
  screen = std::make_unique<TextScreen>(size.rows);
  clock = std::make_unique<HostClock>();
  if (isatty(STDIN_FILENO)) {
    auto terminalKeys = std::make_unique<TerminalKeyboard>(STDIN_FILENO, &signals);
    terminalKeyboard = terminalKeys.get();
    keyboard = std::move(terminalKeys);
  } else {
    keyboard = std::make_unique<StreamKeyboard>(STDIN_FILENO);
  }
  video = std::make_unique<TerminalVideo>(STDOUT_FILENO, colour);
  auto terminalDisplay = std::make_unique<TerminalDisplay>(*screen, STDOUT_FILENO, size, colour, &signals);
  if (terminalKeyboard != nullptr) {
    terminalKeyboard->OnInterrupted([shown = terminalDisplay.get()] { shown->Flush(); });
    terminalDisplay->OnFlush([keys = terminalKeyboard] { keys->Drain(); });
  }
  speaker = std::make_unique<TerminalSpeaker>(*terminalDisplay, IsLinuxConsole(term));
  display = std::move(terminalDisplay);
}

// Standard output not a terminal: no control sequences, no waiting, no
// sound, and the final screen printed as plain text.
void HostPlatform::Parts::BuildPlain(int screenOutput) {
  screen = std::make_unique<TextScreen>(25);
  // Nobody watches: time moves only as the program reads and sleeps on it,
  // so pauses take no real time.
  clock = std::make_unique<SteppedClock>(LocalHundredthsSinceMidnight());
  keyboard = std::make_unique<StreamKeyboard>(STDIN_FILENO);
  auto memoryVideo = std::make_unique<FixedVideo>();
  memoryVideo->facts.rows = 25;
  memoryVideo->facts.colour = ColourWanted(std::getenv("NO_COLOR"), std::getenv("TERM"));
  video = std::move(memoryVideo);
  auto plain = std::make_unique<PlainDisplay>(*screen, screenOutput);
  plainDisplay = plain.get();
  display = std::move(plain);
  speaker = std::make_unique<SilentSpeaker>();
}

HostPlatform::HostPlatform(bool screenShown) : parts_(std::make_unique<Parts>()) {
  if (screenShown && isatty(STDOUT_FILENO)) {
    parts_->BuildTerminal();
  } else {
    parts_->BuildPlain(screenShown ? STDOUT_FILENO : kNoScreenOutput);
  }
  parts_->platform = std::make_unique<Platform>(*parts_->screen, *parts_->keyboard, *parts_->clock, *parts_->speaker,
                                                *parts_->video, parts_->files, *parts_->display,
                                                HostEnvironment());
}

HostPlatform::~HostPlatform() = default;

Platform& HostPlatform::ForProgram() { return *parts_->platform; }

void HostPlatform::Finish(int exitStatus, const std::string& diagnostic) {
  parts_->display->Restore();
  if (parts_->terminalKeyboard != nullptr) parts_->terminalKeyboard->RestoreMode();
  // On the terminal the frame is on, the frame shows the failure already,
  // and a line below it would scroll its top away.
  const bool frameShowsIt = parts_->plainDisplay == nullptr && SameTerminal(STDOUT_FILENO, STDERR_FILENO);
  if (exitStatus != 0 && !diagnostic.empty() && !frameShowsIt) {
    // The text may hold bytes of a configuration file: show them as glyphs.
    WriteError("baudstat: " + Cp437ToUtf8(diagnostic) + "\n");
  }
  if (parts_->plainDisplay != nullptr && parts_->plainDisplay->WriteFailure() != 0) {
    WriteError(std::string("baudstat: the screen could not be written to standard output (") +
               std::strerror(parts_->plainDisplay->WriteFailure()) + ")\n");
  }
}

bool HostPlatform::WriteStandardOutput(const std::string& text) {
  errno = 0;
  if (WriteAll(STDOUT_FILENO, text)) return true;
  WriteError(std::string("baudstat: the export could not be written to standard output (") +
             std::strerror(errno != 0 ? errno : EIO) + ")\n");
  return false;
}

}  // namespace baudstat
