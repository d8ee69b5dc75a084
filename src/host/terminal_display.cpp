#include "host/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/terminal_signals.h"

namespace baudstat {

namespace {
// How long a full output may hold us before it counts as stuck.
constexpr int kStuckOutputMilliseconds = 2000;
}  // namespace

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
      pollfd waitFor{fileDescriptor, POLLOUT, 0};
      const int ready = poll(&waitFor, 1, kStuckOutputMilliseconds);
      if (ready > 0 && (waitFor.revents & POLLOUT) != 0) continue;
      if (ready < 0 && errno == EINTR) continue;
    }
    return false;
  }
  return true;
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
  if (first && signals_ != nullptr) {
    signals_->SetOutputRestore(fd_, TerminalRenderer::EmergencyRestore(size_));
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
  if (renderer_.Painted()) Send(renderer_.Finish(screen_));
  if (signals_ != nullptr) signals_->ClearOutputRestore();
}

}  // namespace baudstat
