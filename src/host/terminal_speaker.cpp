#include "host/terminal_speaker.h"

#include <thread>

#include "host/terminal_display.h"

namespace baudstat {

int ToneMilliseconds(int ticks) {
  if (ticks <= 0) return 0;
  // 1000 / 18.2 ms a tick, rounded to the nearest millisecond.
  return static_cast<int>((int64_t{ticks} * 10000 + 91) / 182);
}

std::string ToneSequence(int frequency, int ticks, bool linuxConsole) {
  if (frequency <= 0 || ticks <= 0) return {};
  if (!linuxConsole) return "\a";
  return "\x1b[10;" + std::to_string(frequency) + "]\x1b[11;" + std::to_string(ToneMilliseconds(ticks)) +
         "]\a\x1b[10]\x1b[11]";
}

void TerminalSpeaker::Tone(int frequency, int ticks) {
  const std::string sequence = ToneSequence(frequency, ticks, linuxConsole_);
  if (sequence.empty()) return;
  // A tone waits for the one before it to end, as the PC's speaker did;
  // the program's own wait on the screen is already drawn by then.
  display_.Flush();
  std::this_thread::sleep_until(soundingUntil_);
  display_.WriteAfterScreen(sequence);
  soundingUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ToneMilliseconds(ticks));
}

}  // namespace baudstat
