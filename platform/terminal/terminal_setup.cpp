// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_setup.hpp"

#include "platform/language.hpp"

// ncurses defines macros (timeout, erase, clear, ...) that clash with C++
// names, so it comes after the standard headers and stays in this file.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/terminal/terminal_signals.hpp"
#include "platform/terminal/terminfo_strings.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

namespace platform::terminal_setup {

namespace {

SCREEN* Term = nullptr;

using terminal_signals::TtyIn;
using terminal_signals::TtyOut;

// A string of `name` with numbers in it, rendered for the terminal; an
// empty function where the terminal has none.
template <typename... Numbers>
std::function<std::string(Numbers...)> parameterised(const char* name) {
  const char* value = tigetstr(name);
  if (!terminfo::usable(value)) return {};
  return [value](Numbers... numbers) { return terminfo::padded(tiparm(value, numbers...)); };
}

ColourDepth colourDepth() {
  if (!has_colors() || start_color() != OK) return ColourDepth::None;
  if (tigetflag("RGB") > 0 || COLORS >= 0x1000000) return ColourDepth::Direct;
  if (COLORS >= 16) return ColourDepth::Sixteen;
  if (COLORS >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

TerminalCapabilities capabilities(bool utf8) {
  TerminalCapabilities caps;
  caps.Utf8 = utf8;
  caps.Depth = colourDepth();
  // The bit of dim in no_color_video: the terminal cannot dim coloured text.
  constexpr int NoColourDim = 16;
  caps.NoColourVideo = tigetnum("ncv");
  caps.CanDim = terminfo::usable(tigetstr("dim")) &&
                !(caps.NoColourVideo > 0 && (caps.NoColourVideo & NoColourDim) != 0);

  PenStrings& pen = caps.Pen;
  pen.Reset = terminfo::capability("sgr0");
  pen.Bold = terminfo::capability("bold");
  pen.Dim = terminfo::capability("dim");
  pen.Blink = terminfo::capability("blink");
  pen.Reverse = terminfo::capability("rev");
  // Only an sgr that sets the line-drawing set too (its ninth parameter)
  // leaves the terminal as sgr0 would.
  if (const char* sgr = tigetstr("sgr"); terminfo::usable(sgr) && std::strstr(sgr, "%p9"))
    pen.Attributes = [sgr](const CellStyle& style) {
      return terminfo::padded(tiparm(sgr, 0, 0, style.Reverse ? 1 : 0, style.Blink ? 1 : 0,
                                     style.Dim ? 1 : 0, style.Bold ? 1 : 0, 0, 0, 0));
    };
  if (caps.Depth != ColourDepth::None) {
    pen.DefaultPair = terminfo::capability("op");
    pen.Foreground = parameterised<std::int32_t>("setaf");
    pen.Background = parameterised<std::int32_t>("setab");
  }
  caps.CursorAddress = parameterised<int, int>("cup");
  caps.CursorRight = parameterised<int>("cuf");
  caps.EraseCharacters = parameterised<int>("ech");
  caps.ClearAll = terminfo::capability("clear");
  caps.ClearToEndOfLine = terminfo::capability("el");
  caps.CursorLeft = terminfo::capability("cub1");
  caps.CarriageReturn = terminfo::capability("cr");
  caps.EnterLineDrawing = terminfo::capability("smacs");
  caps.LeaveLineDrawing = terminfo::capability("rmacs");
  caps.EnableLineDrawing = terminfo::capability("enacs");
  if (const char* set = tigetstr("acsc"); terminfo::usable(set)) caps.LineDrawingSet = set;
  caps.WrapsEarly = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  caps.MovesWithAttributes = tigetflag("msgr") > 0;
  caps.ErasesInColour = tigetflag("bce") > 0;
  return caps;
}

}  // namespace

Terminal setUp() {
  Terminal terminal;
  // The character set only: numbers stay in the C locale's form. A locale
  // the environment names but the machine lacks keeps its character set:
  // UTF-8 through C.UTF-8, which every system has.
  if (std::setlocale(LC_CTYPE, "") == nullptr &&
      platform::utf8Named([](const char* name) { return std::getenv(name); }) &&
      std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    std::setlocale(LC_CTYPE, "C.utf8");
  const char* codeset = nl_langinfo(CODESET);
  terminal.Utf8 = codeset != nullptr &&
                  (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

  if (::tcgetattr(TtyIn, &terminal_signals::Original) != 0)
    throw std::runtime_error(
        platform::trUtf8("Impossibile leggere le impostazioni del terminale."));
  terminal_signals::rememberDispositions();

  Term = newterm(nullptr, stdout, stdin);
  if (Term == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(
        platform::fill(platform::trUtf8("Tipo di terminale sconosciuto: TERM=%s."),
                       {type != nullptr ? type : ""}));
  }
  set_term(Term);
  cbreak();  // Ctrl+C, Ctrl+Z and Ctrl+\ still send their signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut a screen update short for a key
  leaveok(stdscr, TRUE);
  // Ctrl+S and Ctrl+Q are keys, not flow control; bytes arrive as they are.
  struct termios mode {};
  ::tcgetattr(TtyIn, &mode);
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  ::tcsetattr(TtyIn, TCSADRAIN, &mode);
  def_prog_mode();
  terminal_signals::Program = mode;

  terminal.Capabilities = capabilities(terminal.Utf8);

  const std::string exitAlternate = terminfo::capability("rmcup");
  terminal.HasAlternateScreen = !exitAlternate.empty();
  terminal_signals::keepSequences(
      terminfo::capability("sgr0") + terminfo::capability("cnorm") + exitAlternate,
      terminfo::capability("smcup") + terminfo::capability("civis"));
  terminal_signals::arm();
  return terminal;
}

void showCursor(bool shown) {
  curs_set(shown ? 1 : 0);
}

void hideCursorAgain() {
  curs_set(1);
  curs_set(0);
}

void ring() {
  beep();
}

void takeSize(int& rows, int& cols) {
  struct winsize ws {};
  if (::ioctl(TtyOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = LINES;
    cols = COLS;
  }
  if (rows != LINES || cols != COLS) resizeterm(rows, cols);
}

void end() {
  endwin();
}

void release() {
  if (Term != nullptr) {
    delscreen(Term);
    Term = nullptr;
  }
}

}  // namespace platform::terminal_setup
