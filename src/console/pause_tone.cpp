// Pauses of whole seconds that a key cuts short, and short speaker tones.
#include "console/console.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
// Time of day in tenths, rounded to the nearest tenth (halves to even),
// modulo 1000: the counter a pause watches.
int TenthsOf(int32_t hundredths) {
  int32_t tenths = hundredths / 10;
  const int32_t rest = hundredths % 10;
  if (rest > 5 || (rest == 5 && (tenths % 2) != 0)) ++tenths;
  return static_cast<int>(tenths % 1000);
}

// Hundredths until the counter next changes. With halves rounded to even it
// changes at .5 after an odd tenth but at .6 after an even one; a sleep
// aimed at .5 every time would land where nothing changed and miss a tenth.
int32_t HundredthsToNextChange(int32_t hundredths) {
  const int now = TenthsOf(hundredths);
  int32_t wait = 1;
  while (wait < 11 && TenthsOf(hundredths + wait) == now) ++wait;
  return wait;
}
}  // namespace

void Console::Pause(int seconds) {
  // The count of tenths is 16 bits wide: a pause of more than 3276 seconds
  // overflows.
  int tenthsLeft = ToInt16(int64_t{seconds} * 10);
  if (tenthsLeft < 1) return;
  platform.display.Flush();
  Clock& clock = platform.clock;
  for (;;) {
    const int32_t startTime = clock.HundredthsSinceMidnight();
    const int start = TenthsOf(startTime);
    // Sleep up to the next change of the counter instead of spinning on it.
    int32_t now = startTime;
    while (TenthsOf(now) == start) {
      clock.Sleep(HundredthsToNextChange(now));
      now = clock.HundredthsSinceMidnight();
    }
    --tenthsLeft;
    // Cheap when nothing changed; brings the frame back after a stop.
    platform.display.Flush();
    if (platform.keyboard.KeyWaiting()) {
      platform.keyboard.ReadKey();
      tenthsLeft = 0;
    }
    if (tenthsLeft <= 0) return;
  }
}

void Console::Tone(int frequency) {
  platform.display.Flush();
  platform.speaker.Tone(frequency, kToneTicks);
}

}  // namespace baudstat
