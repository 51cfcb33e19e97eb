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

void sound(const Tone& tone) {
  Console& c = console();
  c.present(Screen);
  c.sound(tone);
}

void play(const std::vector<Tone>& tones) {
  Console& c = console();
  c.present(Screen);
  c.play(tones);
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
