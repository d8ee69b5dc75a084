// Pauses that a key cuts short, and speaker tones.
#include <vector>

#include "console_rig.h"
#include "core/runtime_failure.h"

namespace baudstat::console_test {
namespace {

using console_test::PrintTo;

// Measures pauses against simulated clocks that count in hundredths of a second, and checks which
// keys a pause uses up. A pause is counted in tenths, with one look at the keyboard at the end of
// each, so a waiting key still costs the first tenth. The rig's clock moves when it is read as
// well as when the pause sleeps; tests that need another clock build a second Console around it.
// The last tests check that a tone reaches the speaker with its frequency and a length of two
// ticks.
struct NoPauseCase {
  const char* name;
  int16_t seconds;
};

class PauseOfNothing : public ConsoleTest, public ::testing::WithParamInterface<NoPauseCase> {};

TEST_P(PauseOfNothing, ReturnsAtOnceWithKeysUntouched) {
  const int16_t seconds = GetParam().seconds;
  // Left waiting on purpose: a pause that looked at the keyboard before checking its length would
  // use it up.
  rig.keyboard.Type(Key{'k', 37});
  console.Pause(seconds);
  EXPECT_EQ(rig.keyboard.KeysLeft(), 1u);
  EXPECT_EQ(rig.keyboard.waitingAsked, 0);
  EXPECT_EQ(rig.clock.reads, 0);
  EXPECT_EQ(rig.clock.Elapsed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseOfNothing,
                         ::testing::Values(NoPauseCase{"Zero", 0}, NoPauseCase{"MinusOne", -1},
                                           NoPauseCase{"MinusThree", -3}),
                         CaseName());

struct LengthCase {
  const char* name;
  int16_t seconds;
};

class PauseLength : public ConsoleTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PauseLength, LastsBetweenATenthLessAndTheFullTimeBySleeping) {
  const int16_t seconds = GetParam().seconds;
  console.Pause(seconds);
  // In hundredths, like the clock. The first tenth may already be partly over when the pause
  // starts, hence the 10 hundredths allowed below: 3 seconds may take 290 to 300.
  const int64_t full = int64_t{seconds} * 100;
  EXPECT_GE(rig.clock.Elapsed(), full - 10);
  EXPECT_LE(rig.clock.Elapsed(), full);
  // Almost all of the time is slept, with a few clock reads per tenth.
  EXPECT_GE(rig.clock.Slept(), full - 10 - 3 * seconds * 10);
  // Fewer than four clock reads per tenth, so under 120 for 3 seconds; a loop that polled the
  // clock without sleeping would go far beyond that.
  EXPECT_LT(rig.clock.reads, 4 * seconds * 10);
  EXPECT_EQ(rig.keyboard.waitingAsked, seconds * 10) << "one look at the keyboard per tenth";
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseLength,
                         ::testing::Values(LengthCase{"OneSecond", 1}, LengthCase{"ThreeSeconds", 3},
                                           LengthCase{"FiveSeconds", 5}, LengthCase{"FifteenSeconds", 15}),
                         CaseName());

TEST_F(ConsoleTest, ThreeSecondPauseTakesAbout300HundredthsWithFewClockReads) {
  console.Pause(3);
  EXPECT_GE(rig.clock.Elapsed(), 290);
  EXPECT_LE(rig.clock.Elapsed(), 300);
  // Tighter than the bound in PauseLength, which would allow up to 119 reads for this length.
  EXPECT_LT(rig.clock.reads, 100);
}

TEST_F(ConsoleTest, PauseOnAClockThatMovesOnlyWhileSleepingLastsItsLength) {
  // A real clock does not move when read: each tenth must be one tenth of
  // sleep, whichever way its half was rounded.
  SteppedClock realClock(12 * 60 * 60 * 100 + 3, 0);
  // Shares all the rig's devices except the clock, so the rig's own clock says nothing about this
  // pause.
  Platform platform{rig.screen, rig.keyboard, realClock, rig.speaker, rig.video, rig.faults, rig.display, Environment{}};
  Console real(platform);
  real.Pause(3);
  EXPECT_GE(realClock.Slept(), 290);
  EXPECT_LE(realClock.Slept(), 300);
}

TEST_F(ConsoleTest, PauseStartedLateInATenthStillCountsThatTenth) {
  // Start just before the counter changes: the first tenth is short.
  CountingClock lateClock(12 * 60 * 60 * 100 + 4);
  Platform platform{rig.screen, rig.keyboard, lateClock, rig.speaker, rig.video, rig.faults, rig.display, Environment{}};
  Console late(platform);
  late.Pause(1);
  EXPECT_GE(lateClock.Elapsed(), 90);
  EXPECT_LE(lateClock.Elapsed(), 100);
}

TEST_F(ConsoleTest, KeyWaitingEndsPauseAfterFirstTenthAndIsConsumed) {
  rig.keyboard.Type(Key{'a', 30});
  rig.keyboard.Type(Key{'b', 48});
  console.Pause(5);
  EXPECT_LE(rig.clock.Elapsed(), 10);
  // The keyboard is looked at after the first tenth and not before it, so some time must have
  // passed even with a key waiting.
  EXPECT_GT(rig.clock.Elapsed(), 0);
  // An ASSERT, because the next line reads a key and needs one to be there.
  ASSERT_EQ(rig.keyboard.KeysLeft(), 1u);
  EXPECT_EQ(rig.keyboard.ReadKey().character, 'b');
}

TEST_F(ConsoleTest, KeyWithoutCharacterCountsAsOneKey) {
  rig.keyboard.Type(Key{0, scan::kF1});
  // The second key shows that F1 was taken as one key: z must still be waiting after the pause.
  rig.keyboard.Type(Key{'z', 44});
  console.Pause(3);
  EXPECT_LE(rig.clock.Elapsed(), 10);
  ASSERT_EQ(rig.keyboard.KeysLeft(), 1u);
  EXPECT_EQ(rig.keyboard.ReadKey().character, 'z');
}

TEST_F(ConsoleTest, KeyPressedDuringPauseEndsItWithinATenth) {
  rig.keyboard.probe = [this] {
    // Types the key during the twelfth look at the keyboard, and that same look must already find
    // it. Twelve tenths are 120 hundredths at most, or down to 110 if the first one was short.
    if (rig.keyboard.waitingAsked == 12) rig.keyboard.Type(Key{'q', 16});
  };
  console.Pause(5);
  EXPECT_EQ(rig.keyboard.waitingAsked, 12);
  EXPECT_EQ(rig.keyboard.KeysLeft(), 0u);
  EXPECT_GE(rig.clock.Elapsed(), 110);
  EXPECT_LE(rig.clock.Elapsed(), 120);
}

TEST_F(ConsoleTest, PauseCountsTenthsAcrossMidnight) {
  // The time of day starts again from 0 halfway through this pause, so a count that compared plain
  // clock values would go wrong there.
  CountingClock nearMidnight(kHundredthsPerDay - 50);  // half a second before
  Platform platform{rig.screen, rig.keyboard, nearMidnight, rig.speaker, rig.video, rig.faults, rig.display,
                    Environment{}};
  Console overnight(platform);
  overnight.Pause(1);
  EXPECT_GE(nearMidnight.Elapsed(), 90);
  EXPECT_LE(nearMidnight.Elapsed(), 100);
}

TEST_F(ConsoleTest, PauseTooLongForSixteenBitsIsOverflow) {
  try {
    // The largest length that fits is 3276, which gives 32760; the limit is 32767. The failure has
    // to come before the pause starts, so the clock stays unread.
    console.Pause(3277);  // times 10 is 32770
    FAIL() << "no failure raised";
  } catch (const RuntimeFailure& raised) {
    EXPECT_EQ(raised.number, failure::kOverflow);
  }
  EXPECT_EQ(rig.clock.reads, 0);
}

TEST_F(ConsoleTest, ToneSoundsFrequencyForTwoTicks) {
  console.Tone(440);
  // Stops the test if there is no tone, since the lines below index into the list.
  ASSERT_EQ(rig.speaker.tones.size(), 1u);
  EXPECT_EQ(rig.speaker.tones[0].frequency, 440);
  EXPECT_EQ(rig.speaker.tones[0].ticks, 2);
}

TEST_F(ConsoleTest, TwoTonesSoundInOrder) {
  console.Tone(660);
  console.Tone(440);
  ASSERT_EQ(rig.speaker.tones.size(), 2u);
  EXPECT_EQ(rig.speaker.tones[0].frequency, 660);
  EXPECT_EQ(rig.speaker.tones[1].frequency, 440);
  EXPECT_EQ(rig.speaker.tones[0].ticks, 2);
  EXPECT_EQ(rig.speaker.tones[1].ticks, 2);
}

}  // namespace
}  // namespace baudstat::console_test
