#pragma once
// The display on a terminal: the text screen mirrored through the renderer,
// at a bounded rate while the program works and at once before it waits.
#include <chrono>
#include <functional>
#include <string_view>

#include "console/display.h"
#include "host/terminal_renderer.h"
#include "console/text_screen.h"

namespace baudstat {

class TerminalSignals;

class TerminalDisplay : public Display {
 public:
  // The least time between two renders while the program works: a live
  // count redrawn for every download would cost the scan its speed.
  static constexpr std::chrono::milliseconds kUpdateInterval{30};

  // `signals` (may be null) learns how to give the terminal back once the
  // first frame is drawn.
  TerminalDisplay(const TextScreen& screen, int fileDescriptor, TerminalSize size, bool colour,
                  TerminalSignals* signals);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Update() override;
  void Flush() override;
  void Restore() override;

  // Bytes of our own (the bell) after everything drawn so far.
  void WriteAfterScreen(std::string_view bytes);
  // Called at each Flush, before every wait: the keyboard takes the keys
  // typed meanwhile.
  void OnFlush(std::function<void()> flushing) { flushing_ = std::move(flushing); }

 private:
  void Render();
  // After a stop and `fg` the whole frame is painted again.
  bool RepaintWanted();
  void Send(std::string_view bytes);

  const TextScreen& screen_;
  int fd_;
  TerminalSize size_;
  TerminalRenderer renderer_;
  TerminalSignals* signals_;
  uint64_t renderedVersion_ = 0;
  bool everRendered_ = false;
  std::chrono::steady_clock::time_point lastRender_{};
  int restoreRows_ = 0;  // the rows the signal handler's restore is made for
  bool restored_ = false;
  bool outputGone_ = false;
  std::function<void()> flushing_;
};

// Writes all of `bytes`, waiting out interruptions and a full or paused
// output (also one left non-blocking); false once the output takes nothing
// more (closed, hung up, broken).
bool WriteAll(int fileDescriptor, std::string_view bytes);
// Waits until the output takes bytes again; false when it never will.
bool WaitWritable(int fileDescriptor);

}  // namespace baudstat
