#pragma once
// The speaker on a terminal. The Linux console can sound its bell at any
// pitch for any length, so there each tone is the bell set to the tone;
// other terminals only know the plain bell, which rings once per tone.
#include <chrono>
#include <string>

#include "console/speaker.h"

namespace baudstat {

class TerminalDisplay;

// A tone's length: ticks of the PC timer (18.2 a second) in milliseconds.
int ToneMilliseconds(int ticks);
// The bytes that sound one tone; on the Linux console the bell's pitch and
// length are set for it and put back to the console's own right after.
std::string ToneSequence(int frequency, int ticks, bool linuxConsole);

class TerminalSpeaker : public Speaker {
 public:
  TerminalSpeaker(TerminalDisplay& display, bool linuxConsole) : display_(display), linuxConsole_(linuxConsole) {}
  void Tone(int frequency, int ticks) override;

 private:
  TerminalDisplay& display_;
  bool linuxConsole_;
  std::chrono::steady_clock::time_point soundingUntil_{};
};

}  // namespace baudstat
