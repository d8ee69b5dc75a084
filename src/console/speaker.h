#pragma once
// The PC speaker: a tone of a frequency for a number of 18.2 Hz timer ticks.
#include <vector>

namespace baudstat {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts the tone and returns while it sounds; a tone started while an
  // earlier one sounds first waits for that one to end.
  virtual void Tone(int frequency, int ticks) = 0;
};



class SilentSpeaker : public Speaker {
 public:
  void Tone(int, int) override {}
};

}  // namespace baudstat
