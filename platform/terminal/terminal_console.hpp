// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/console.hpp"

namespace platform {

// The real terminal, on ncursesw: shows the video memory 80 x 25 centred (at
// 80 x 24 without the separator row 24; smaller, a notice of the size
// needed), reads the keyboard as DOS key bytes, keeps time and rings the
// bell for tones. Only one exists at a time; it needs a terminal on standard
// input and output (std::runtime_error otherwise).
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;  // finishes with LeaveScreen unless finished already
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const VideoMemory& screen) override;
  std::string pollKey(int timeoutMs) override;
  double secondsSinceMidnight() override;
  std::string timeOfDay() override;
  void wait(double seconds) override;
  void sound(const Tone& tone) override;
  void play(const std::vector<Tone>& tones) override;
  void finish(EndMode mode) override;

  struct State;

 private:
  std::unique_ptr<State> Impl;
};

// How a program's main() runs on the terminal:
//
//   int main() {
//     return platform::runOnTerminal([] {
//       ...the program, on platform::Screen and platform::console()...
//       platform::console().finish(platform::EndMode::ClearScreen);  // or leave it
//     });
//   }
//
// Creates the TerminalConsole, installs it with setConsole, puts the terminal
// back on every way out (return, exception, SIGINT, SIGTERM, SIGHUP, crash,
// std::terminate), runs the body and finishes with LeaveScreen unless the
// body finished otherwise. An exception out of the body is reported on
// stderr after the terminal is back; the result is then 1, else 0.
int runOnTerminal(const std::function<void()>& body);

}  // namespace platform
