// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_console.hpp"

#include "platform/language.hpp"

#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "platform/speaker.hpp"
#include "platform/terminal/screen_writer.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_setup.hpp"
#include "platform/terminal/terminal_signals.hpp"
#include "platform/terminal/terminfo_strings.hpp"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The signal side of the terminal: what the handlers and the console share.
using terminal_signals::Active;
using terminal_signals::afterDrawing;
using terminal_signals::Away;
using terminal_signals::Drawing;
using terminal_signals::Original;
using terminal_signals::RedrawPending;
using terminal_signals::ResizePending;
using terminal_signals::Restored;
using terminal_signals::restoreNow;
using terminal_signals::TtyIn;
using terminal_signals::TtyOut;
using terminal_signals::writeAll;

double secondsOfDay(const struct timespec& now) {
  struct tm local {};
  ::localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace

// ---------------------------------------------------------------------------

struct TerminalConsole::State {
  explicit State(terminal_setup::Terminal terminal)
      : HasAlternateScreen(terminal.HasAlternateScreen),
        Writer(std::move(terminal.Capabilities)),
        Input(terminal.Utf8) {}

  bool HasAlternateScreen;
  ScreenWriter Writer;
  TerminalInput Input;
  bool Finished = false;
  VideoMemory Target;    // the screen the program last presented
  int CursorState = -1;  // what the cursor was last made: 0 hidden, 1 shown; -1 unknown
  BellPacer Bell;        // beeps faster than their length are one bell

  void layOut();
  void draw(const VideoMemory& screen);
  void handleEvents();
  TerminalInput::Hooks hooks();
  void ring();
  void leave(EndMode mode);
};

TerminalConsole::TerminalConsole() {
  if (Active) throw std::logic_error("only one TerminalConsole at a time");
  if (!::isatty(TtyIn) || !::isatty(TtyOut))
    throw std::runtime_error(
        trUtf8("Questo programma va avviato in un terminale: standard input e standard output "
               "non lo sono."));
  if (const std::string refusal = terminfo::refusal(TtyOut); !refusal.empty())
    throw std::runtime_error(refusal);
  Impl = std::make_unique<State>(terminal_setup::setUp());
  Drawing = 1;
  terminal_setup::showCursor(false);
  afterDrawing();
  Impl->CursorState = 0;
  Impl->layOut();
}

TerminalConsole::~TerminalConsole() {
  try {
    finish(EndMode::LeaveScreen);
  } catch (...) {
    restoreNow();
  }
}

void TerminalConsole::State::layOut() {
  const bool wasTooSmall = Writer.layout() == ScreenLayout::TooSmall;
  int rows = 0, cols = 0;
  terminal_setup::takeSize(rows, cols);
  Writer.layOut(rows, cols);  // the next update draws everything again
  // Keys typed at the notice while the program was not reading are still in
  // the terminal's buffer: they go too, so that none acts on a screen the
  // user did not see.
  if (wasTooSmall && Writer.layout() != ScreenLayout::TooSmall) ::tcflush(TtyIn, TCIFLUSH);
}

void TerminalConsole::State::draw(const VideoMemory& screen) {
  bool cursorShown = false;
  const std::string out = Writer.update(screen, cursorShown);
  const bool cursorChanged = CursorState != (cursorShown ? 1 : 0);
  if (out.empty() && !cursorChanged) return;
  Drawing = 1;
  // The cursor is hidden before the cells are drawn and shown after, so it
  // is never seen running over the screen.
  if (cursorChanged && !cursorShown) terminal_setup::showCursor(false);
  writeAll(TtyOut, out.data(), out.size());
  if (cursorChanged && cursorShown) terminal_setup::showCursor(true);
  CursorState = cursorShown ? 1 : 0;
  afterDrawing();
}

void TerminalConsole::State::handleEvents() {
  terminal_signals::drainWakePipe();
  // Stopped or in the background, the terminal is not ours to draw on:
  // what waits is done when it is taken again, which asks for all of it.
  // fg gives a job that runs in the background the terminal without a
  // SIGCONT: only a look tells.
  if (Away) {
    if (!terminal_signals::inForeground()) return;
    terminal_signals::takeBack();
    if (Away) return;
  }
  if (ResizePending) {
    ResizePending = 0;
    layOut();
  }
  if (RedrawPending) {
    RedrawPending = 0;
    Writer.forget();
    // curses believes the cursor is as it left it; the terminal has it hidden.
    Drawing = 1;
    terminal_setup::hideCursorAgain();
    afterDrawing();
    CursorState = 0;
    if (Writer.layout() == ScreenLayout::TooSmall) layOut();
  }
  if (!Writer.drawn()) draw(Target);
}

TerminalInput::Hooks TerminalConsole::State::hooks() {
  return {[this] { handleEvents(); }, [this] { return Writer.layout() != ScreenLayout::TooSmall; }};
}

void TerminalConsole::present(const VideoMemory& screen) {
  if (Impl->Finished) return;
  Impl->Target = screen;
  Impl->handleEvents();
  if (!Away) Impl->draw(screen);
}

std::string TerminalConsole::pollKey(int timeoutMs) {
  if (Impl->Finished) throw std::logic_error("pollKey after finish");
  return Impl->Input.next(timeoutMs, Impl->hooks());
}

double TerminalConsole::secondsSinceMidnight() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return secondsOfDay(now);
}

std::string TerminalConsole::timeOfDay() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  ::localtime_r(&now.tv_sec, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void TerminalConsole::wait(double seconds) {
  if (Impl->Finished) return;
  Impl->Input.wait(seconds, Impl->hooks());
}

void TerminalConsole::State::ring() {
  if (Away) return;
  Drawing = 1;
  terminal_setup::ring();
  afterDrawing();
}

void TerminalConsole::sound(const Tone& tone) {
  play({tone});
}

void TerminalConsole::play(const std::vector<Tone>& tones) {
  if (Impl->Finished || tones.empty()) return;
  double length = 0;
  for (const Tone& tone : tones) length += tone.Length;
  // A terminal has one sound, the bell: once for the whole music string. The
  // bell has no length to wait out, so the program goes on at once: keys
  // typed after a refused one, or the passes of a search, are never held up
  // by a sound.
  const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  if (Impl->Bell.ring(now, length)) Impl->ring();
}

void TerminalConsole::State::leave(EndMode mode) {
  // The screen as the terminal showed it stays on the normal screen after
  // exit, as text in its colours.
  const std::string text = mode == EndMode::LeaveScreen ? Writer.screenAsText(Target) : "";
  const std::string clearSequence =
      !HasAlternateScreen && mode == EndMode::ClearScreen ? terminfo::capability("clear") : "";
  Drawing = 1;
  // The pen is left as the last cell had it: the shell gets the terminal's own.
  const std::string plain = Writer.plainPen();
  writeAll(TtyOut, plain.data(), plain.size());
  terminal_setup::end();
  Restored = 1;  // the terminal has its settings back and the normal screen
  afterDrawing();
  writeAll(TtyOut, clearSequence.data(), clearSequence.size());
  writeAll(TtyOut, text.data(), text.size());
}

void TerminalConsole::finish(EndMode mode) {
  State& s = *Impl;
  if (s.Finished) return;
  // What the program wrote last stays, also when no key wait showed it.
  if (!Restored) present(Screen);
  s.Finished = true;
  // Ending in the background, the terminal is the shell's: setting it from
  // here would stop the process (SIGTTOU) on its way out.
  if (Away) Restored = 1;
  if (!Restored) s.leave(mode);
  if (!Away) ::tcsetattr(TtyIn, TCSADRAIN, &Original);
  terminal_signals::disarm();
  terminal_setup::release();
  terminal_signals::closeWakePipe();
}

int runOnTerminal(const std::function<void()>& body) {
  std::unique_ptr<TerminalConsole> terminal;
  try {
    terminal = std::make_unique<TerminalConsole>();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  setConsole(terminal.get());
  int result = 0;
  try {
    body();
    terminal->finish(EndMode::LeaveScreen);
  } catch (const std::exception& e) {
    terminal->finish(EndMode::ClearScreen);
    std::cerr << "error: " << e.what() << "\n";
    result = 1;
  } catch (...) {
    terminal->finish(EndMode::ClearScreen);
    std::cerr << "error: unknown exception\n";
    result = 1;
  }
  setConsole(nullptr);
  return result;
}

}  // namespace platform
