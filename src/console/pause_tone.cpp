// Pauses of whole seconds that a key cuts short, and short speaker tones.
#include "console/console.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
// Time of day in tenths, rounded to the nearest tenth (halves to even),
// modulo 1000: the counter a pause watches.
int16_t TenthsOf(int32_t hundredths) {
  int32_t tenths = hundredths / 10;
  const int32_t rest = hundredths % 10;
  if (rest > 5 || (rest == 5 && (tenths % 2) != 0)) ++tenths;
  return static_cast<int16_t>(tenths % 1000);
}

// Hundredths until the counter next changes. With halves rounded to even it
// changes at .5 after an odd tenth but at .6 after an even one; a sleep
// aimed at .5 every time would land where nothing changed and miss a tenth.
int32_t HundredthsToNextChange(int32_t hundredths) {
  const int16_t now = TenthsOf(hundredths);
  int32_t wait = 1;
  while (wait < 11 && TenthsOf(hundredths + wait) == now) ++wait;
  return wait;
}
}  // namespace

void Console::Pause() {
  state.PauseSeconds = ToInt16(int64_t{state.PauseSeconds} * 10);
  if (state.PauseSeconds < 1) return;
  platform.display.Flush();
  Clock& clock = platform.clock;
  for (;;) {
    const int32_t startTime = clock.HundredthsSinceMidnight();
    const int16_t start = TenthsOf(startTime);
    // Sleep up to the next change of the counter instead of spinning on it.
    int32_t now = startTime;
    while (TenthsOf(now) == start) {
      clock.Sleep(HundredthsToNextChange(now));
      now = clock.HundredthsSinceMidnight();
    }
    --state.PauseSeconds;
    // Cheap when nothing changed; brings the frame back after a stop.
    platform.display.Flush();
    if (platform.keyboard.KeyWaiting()) {
      platform.keyboard.ReadKey();
      state.PauseSeconds = 0;
    }
    if (state.PauseSeconds <= 0) return;
  }
}

void Console::Tone() {
  platform.display.Flush();
  platform.speaker.Tone(state.ToneFrequency, kToneTicks);
}

}  // namespace baudstat
