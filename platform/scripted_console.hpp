// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace platform {

// Thrown by ScriptedConsole::pollKey once the script has no key left. It is
// an end of the input, not a failure, so no handler of the programs stops
// it: it unwinds the program back to the test, which then looks at the
// video memory.
class ScriptExhausted : public InputEnded {
 public:
  const char* what() const noexcept override { return "the key script is exhausted"; }
};

// The console of tests: keys come from a script, the clock is fake, tones are
// recorded. The clock counts whole microseconds so that sums stay exact: every
// pollKey advances it by pollStep, whatever its timeout; wait() and sound()
// advance it by their length. A pause makes polls return "" until the clock
// has reached its end, counted from the delivery of the key before it (or
// the end of the pause before it, or the start): the next key comes with the
// first poll that ends at or after that time.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(double startSeconds = 10 * 3600.0, double pollStep = 0.01);

  ScriptedConsole& keys(std::string_view text);  // each byte one key ("12.5\r")
  ScriptedConsole& key(std::string dosKey);      // one key, e.g. dos::Up
  ScriptedConsole& pause(double seconds);        // no key for that much fake time

  void present(const VideoMemory& screen) override;
  std::string pollKey(int timeoutMs) override;
  double secondsSinceMidnight() override { return now(); }
  std::string timeOfDay() override;
  void wait(double seconds) override;
  void sound(const Tone& tone) override;
  void finish(EndMode mode) override { Ended = mode; }

  std::vector<Tone> Tones;       // every sound(), in order
  int Presents = 0;              // how many present() calls
  int Polls = 0;                 // how many pollKey() calls
  std::optional<EndMode> Ended;  // set by finish()
  std::vector<double> Waits;     // every wait(), in order
  VideoMemory LastPresented;     // the screen as the last present() showed it

  double now() const;            // fake seconds since midnight (wraps at midnight)
  std::size_t keysLeft() const;  // keys of the script not yet delivered

 private:
  struct Step {
    std::string Key;  // empty for a pause
    std::int64_t PauseMicros = 0;
  };
  static std::int64_t micros(double seconds);

  std::deque<Step> Script;
  std::int64_t Clock;  // microseconds since the midnight of the start day
  std::int64_t PollStep;
  std::int64_t Mark;  // when the last key came or the last pause ended
};

}  // namespace platform
