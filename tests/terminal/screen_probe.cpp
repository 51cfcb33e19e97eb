// SPDX-License-Identifier: GPL-3.0-or-later
// A known screen on the terminal console, for the real-terminal tests: every
// code page 437 glyph, every colour pair, blinking cells, a clock, and the DOS
// bytes of each key read. Control keys drive the ways out:
//   Ctrl+X  end (the screen stays in the terminal; with --clear, cleared)
//   Ctrl+E  an exception out of the program      Ctrl+T  std::terminate
//   Ctrl+B  the calculators' beep                Ctrl+G  the attention beep
//   Ctrl+L  a line entry                         Ctrl+W  a wait of 1 s
//   Ctrl+R  the colour grid turned on by 0x35 attributes (blinking, bright
//           and dark grey cells come and go, as in an ordinary update)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/line_entry.hpp"
#include "platform/speaker.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "platform/video_memory.hpp"

namespace {

using namespace platform;

constexpr unsigned char TitleColours = 0x4F;  // bright white on red
constexpr unsigned char Plain = 0x07;
constexpr unsigned char Separator = 0x70;  // black on light grey

// Every colour pair: row 5 + background, column 42 + 2 * foreground, each
// attribute moved on by `turn`.
void drawColourGrid(int turn) {
  const char* hex = "0123456789ABCDEF";
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      Screen.at(5 + bg, 42 + 2 * fg) = makeCell(static_cast<unsigned char>(hex[fg]),
                                                static_cast<unsigned char>((fg | bg << 4) + turn));
}

void drawScreen() {
  clearScreen(Plain);
  writeText(1, 1, cp437("┌"), TitleColours);
  QFILL(1, 2, 1, 78, 0xC4, TitleColours);
  writeText(1, 80, cp437("┐"), TitleColours);
  QFILL(2, 1, 1, 80, ' ', TitleColours);
  writeText(2, 1, cp437("│ Prova del terminale   ┌ ─ ┐ │ └ ┘ ═ ▒ ▄ █ √ ² ° ► ◄ ↑ ↓ → ←"),
            TitleColours);
  writeText(2, 80, cp437("│"), TitleColours);
  writeText(3, 1, cp437("└"), TitleColours);
  QFILL(3, 2, 1, 78, 0xC4, TitleColours);
  writeText(3, 80, cp437("┘"), TitleColours);

  // Every glyph: row 5 + high nibble, column 6 + 2 * low nibble.
  const char* hex = "0123456789ABCDEF";
  for (int high = 0; high < 16; ++high) {
    writeText(5 + high, 2, std::string{hex[high], '_'}, Plain);
    for (int low = 0; low < 16; ++low)
      Screen.at(5 + high, 6 + 2 * low) =
          makeCell(static_cast<unsigned char>(high * 16 + low), Plain);
  }
  for (int bg = 0; bg < 8; ++bg) writeText(5 + bg, 39, std::string{'b', hex[bg]}, Plain);
  drawColourGrid(0);
  writeText(14, 42, "LAMPEGGIA", 0x8E);  // bit 7: blinking yellow on black
  writeText(14, 54, "campo", Plain);
  QFILL(24, 1, 1, 80, 0xDC, Separator);
  writeText(25, 1, "^X fine  ^E eccezione  ^T terminate  ^B ^G beep  ^L riga  ^W attesa", Plain);
}

std::string decimalBytes(const std::string& key) {
  std::string out;
  for (unsigned char ch : key) out += (out.empty() ? "" : " ") + std::to_string(ch);
  return out;
}

std::string elapsedMs(double start) {
  return std::to_string(static_cast<long>((console().secondsSinceMidnight() - start) * 1000));
}

void show(int row, const std::string& text) {
  QFILL(row, 40, 1, 41, ' ', Plain);
  writeText(row, 40, text, Plain);
}

// The key wait of the programs: the clock and a blinking field cursor stay
// current, and the poll sleeps until the next change of either.
std::string readKey() {
  constexpr double Blink = 0.25;
  static double lastBlink = -1;
  static bool phase = false;
  for (;;) {
    Console& c = console();
    const std::string time = c.timeOfDay();
    writeText(24, 71, "[" + time + "]", Separator);
    double now = c.secondsSinceMidnight();
    if (lastBlink < 0 || now - lastBlink >= Blink || now < lastBlink) {
      phase = !phase;
      QATTR(14, 60, 1, 1, phase ? 0x07 : 0x70);
      lastBlink = now;
    }
    const double untilBlink = Blink - (now - lastBlink);
    const double untilSecond = 1.0 - (now - static_cast<long>(now));
    const int timeout = static_cast<int>(std::min(untilBlink, untilSecond) * 1000) + 1;
    std::string key = pollKey(timeout);
    if (!key.empty()) return key;
  }
}

void probe(bool clear) {
  drawScreen();
  int count = 0;
  int turn = 0;
  for (;;) {
    std::string key = readKey();
    ++count;
    show(17, "Tasto " + std::to_string(count) + ": " + decimalBytes(key));
    if (key == "\x18") break;
    if (key == "\x12") drawColourGrid(turn += 0x35);
    if (key == "\x05") throw std::runtime_error("eccezione di prova");
    if (key == "\x14") std::terminate();
    if (key == "\x02") {
      const double start = console().secondsSinceMidnight();
      calculatorBeep();
      show(19, "beep 800 Hz finito in " + elapsedMs(start) + " ms");
    }
    if (key == "\x07") {
      const double start = console().secondsSinceMidnight();
      playMusic("o4l24ao4l24g");
      show(19, "beep o4l24ao4l24g finito in " + elapsedMs(start) + " ms");
    }
    if (key == "\x17") {
      show(19, "attesa...");
      platform::wait(1.0);
      show(19, "attesa finita");
    }
    if (key == "\x0c") {
      show(20, "Riga: ");
      std::string line = enterLine(0x1F);
      show(21, "Letta: [" + line + "]");
    }
  }
  console().finish(clear ? EndMode::ClearScreen : EndMode::LeaveScreen);
}

}  // namespace

int main(int argc, char** argv) {
  const bool clear = argc > 1 && std::string_view(argv[1]) == "--clear";
  return platform::runOnTerminal([clear] { probe(clear); });
}
