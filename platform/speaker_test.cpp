// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speaker.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scripted_console.hpp"

namespace platform {
namespace {

TEST(Speaker, TheAttentionBeepIsTwoTonesOfATwelfthOfASecond) {
  std::vector<Tone> tones = parseMusic("o4l24ao4l24g");
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].Frequency, 1762.5);
  EXPECT_EQ(tones[1].Frequency, 1584.6);
  for (const Tone& t : tones) {
    EXPECT_DOUBLE_EQ(t.Length, 1.0 / 12);
    EXPECT_DOUBLE_EQ(t.Sounding, 7.0 / 8 / 12);
  }
}

TEST(Speaker, NoteScaleOctavesAndLengths) {
  struct Case {
    const char* Music;
    double Frequency;
    double Length;
  };
  // The speaker's pitch: 1193182 Hz over the whole part of 1193182 / note.
  const Case cases[] = {
      {"o0c", 66.0, 0.5},  {"o0d", 74.2, 0.5},           {"o0e", 82.5, 0.5},
      {"o0f", 88.0, 0.5},  {"o0g", 99.0, 0.5},           {"o0a", 110.0, 0.5},
      {"o0b", 123.7, 0.5}, {"o1a", 220.0, 0.5},          {"O2 L8 A", 440.1, 0.25},
      {"c", 1056.8, 0.5},  {"o6l64b", 7954.5, 1.0 / 32}, {"l1o3e", 660.3, 2.0},
  };
  for (const Case& c : cases) {
    std::vector<Tone> tones = parseMusic(c.Music);
    ASSERT_EQ(tones.size(), 1u) << c.Music;
    EXPECT_DOUBLE_EQ(tones[0].Frequency, c.Frequency) << c.Music;
    EXPECT_DOUBLE_EQ(tones[0].Length, c.Length) << c.Music;
    EXPECT_DOUBLE_EQ(tones[0].Sounding, c.Length * 7 / 8) << c.Music;
  }
}

TEST(Speaker, StringsOutsideTheSubsetAreRefused) {
  for (const char* music : {"x", "o7a", "o", "l0a", "l65a", "a#", "mfa", "p4"})
    EXPECT_THROW(parseMusic(music), std::invalid_argument) << music;
  EXPECT_TRUE(parseMusic("").empty());
  EXPECT_TRUE(parseMusic("o3l8").empty());
}

TEST(Speaker, PlayingWaitsForEveryTone) {
  ScriptedConsole c(0);
  setConsole(&c);
  playMusic("o4l24ao4l24g");
  calculatorBeep();
  setConsole(nullptr);
  ASSERT_EQ(c.Tones.size(), 3u);
  EXPECT_EQ(c.Tones[0].Frequency, 1762.5);
  EXPECT_EQ(c.Tones[1].Frequency, 1584.6);
  EXPECT_EQ(c.Tones[2], (Tone{800.0, 0.25, 0.25}));
  EXPECT_NEAR(c.now(), 1.0 / 12 + 1.0 / 12 + 0.25, 2e-6);  // the fake clock counts microseconds
}

TEST(Speaker, SynthesisSoundsASquareWaveThenSilence) {
  std::vector<std::int16_t> samples = synthesize(8000, {1000, 0.01, 0.005});
  ASSERT_EQ(samples.size(), 80u);
  for (int n = 0; n < 40; ++n)  // 8 samples a period: 4 high, 4 low
    EXPECT_EQ(samples[n], n % 8 < 4 ? 8000 : -8000) << n;
  for (int n = 40; n < 80; ++n) EXPECT_EQ(samples[n], 0) << n;
}

TEST(Speaker, SynthesisOfTheCalculatorBeepHasItsPitch) {
  std::vector<std::int16_t> samples = synthesize(44100, CalculatorBeep);
  ASSERT_EQ(samples.size(), 11025u);
  int rises = 0;
  for (std::size_t n = 1; n < samples.size(); ++n) rises += samples[n - 1] < 0 && samples[n] > 0;
  EXPECT_NEAR(rises, 200, 1);  // 800 Hz for 1/4 s
  EXPECT_THROW(synthesize(0, CalculatorBeep), std::invalid_argument);
}

// A sound asked while the last bell's length has not passed is merged into
// that bell; the next one after it rings and starts a length of its own.
TEST(BellPacer, BellsCloserThanTheLengthMerge) {
  struct Ask {
    double Now, Length;
    bool Rings;
  };
  const Ask asks[] = {
      {100.0, 0.25, true},     // the first bell always rings
      {100.1, 0.25, false},    // within the first bell's quarter second
      {100.249, 0.25, false},  // still within it: merging does not extend it
      {100.25, 0.25, true},    // its length has passed
      {100.3, 1.0, false},     // merged whatever its own length
      {100.5, 1.0, true},      // the second bell's quarter second is over
      {101.4, 0.0, false},     // within the third bell's second
      {101.5, 0.0, true},      // a sound of no length rings and holds back nothing
      {101.5, 0.25, true},
  };
  BellPacer pacer;
  for (const Ask& a : asks) EXPECT_EQ(pacer.ring(a.Now, a.Length), a.Rings) << a.Now;
}

TEST(BellPacer, TheFirstBellRingsAtAnyClockReading) {
  BellPacer pacer;
  EXPECT_TRUE(pacer.ring(0.0, 0.25));
  EXPECT_FALSE(pacer.ring(0.0, 0.25));
}

}  // namespace
}  // namespace platform
