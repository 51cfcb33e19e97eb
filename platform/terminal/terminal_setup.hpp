// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/terminal/screen_writer.hpp"

// The terminal's set-up on curses, and the few things the console still asks
// curses for (the cursor's visibility, the bell, the size, the end); only
// the terminal console includes it. Everything else reaches the terminal
// through the screen writer's bytes.
namespace platform::terminal_setup {

// What the set-up found.
struct Terminal {
  bool Utf8 = false;
  TerminalCapabilities Capabilities;
  bool HasAlternateScreen = false;  // the program draws on a screen of its own
};

// Takes the terminal for the program: the locale's character set, the
// terminal's modes (keys as they come, no echo, no flow control), its
// capabilities, and the signal handlers armed with the bytes that give the
// terminal back. Throws std::runtime_error where the terminal cannot be
// used.
Terminal setUp();

// What curses was last asked to show of the cursor is shown (or hidden).
void showCursor(bool shown);
// The cursor as curses believes it, made what the terminal shows: hidden.
void hideCursorAgain();
void ring();
// The terminal's size, from the terminal itself, curses told of it.
void takeSize(int& rows, int& cols);
// The terminal back as the set-up found it (modes, normal screen).
void end();
// The set-up's memory freed, after end.
void release();

}  // namespace platform::terminal_setup
