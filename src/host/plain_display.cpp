/*
 * Turns the final screen into text and writes it to a descriptor at most once. SIGPIPE is ignored
 * from construction to destruction, so a lost reader shows up in Restore as a write error.
 */
#include "host/plain_display.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/cp437.h"

namespace baudstat {

std::string PlainScreenText(const TextScreen& screen) {
  std::string text;
  // The length up to the last row with content: rows A, blank, B, blank are cut to 5 bytes,
  // keeping the blank row between.
  size_t lastContent = 0;
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string line = Cp437ToUtf8(screen.RowText(row));
    const size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
    text += line;
    text += '\n';
    if (!line.empty()) lastContent = text.size();
  }
  text.erase(lastContent);
  return text;
}

PlainDisplay::PlainDisplay(const TextScreen& screen, int fileDescriptor) : screen_(screen), fd_(fileDescriptor) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe_);
}

PlainDisplay::~PlainDisplay() { sigaction(SIGPIPE, &previousPipe_, nullptr); }

void PlainDisplay::Restore() {
  if (printed_ || fd_ == kNoScreenOutput) return;
  // Set before writing, so a failed print is not tried again.
  printed_ = true;
  const std::string text = PlainScreenText(screen_);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd_, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a closed or full output takes nothing more
      // A write that returns 0 sets no errno, so EIO stands in.
      const int error = n < 0 ? errno : EIO;
      if (error != EPIPE && error != EBADF) writeFailure_ = error;
      return;
    }
    written += static_cast<size_t>(n);
  }
}

}  // namespace baudstat
