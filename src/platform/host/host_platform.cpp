/*
 * Sets up a run without a terminal: keys come from standard input, the screen lives in memory, and
 * the clock starts at the local time. Parts owns each of these pieces and the Platform that refers
 * to them, so they live and end together. Finish is called last, to put out the screen and then
 * any error text.
 */
#include "platform/host/host_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/cp437.h"
#include "platform/host/plain_display.h"
#include "platform/host/stream_keyboard.h"
#include "platform/host_file_system.h"

namespace baudstat {

namespace {
// 01:02:03.45 gives 372345.
int32_t LocalHundredthsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
         static_cast<int32_t>(now.tv_nsec / 10'000'000);
}

bool ColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  // NO_COLOR set to an empty string does not turn colour off.
  if (noColour != nullptr && *noColour != '\0') return false;
  return !(term != nullptr && std::string(term) == "dumb");
}

Environment HostEnvironment(std::string commandLine) {
  Environment environment;
  // Unset PATH gives null, which a string must not be assigned from.
  if (const char* path = std::getenv("PATH")) environment.path = path;
  environment.commandLine = std::move(commandLine);
  return environment;
}
}  // namespace

struct HostPlatform::Parts {
  explicit Parts(std::string commandLine)
      : clock(LocalHundredthsSinceMidnight()),
        keyboard(STDIN_FILENO),
        display(screen, STDOUT_FILENO),
        platform(screen, keyboard, clock, speaker, video, files, display, HostEnvironment(std::move(commandLine))) {
    // There is no terminal to ask, so the rows are those of the screen below.
    video.facts.rows = 25;
    video.facts.colour = ColourWanted();
  }

  TextScreen screen{25};
  // Without a terminal nobody watches: time moves only as the program reads
  // and sleeps on it, so pauses take no real time.
  MemoryClock clock;
  StreamKeyboard keyboard;
  SilentSpeaker speaker;
  MemoryVideo video;
  HostFileSystem files;
  PlainDisplay display;
  // Declared last: members are built in this order and destroyed in reverse, so what it refers to
  // outlives it.
  Platform platform;
};

HostPlatform::HostPlatform(std::string commandLine) : parts_(std::make_unique<Parts>(std::move(commandLine))) {}

HostPlatform::~HostPlatform() = default;

Platform& HostPlatform::platform() { return parts_->platform; }

// The screen goes out before the diagnostic, which is dropped when the exit status is 0.
void HostPlatform::Finish(int exitStatus, const std::string& diagnostic) {
  parts_->display.Restore();
  if (exitStatus != 0 && !diagnostic.empty()) {
    // The text may hold bytes of a configuration file: show them as glyphs.
    const std::string line = "baudstat: " + Cp437ToUtf8(diagnostic) + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }
}

}  // namespace baudstat
