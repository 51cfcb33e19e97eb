// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.hpp"

#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

Console* Current = nullptr;

// The time of the last refresh that presented; negative before the first.
double LastRefresh = -1;

constexpr double RefreshInterval = 1.0 / 60;

}  // namespace

Console& console() {
  if (Current == nullptr) throw std::logic_error("no console installed (platform::setConsole)");
  return *Current;
}

void setConsole(Console* c) {
  Current = c;
  LastRefresh = -1;
}

std::string pollKey(int timeoutMs) {
  Console& c = console();
  c.present(Screen);
  return c.pollKey(timeoutMs);
}

void wait(double seconds) {
  Console& c = console();
  c.present(Screen);
  c.wait(seconds);
}

// A sound does not hold the program, so one per pass of a search must not
// draw the screen once per pass either: it presents as refresh() does.
void sound(const Tone& tone) {
  refresh();
  console().sound(tone);
}

void play(const std::vector<Tone>& tones) {
  refresh();
  console().play(tones);
}

void refresh() {
  Console& c = console();
  double now = c.secondsSinceMidnight();
  // Midnight, or a clock set back, must not stop the screen for a day.
  if (LastRefresh >= 0 && now >= LastRefresh && now - LastRefresh < RefreshInterval) return;
  LastRefresh = now;
  c.present(Screen);
}

std::string keyDuringWork() {
  return console().pollKey(0);
}

}  // namespace platform
