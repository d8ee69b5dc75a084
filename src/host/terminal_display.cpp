#include "host/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/terminal_signals.h"
#include "host/terminal_video.h"

namespace baudstat {

bool WriteAll(int fileDescriptor, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fileDescriptor, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking output that is full, or a terminal paused with
      // Ctrl-S: wait as a blocking one would, for as long as it takes,
      // unless it is hung up or broken meanwhile.
      if (WaitWritable(fileDescriptor)) continue;
    }
    return false;
  }
  return true;
}

bool WaitWritable(int fileDescriptor) {
  for (;;) {
    pollfd waitFor{fileDescriptor, POLLOUT, 0};
    const int ready = poll(&waitFor, 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (waitFor.revents & POLLOUT) != 0 && (waitFor.revents & (POLLERR | POLLNVAL)) == 0;
  }
}

TerminalDisplay::TerminalDisplay(const TextScreen& screen, int fileDescriptor, TerminalSize size, bool colour,
                                 TerminalSignals* signals)
    : screen_(screen), fd_(fileDescriptor), size_(size), renderer_(size, colour), signals_(signals) {}

TerminalDisplay::~TerminalDisplay() { Restore(); }

void TerminalDisplay::Send(std::string_view bytes) {
  if (outputGone_ || bytes.empty()) return;
  if (!WriteAll(fd_, bytes)) outputGone_ = true;
}

void TerminalDisplay::Render() {
  const bool first = !renderer_.Painted();
  Send(renderer_.Render(screen_));
  // The handler's restore puts the cursor on the last row the terminal has
  // now, resized or not.
  const int rows = ReadTerminalSize(fd_).value_or(size_).rows;
  if (signals_ != nullptr && (first || rows != restoreRows_)) {
    restoreRows_ = rows;
    signals_->SetOutputRestore(fd_, TerminalRenderer::EmergencyRestore({rows, size_.columns}));
  }
  renderedVersion_ = screen_.Version();
  everRendered_ = true;
  lastRender_ = std::chrono::steady_clock::now();
}

bool TerminalDisplay::RepaintWanted() {
  if (signals_ != nullptr && signals_->TakeRepaintRequest()) renderer_.ForgetPainting();
  return everRendered_ && !renderer_.Painted();
}

void TerminalDisplay::Update() {
  if (restored_) return;
  if (RepaintWanted()) return Render();
  if (everRendered_ && screen_.Version() == renderedVersion_) return;
  if (everRendered_ && std::chrono::steady_clock::now() - lastRender_ < kUpdateInterval) return;
  Render();
}

void TerminalDisplay::Flush() {
  if (flushing_) flushing_();
  if (restored_) return;
  if (RepaintWanted()) return Render();
  if (everRendered_ && screen_.Version() == renderedVersion_) return;
  Render();
}

void TerminalDisplay::WriteAfterScreen(std::string_view bytes) {
  Flush();
  Send(bytes);
}

void TerminalDisplay::Restore() {
  if (restored_) return;
  restored_ = true;
  // A terminal never drawn on is still as its user left it.
  if (renderer_.Painted()) Send(renderer_.Finish(screen_, ReadTerminalSize(fd_).value_or(size_).rows));
  if (signals_ != nullptr) signals_->ClearOutputRestore();
}

}  // namespace baudstat
