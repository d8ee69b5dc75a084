#pragma once
// A speaker that records its tones.
#include <vector>

#include "console/speaker.h"

namespace baudstat {

struct ToneRecord {
  int frequency;
  int ticks;
};

class MemorySpeaker : public Speaker {
 public:
  void Tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }
  std::vector<ToneRecord> tones;
};

}  // namespace baudstat
