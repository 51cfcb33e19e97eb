// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The terminfo side of the terminal console, apart from curses' own header:
// term.h names every capability as a macro (lines, tone, bell, ...), which
// would clash with ordinary names there.
namespace platform::terminfo {

// Whether a string of tigetstr is there (it answers null or -1 otherwise).
bool usable(const char* value);

// A terminal string as the terminal must get it, rendered through tputs for
// the current terminal (curses set up): padding such as the vt100's "$<2>"
// becomes pad characters or nothing, never text. Empty where not usable.
std::string padded(const char* value);

// A capability of the current terminal, padded; empty where it has none.
std::string capability(const char* name);

// Why the program cannot use the terminal its TERM names, as a sentence to
// show the user; empty when it can. Asks terminfo only (for the terminal on
// `fd`), before curses touches the terminal, so a refusal leaves it as it
// was.
std::string refusal(int fd);

}  // namespace platform::terminfo
