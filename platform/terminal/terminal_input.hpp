// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/key_decoder.hpp"

namespace platform {

// The terminal console's input loop: keys from the terminal as DOS key
// bytes, waiting in the kernel (poll) on the terminal and the signal
// handlers' self-pipe, never reading while the terminal is not the
// program's (stopped, or in the background).
class TerminalInput {
 public:
  explicit TerminalInput(bool utf8) : Decoder(utf8) {}

  // What the loop asks the console before each look: to act on what the
  // signals noted (a stop, a resize, a redraw), and whether the screen is
  // shown (keys typed at the size notice were typed blind and are dropped).
  struct Hooks {
    std::function<void()> HandleEvents;
    std::function<bool()> Shown;
  };

  // The next key, or "" when none came within timeoutMs (WaitForever: no
  // limit). An Esc that starts no sequence within a few tens of ms is the
  // Esc key. End of input ends the program as a hang-up does.
  std::string next(int timeoutMs, const Hooks& hooks);

  // A fixed wait: the events are acted on meanwhile; keys typed stay in the
  // terminal's buffer for the next key wait.
  void wait(double seconds, const Hooks& hooks);

 private:
  void read(bool keep);

  using Clock = std::chrono::steady_clock;
  KeyDecoder Decoder;
  Clock::time_point LastInput;
};

}  // namespace platform
