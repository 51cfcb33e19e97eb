// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted_console.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {
// Plays a script of keys and pauses against a simulated clock, so tests run without real waiting.
// Polls, waits and tones move the clock on; pollKey measures each pause from Mark, and time
// readings wrap at midnight.
constexpr std::int64_t MicrosPerDay = 86400LL * 1000000;
}

std::int64_t ScriptedConsole::micros(double seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds >= 0)) throw std::invalid_argument("a scripted time must not be negative");
  return std::llround(seconds * 1e6);
}

ScriptedConsole::ScriptedConsole(double startSeconds, double pollStep)
    : Clock(micros(startSeconds)), PollStep(micros(pollStep)), Mark(Clock) {}

ScriptedConsole& ScriptedConsole::keys(std::string_view text) {
  for (char ch : text) Script.push_back({std::string(1, ch)});
  return *this;
}

ScriptedConsole& ScriptedConsole::key(std::string dosKey) {
  // An empty Key marks a pause in the script, so it cannot stand for a key.
  if (dosKey.empty()) throw std::invalid_argument("an empty key");
  Script.push_back({std::move(dosKey)});
  return *this;
}

ScriptedConsole& ScriptedConsole::pause(double seconds) {
  Script.push_back({"", micros(seconds)});
  return *this;
}

void ScriptedConsole::present(const VideoMemory& screen) {
  ++Presents;
  LastPresented = screen;
}

// The timeout is ignored: during a pause an empty string comes back at once, even to a caller that
// waits forever.
std::string ScriptedConsole::pollKey(int) {
  ++Polls;
  Clock += PollStep;
  while (!Script.empty()) {
    Step& step = Script.front();
    if (!step.Key.empty()) {
      std::string key = std::move(step.Key);
      Script.pop_front();
      Mark = Clock;
      return key;
    }
    if (Clock < Mark + step.PauseMicros) return "";
    // Mark moves by the pause itself, not to Clock, so a late poll does not lengthen the next
    // pause.
    Mark += step.PauseMicros;
    Script.pop_front();
  }
  throw ScriptExhausted();
}

double ScriptedConsole::now() const {
  return static_cast<double>(Clock % MicrosPerDay) / 1e6;
}

std::string ScriptedConsole::timeOfDay() {
  auto seconds = static_cast<int>((Clock % MicrosPerDay) / 1000000);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void ScriptedConsole::wait(double seconds) {
  Waits.push_back(seconds);
  Clock += micros(seconds);
}

void ScriptedConsole::sound(const Tone& tone) {
  Tones.push_back(tone);
  Clock += micros(tone.Length);
}

std::size_t ScriptedConsole::keysLeft() const {
  std::size_t n = 0;
  for (const Step& step : Script) n += !step.Key.empty();
  return n;
}

}  // namespace platform
