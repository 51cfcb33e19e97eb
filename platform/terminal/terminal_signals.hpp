// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The terminal console's signal handling, apart from the console itself;
// only the terminal console includes it. The handlers may only use
// async-signal-safe calls, so everything they write is worked out before,
// and they never allocate or lock: they restore the terminal from buffers
// filled beforehand, or set a flag and wake the main loop through the
// self-pipe.
#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string>

namespace platform::terminal_signals {

// What the handlers and the console share.
extern volatile sig_atomic_t Active;    // a TerminalConsole has the terminal
extern volatile sig_atomic_t Restored;  // the terminal is back as it was
extern volatile sig_atomic_t Drawing;   // ncurses is writing: restoring now would garble
extern volatile sig_atomic_t ResizePending;
extern volatile sig_atomic_t RedrawPending;
// The terminal is not the program's now: handed back for a stop, or the
// process goes on in the background. Nothing is drawn or read meanwhile;
// SIGCONT in the foreground takes the terminal again, and so does the
// console once it finds itself brought forward (takeBack).
extern volatile sig_atomic_t Away;

extern int TtyIn, TtyOut;
extern int WakePipe[2];          // the self-pipe: the read end wakes the main loop
extern struct termios Original;  // as the program found the terminal
extern struct termios Program;   // as the program uses it

// Notes how every signal is handled before the console takes any, so that
// disarm can put it back.
void rememberDispositions();

// The bytes that give the terminal back (attributes off, cursor on,
// alternate screen left) and that take it again (alternate screen entered,
// cursor off), rendered beforehand, padding included, so that the handlers
// only write bytes. Each is cut to the room there is for it.
void keepSequences(const std::string& restore, const std::string& setup);

// Opens the self-pipe and installs the handlers: termination signals
// restore the terminal and end the process as the signal would (once the
// drawing has ended), crashes restore it and re-raise, SIGTSTP hands it
// back and SIGCONT takes it again (or, in the background, notes that it is
// away), SIGWINCH asks for a new layout; and std::terminate and exit
// restore it too. SIGTTIN is ignored, so that a read from the terminal in
// the background fails (EIO) instead of stopping the process.
void arm();

// The handling as rememberDispositions found it, std::terminate's handler
// as before; the console no longer has the terminal.
void disarm();

// Empties the self-pipe, whose bytes only woke the main loop.
void drainWakePipe();

// Closes the self-pipe.
void closeWakePipe();

// Async-signal-safe: writes all of `data`, or as much as a terminal that
// has gone takes.
void writeAll(int fd, const char* data, std::size_t length);

// Async-signal-safe: the terminal back as the program found it (unless it
// is away, and so no longer the program's to set).
void restoreNow();

// Async-signal-safe: whether the process is the terminal's foreground job.
bool inForeground();

// Async-signal-safe: in the foreground, the terminal set up again (its
// mode, the alternate screen, the cursor hidden) and a redraw of the whole
// screen asked for; in the background, the terminal noted as away. SIGCONT
// does this; so does the console when it finds itself brought forward
// without one (fg gives a job that runs in the background the terminal
// and no signal).
void takeBack();

// Async-signal-safe: ends the process by `sig`, as if it had not been
// caught, with the terminal back.
[[noreturn]] void dieBy(int sig);

// Ends a stretch of drawing (begun with Drawing = 1) and acts on the
// signals that came meanwhile.
void afterDrawing();

}  // namespace platform::terminal_signals
