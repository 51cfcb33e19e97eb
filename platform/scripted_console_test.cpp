// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted_console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/keys.hpp"

namespace platform {
namespace {

// Drives the fake console in two ways: directly, to pin down its key script, pauses and
// microsecond clock, and through the free functions of the platform, to check when they present
// the screen. In the second group a test passes its own console to setConsole and draws into the
// global Screen where needed, then reads the recorded counters. Screen and the console pointer are
// shared by the whole process, so the fixture resets them around each test.
class ScriptedConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen = {}; }
  void TearDown() override {
    // The registered console is a local of the test body, so the pointer must not carry over into
    // the next test.
    setConsole(nullptr);
    Screen = {};
  }
};

TEST_F(ScriptedConsoleTest, KeysComeInOrderThenTheScriptRunsOut) {
  ScriptedConsole c;
  c.keys("1.5\r").key(dos::F1).key(dos::Up);
  EXPECT_EQ(c.keysLeft(), 6u);
  for (const std::string& expected :
       std::vector<std::string>{"1", ".", "5", "\r", dos::F1, dos::Up})
    EXPECT_EQ(c.pollKey(0), expected);
  EXPECT_THROW(c.pollKey(0), ScriptExhausted);
  EXPECT_THROW(c.pollKey(100), ScriptExhausted);
}

TEST_F(ScriptedConsoleTest, ClockAdvancesExactlyByStepsWaitsAndTones) {
  ScriptedConsole c(10 * 3600.0, 0.01);
  // Without a pending pause the first poll would throw; 100 polls use only 1 of these 10 seconds.
  c.pause(10);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(c.pollKey(250), "");
  // 100 steps of 10000 microseconds make exactly one second, so exact comparison holds; the 250 ms
  // timeout adds nothing.
  EXPECT_EQ(c.now(), 36001.0);
  c.wait(1.5);
  c.sound({800, 0.25, 0.25});
  EXPECT_EQ(c.now(), 36002.75);
  EXPECT_EQ(c.secondsSinceMidnight(), 36002.75);
  EXPECT_EQ(c.timeOfDay(), "10:00:02");
  EXPECT_EQ(c.Waits, std::vector<double>{1.5});
  ASSERT_EQ(c.Tones.size(), 1u);
  EXPECT_EQ(c.Tones[0], (Tone{800, 0.25, 0.25}));
}

TEST_F(ScriptedConsoleTest, ClockWrapsAtMidnight) {
  ScriptedConsole c(86399.995, 0.01);
  EXPECT_EQ(c.timeOfDay(), "23:59:59");
  c.pause(1);
  c.pollKey(0);
  // 86399.995 + 0.01 = 86400.005, which wraps to 0.005.
  EXPECT_DOUBLE_EQ(c.now(), 0.005);
  EXPECT_EQ(c.timeOfDay(), "00:00:00");
}

TEST_F(ScriptedConsoleTest, PauseHoldsTheNextKeyBackCountedFromTheKeyBefore) {
  ScriptedConsole c(0, 0.01);
  c.keys("1").pause(0.05).keys("2").pause(0.02).pause(0.02).keys("3");
  EXPECT_EQ(c.pollKey(0), "1");                                  // at 0.01
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.pollKey(0), "") << i;  // 0.02 .. 0.05
  EXPECT_EQ(c.pollKey(0), "2");                                  // at 0.06 = 0.01 + 0.05
  c.wait(0.02);                  // time the program spends counts towards the pause
  EXPECT_EQ(c.pollKey(0), "");   // 0.09
  EXPECT_EQ(c.pollKey(0), "3");  // 0.10 = 0.06 + 0.02 + 0.02
  EXPECT_THROW(c.pollKey(0), ScriptExhausted);
}

TEST_F(ScriptedConsoleTest, TrailingPauseThenExhausted) {
  ScriptedConsole c(0, 0.5);
  c.pause(1);
  EXPECT_EQ(c.pollKey(0), "");
  // The second poll ends at 1.0, just as the pause does, and finds no key behind it.
  EXPECT_THROW(c.pollKey(0), ScriptExhausted);
}

TEST_F(ScriptedConsoleTest, NegativeTimesAndEmptyKeysAreRefused) {
  ScriptedConsole c;
  EXPECT_THROW(c.pause(-1), std::invalid_argument);
  EXPECT_THROW(c.key(""), std::invalid_argument);
  EXPECT_THROW(ScriptedConsole(0, -0.01), std::invalid_argument);
}

TEST_F(ScriptedConsoleTest, EveryWaitPresentsTheScreenFirst) {
  // A key wait, a fixed wait, a tone and a music string: before each, the
  // console shows the screen as the program drew it just before.
  const std::vector<std::pair<const char*, std::function<void()>>> waits = {
      {"pollKey", [] { EXPECT_EQ(pollKey(0), "x"); }},
      {"wait", [] { platform::wait(0.5); }},
      {"sound",
       [] {
         platform::sound(Tone{800, 0.25, 0.25});
       }},
      {"play",
       [] {
         // Two tones in one call still count as one present.
         platform::play({Tone{440, 0.1, 0.1}, Tone{880, 0.1, 0.1}});
       }},
  };
  for (const auto& [name, waitNow] : waits) {
    // A fresh console for each case starts Presents at 0.
    ScriptedConsole c;
    setConsole(&c);
    c.keys("x");
    Screen = {};
    // The name makes each case's screen different, so a stale picture could not pass.
    writeText(3, 3, name, 0x1F);
    waitNow();
    EXPECT_EQ(c.Presents, 1) << name;
    EXPECT_EQ(c.LastPresented, Screen) << name;
  }
}

TEST_F(ScriptedConsoleTest, KeysDuringWorkComeWithoutPresenting) {
  ScriptedConsole c;
  setConsole(&c);
  c.keys("x");
  EXPECT_EQ(keyDuringWork(), "x");
  EXPECT_EQ(c.Presents, 0);
}

TEST_F(ScriptedConsoleTest, RefreshPresentsAtMostSixtyTimesASecond) {
  ScriptedConsole c;
  setConsole(&c);
  refresh();
  refresh();
  EXPECT_EQ(c.Presents, 1);
  // Called on the console itself, since platform::wait would present and spoil the count. 0.01 s
  // is under 1/60 s (about 0.0167), 0.02 s is over it.
  c.wait(0.01);
  refresh();
  EXPECT_EQ(c.Presents, 1);
  c.wait(0.01);
  refresh();
  EXPECT_EQ(c.Presents, 2);
}

TEST_F(ScriptedConsoleTest, RefreshKeepsGoingAcrossMidnight) {
  ScriptedConsole c(86399.99, 0.01);
  setConsole(&c);
  refresh();
  // The clock reading drops from 86399.99 to 0.01, so a plain difference would be negative.
  c.wait(0.02);  // now 0.01 past midnight
  refresh();
  EXPECT_EQ(c.Presents, 2);
}

TEST_F(ScriptedConsoleTest, NoConsoleIsAClearError) {
  setConsole(nullptr);
  EXPECT_THROW(console(), std::logic_error);
  EXPECT_THROW(pollKey(0), std::logic_error);
}

TEST_F(ScriptedConsoleTest, FinishRecordsTheEndMode) {
  ScriptedConsole c;
  EXPECT_FALSE(c.Ended);
  c.finish(EndMode::LeaveScreen);
  EXPECT_EQ(c.Ended, EndMode::LeaveScreen);
}

}  // namespace
}  // namespace platform
