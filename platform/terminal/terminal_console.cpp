// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_console.hpp"

// ncurses defines macros (timeout, erase, clear, ...) that clash with C++
// names, so it comes after the standard headers and stays in this file.
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/key_decoder.hpp"
#include "platform/speaker.hpp"
#include "platform/terminal/terminal_signals.hpp"
#include "platform/terminal/terminal_style.hpp"
#include "platform/terminal/terminfo_strings.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// An Esc that starts no sequence within this time is the Esc key.
constexpr auto EscDelay = std::chrono::milliseconds(25);

// How often a program in the background looks whether it has been brought
// forward: soon enough that the screen is back as the shell gives way.
constexpr int AwayLookMs = 50;

const char* const SizeNotice = "Finestra troppo piccola: servono almeno 80 x 24 caratteri";

// The signal side of the terminal: what the handlers and the console share.
using terminal_signals::Active;
using terminal_signals::afterDrawing;
using terminal_signals::Away;
using terminal_signals::dieBy;
using terminal_signals::Drawing;
using terminal_signals::Original;
using terminal_signals::Program;
using terminal_signals::RedrawPending;
using terminal_signals::ResizePending;
using terminal_signals::Restored;
using terminal_signals::restoreNow;
using terminal_signals::TtyIn;
using terminal_signals::TtyOut;
using terminal_signals::WakePipe;
using terminal_signals::writeAll;

struct WindowSize {
  int Rows = 0, Cols = 0;
};

WindowSize windowSize() {
  struct winsize ws {};
  if (::ioctl(TtyOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    return {ws.ws_row, ws.ws_col};
  return {LINES, COLS};
}

double secondsOfDay(const struct timespec& now) {
  struct tm local {};
  ::localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace

// ---------------------------------------------------------------------------

struct TerminalConsole::State {
  SCREEN* Term = nullptr;
  bool Utf8 = false;
  ColourDepth Depth = ColourDepth::None;
  bool CanDim = false;  // dim text in colour: dark grey on 8 colours
  KeyDecoder Decoder{true};
  Clock::time_point LastInput;
  bool Finished = false;
  bool HasAlternateScreen = false;

  // The layout on the terminal.
  enum class Layout { Full, NoSeparator, TooSmall } Mode = Layout::Full;
  int Top = 0, Left = 0;
  WindowSize Size;

  VideoMemory Target;  // the screen the program last presented
  VideoMemory Drawn;   // what the terminal shows of it
  bool DrawnValid = false;
  int CursorState = -1;  // what curs_set was last asked: 0, 1; -1 unknown

  // The terminal's own state as the bytes sent have left it, so that an
  // update sends only what differs: the pen, the line-drawing set, and
  // where the cursor stands (-1: not known, the next cell is addressed).
  PenStrings Strings;
  Pen TermPen;
  int CursorY = -1, CursorX = -1;
  const char* CursorAddress = nullptr;  // cup
  const char* CursorRight = nullptr;    // cuf: n columns right
  std::string ClearAll, EnterLineDrawing, LeaveLineDrawing;
  std::string CursorLeft, CarriageReturn;  // cub1, cr
  int NoColourVideo = 0;
  bool WrapsEarly = false;                // am without xenl: the last cell scrolls the screen
  bool MovesWithAttributes = false;       // msgr
  bool ErasesInColour = false;            // bce
  const char* EraseCharacters = nullptr;  // ech: n cells erased, the cursor kept
  std::string Out;                        // the update being built

  void setUp();
  void layOut();
  void drawNotice();
  void draw(const VideoMemory& screen);
  void drawCell(int row, int col, Cell cell);
  void moveTo(int y, int x);
  void putGlyph(int y, int x, const CellStyle& style, std::string_view text, bool lineDrawing);
  void clearTerminal();
  void send();
  bool cheaperThanAMove(const VideoMemory& screen, int row, int col) const;
  bool clearedAs(Cell cell) const;
  int eraseBlanks(const VideoMemory& screen, int row, int col, bool whole);
  bool screenPosition(int row, int col, int& y, int& x) const;
  void handleEvents();
  void readInput(bool keep);
  void waitFor(double seconds);
  void ring();
  BellPacer Bell;  // beeps faster than their length are one bell
  void leave(EndMode mode);
  std::string screenAsText() const;
};

TerminalConsole::TerminalConsole() : Impl(std::make_unique<State>()) {
  if (Active) throw std::logic_error("only one TerminalConsole at a time");
  if (!::isatty(TtyIn) || !::isatty(TtyOut))
    throw std::runtime_error(
        "Questo programma va avviato in un terminale: standard input e standard output "
        "non lo sono.");
  if (const std::string refusal = terminfo::refusal(TtyOut); !refusal.empty())
    throw std::runtime_error(refusal);
  Impl->setUp();
}

TerminalConsole::~TerminalConsole() {
  try {
    finish(EndMode::LeaveScreen);
  } catch (...) {
    restoreNow();
  }
}

void TerminalConsole::State::setUp() {
  // The character set only: numbers stay in the C locale's form.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  Utf8 = codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  Decoder = KeyDecoder(Utf8);

  if (::tcgetattr(TtyIn, &Original) != 0)
    throw std::runtime_error("Impossibile leggere le impostazioni del terminale.");
  terminal_signals::rememberDispositions();

  Term = newterm(nullptr, stdout, stdin);
  if (Term == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("Tipo di terminale sconosciuto: TERM=") +
                             (type != nullptr ? type : "") + ".");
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
  Program = mode;

  if (has_colors() && start_color() == OK) {
    if (tigetflag("RGB") > 0 || COLORS >= 0x1000000)
      Depth = ColourDepth::Direct;
    else if (COLORS >= 16)
      Depth = ColourDepth::Sixteen;
    else if (COLORS >= 8)
      Depth = ColourDepth::Eight;
  }
  // The bit of dim in no_color_video: the terminal cannot dim coloured text.
  constexpr int NoColourDim = 16;
  const int noColourVideo = tigetnum("ncv");
  CanDim = terminfo::usable(tigetstr("dim")) &&
           !(noColourVideo > 0 && (noColourVideo & NoColourDim) != 0);

  NoColourVideo = noColourVideo;
  Strings.Reset = terminfo::capability("sgr0");
  Strings.Bold = terminfo::capability("bold");
  Strings.Dim = terminfo::capability("dim");
  Strings.Blink = terminfo::capability("blink");
  Strings.Reverse = terminfo::capability("rev");
  if (Depth != ColourDepth::None) {
    Strings.DefaultPair = terminfo::capability("op");
    const char* setaf = tigetstr("setaf");
    const char* setab = tigetstr("setab");
    if (terminfo::usable(setaf))
      Strings.Foreground = [setaf](std::int32_t c) { return terminfo::padded(tiparm(setaf, c)); };
    if (terminfo::usable(setab))
      Strings.Background = [setab](std::int32_t c) { return terminfo::padded(tiparm(setab, c)); };
  }
  CursorAddress = tigetstr("cup");
  CursorRight = terminfo::usable(tigetstr("cuf")) ? tigetstr("cuf") : nullptr;
  ClearAll = terminfo::capability("clear");
  CursorLeft = terminfo::capability("cub1");
  CarriageReturn = terminfo::capability("cr");
  EnterLineDrawing = terminfo::capability("smacs");
  LeaveLineDrawing = terminfo::capability("rmacs");
  WrapsEarly = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  MovesWithAttributes = tigetflag("msgr") > 0;
  ErasesInColour = tigetflag("bce") > 0;
  EraseCharacters = terminfo::usable(tigetstr("ech")) ? tigetstr("ech") : nullptr;

  const std::string exitAlternate = terminfo::capability("rmcup");
  HasAlternateScreen = !exitAlternate.empty();
  terminal_signals::keepSequences(
      terminfo::capability("sgr0") + terminfo::capability("cnorm") + exitAlternate,
      terminfo::capability("smcup") + terminfo::capability("civis"));
  terminal_signals::arm();

  Drawing = 1;
  curs_set(0);
  afterDrawing();
  CursorState = 0;
  layOut();
}

bool TerminalConsole::State::screenPosition(int row, int col, int& y, int& x) const {
  x = Left + col - 1;
  switch (Mode) {
    case Layout::Full:
      y = Top + row - 1;
      return true;
    case Layout::NoSeparator:
      if (row == 24) return false;
      y = row == 25 ? 23 : row - 1;
      return true;
    case Layout::TooSmall:
      return false;
  }
  return false;
}

void TerminalConsole::State::layOut() {
  const bool wasTooSmall = Mode == Layout::TooSmall;
  Size = windowSize();
  if (Size.Rows != LINES || Size.Cols != COLS) resizeterm(Size.Rows, Size.Cols);
  if (Size.Cols >= ScreenCols && Size.Rows >= ScreenRows) {
    Mode = Layout::Full;
    Top = (Size.Rows - ScreenRows) / 2;
  } else if (Size.Cols >= ScreenCols && Size.Rows == ScreenRows - 1) {
    Mode = Layout::NoSeparator;
    Top = 0;
  } else {
    Mode = Layout::TooSmall;
  }
  Left = Mode == Layout::TooSmall ? 0 : (Size.Cols - ScreenCols) / 2;
  // Keys typed at the notice while the program was not reading are still in
  // the terminal's buffer: they go too, so that none acts on a screen the
  // user did not see.
  if (wasTooSmall && Mode != Layout::TooSmall) ::tcflush(TtyIn, TCIFLUSH);
  // The next update clears the terminal and draws everything again.
  DrawnValid = false;
}

namespace {

// The colours the terminal is cleared with, and the notice drawn in: white
// on black where there are colours (curses' first pair), plain otherwise.
CellStyle blankStyle(ColourDepth depth) {
  return depth == ColourDepth::None ? CellStyle{} : CellStyle{7, 0};
}

}  // namespace

void TerminalConsole::State::drawNotice() {
  // The notice, word-wrapped to the width there is, in the middle.
  std::vector<std::string> lines{""};
  std::string text = std::string(SizeNotice) + " (ora " + std::to_string(Size.Cols) + " x " +
                     std::to_string(Size.Rows) + ")";
  std::size_t start = 0;
  const auto width = static_cast<std::size_t>(std::max(1, Size.Cols));
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.push_back("");
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word.substr(0, width);
    start = end + 1;
  }
  int y = std::max(0, (Size.Rows - static_cast<int>(lines.size())) / 2);
  const CellStyle blank = blankStyle(Depth);
  for (const std::string& line : lines) {
    if (y >= Size.Rows) break;
    const int x = std::max(0, (Size.Cols - static_cast<int>(line.size())) / 2);
    for (std::size_t i = 0; i < line.size() && x + static_cast<int>(i) < Size.Cols; ++i)
      putGlyph(y, x + static_cast<int>(i), blank, std::string_view(&line[i], 1), false);
    ++y;
  }
}

void TerminalConsole::State::moveTo(int y, int x) {
  if (CursorY == y && CursorX == x) return;
  // Some terminals cannot move in bold or reverse: the pen goes first.
  const CellStyle& pen = TermPen.Style;
  if (!MovesWithAttributes && (pen.Bold || pen.Dim || pen.Blink || pen.Reverse)) {
    Out += Strings.Reset;
    TermPen = Pen{true, CellStyle{}, false};
  }
  std::string move = terminfo::padded(tiparm(CursorAddress, y, x));
  // On the same line a relative move is often shorter than an address:
  // further along, n columns right; a little back, a backspace or two (the
  // field cursor after a typed character); to the start, a carriage return.
  if (CursorY == y && CursorX >= 0) {
    std::string relative;
    if (x > CursorX && CursorRight != nullptr)
      relative = terminfo::padded(tiparm(CursorRight, x - CursorX));
    else if (x == 0)
      relative = CarriageReturn;
    else if (x < CursorX && !CursorLeft.empty())
      for (int n = CursorX - x; n > 0 && relative.size() < move.size(); --n) relative += CursorLeft;
    if (!relative.empty() && relative.size() < move.size()) move = std::move(relative);
  }
  Out += move;
  CursorY = y;
  CursorX = x;
}

void TerminalConsole::State::putGlyph(int y, int x, const CellStyle& style, std::string_view text,
                                      bool lineDrawing) {
  // On a terminal that wraps at once, the bottom right cell would scroll the
  // whole screen up a line: it stays as it is.
  if (WrapsEarly && y == Size.Rows - 1 && x == Size.Cols - 1) return;
  moveTo(y, x);
  Out += changePen(TermPen, style, Strings);
  if (lineDrawing != TermPen.LineDrawing) {
    Out += lineDrawing ? EnterLineDrawing : LeaveLineDrawing;
    TermPen.LineDrawing = lineDrawing;
  }
  Out += text;
  // After the last column the terminal may wait to wrap or may have
  // wrapped: the next cell is addressed.
  if (++CursorX >= Size.Cols) CursorY = CursorX = -1;
}

void TerminalConsole::State::clearTerminal() {
  // Whatever was written before (a stop, a shell, another program) leaves
  // the pen unknown: it is reset, then set to the colours cleared with.
  TermPen = Pen{};
  Out += changePen(TermPen, blankStyle(Depth), Strings);
  Out += ClearAll;
  CursorY = CursorX = 0;  // clear homes the cursor
}

void TerminalConsole::State::drawCell(int row, int col, Cell cell) {
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return;
  const auto ch = static_cast<unsigned char>(cell & 0xFF);
  const auto attr = static_cast<unsigned char>(cell >> 8);
  const CellStyle style = withoutNoColourVideo(styleOf(attr, Depth, CanDim), NoColourVideo);
  if (Utf8) {
    putGlyph(y, x, style, utf8Encode(ch == 0 ? U' ' : Cp437[ch]), false);
    return;
  }
  const GlyphFallback& fallback = Cp437Fallback[ch];
  // The terminal's line drawing where it has the glyph, else curses' ASCII
  // stand-in for it, else the table's own.
  chtype c = fallback.LineDrawing != 0 ? NCURSES_ACS(fallback.LineDrawing) : 0;
  const bool lineDrawing = (c & A_ALTCHARSET) != 0;
  char glyph = static_cast<char>(c & A_CHARTEXT);
  if (glyph == 0) glyph = fallback.Ascii;
  putGlyph(y, x, style, std::string_view(&glyph, 1), lineDrawing);
}

// Whether the clear has already drawn `cell`: a blank in the colours the
// terminal was cleared with.
bool TerminalConsole::State::clearedAs(Cell cell) const {
  const auto ch = static_cast<unsigned char>(cell & 0xFF);
  if (ch != ' ' && ch != 0) return false;
  const auto attr = static_cast<unsigned char>(cell >> 8);
  return withoutNoColourVideo(styleOf(attr, Depth, CanDim), NoColourVideo) == blankStyle(Depth);
}

// Whether an unchanged cell is better written again: the cursor stands on
// it, a changed cell follows within a few cells, and every cell up to that
// one is a single byte in the pen the terminal has now. A byte a cell is
// less than any cursor move.
bool TerminalConsole::State::cheaperThanAMove(const VideoMemory& screen, int row, int col) const {
  constexpr int Reach = 3;
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x) || y != CursorY || x != CursorX || !TermPen.Known)
    return false;
  for (int c = col; c <= std::min(ScreenCols, col + Reach); ++c) {
    if (Drawn.at(row, c) != screen.at(row, c)) return true;
    const auto ch = static_cast<unsigned char>(screen.charAt(row, c));
    const CellStyle style =
        withoutNoColourVideo(styleOf(screen.attrAt(row, c), Depth, CanDim), NoColourVideo);
    const bool oneByte = Utf8 ? ch == 0 || Cp437[ch] < 0x80
                              : Cp437Fallback[ch].LineDrawing == 0 && !TermPen.LineDrawing;
    if (!oneByte || !(style == TermPen.Style)) return false;
  }
  return false;
}

// A run of blanks to draw, from `col` on, as one erase where the terminal
// erases in the pen's background (bce): the bar of a menu is mostly
// blanks. Only where the erase and the move after it are shorter than the
// blanks; returns how many cells it drew, 0 for none.
int TerminalConsole::State::eraseBlanks(const VideoMemory& screen, int row, int col, bool whole) {
  if (!ErasesInColour || EraseCharacters == nullptr) return 0;
  const Cell first = screen.at(row, col);
  const auto ch = static_cast<unsigned char>(first & 0xFF);
  if (ch != ' ' && ch != 0) return 0;
  const auto attr = static_cast<unsigned char>(first >> 8);
  const CellStyle style = withoutNoColourVideo(styleOf(attr, Depth, CanDim), NoColourVideo);
  // An erased cell takes the background alone: reverse video would be lost.
  if (style.Reverse || style.Bg < 0) return 0;
  int run = 0;
  for (int c = col; c <= ScreenCols; ++c) {
    const Cell cell = screen.at(row, c);
    const auto cellCh = static_cast<unsigned char>(cell & 0xFF);
    if (!whole && Drawn.at(row, c) == cell) break;
    if ((cell >> 8) != attr || (cellCh != ' ' && cellCh != 0)) break;
    ++run;
  }
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return 0;
  const std::string erase = terminfo::padded(tiparm(EraseCharacters, run));
  constexpr int MoveAfter = 5;  // about what the move to the next cell costs
  if (erase.empty() || static_cast<int>(erase.size()) + MoveAfter >= run) return 0;
  moveTo(y, x);
  Out += changePen(TermPen, style, Strings);
  Out += erase;  // the cursor stays where it was
  return run;
}

void TerminalConsole::State::send() {
  writeAll(TtyOut, Out.data(), Out.size());
  Out.clear();
}

void TerminalConsole::State::draw(const VideoMemory& screen) {
  Out.clear();
  const bool whole = !DrawnValid;
  if (whole) {
    clearTerminal();
    if (Mode == Layout::TooSmall) drawNotice();
  }
  if (Mode != Layout::TooSmall) {
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col) {
        Cell cell = screen.at(row, col);
        if (whole ? clearedAs(cell)
                  : Drawn.at(row, col) == cell && !cheaperThanAMove(screen, row, col))
          continue;
        if (const int erased = eraseBlanks(screen, row, col, whole); erased > 0) {
          col += erased - 1;
          continue;
        }
        drawCell(row, col, cell);
      }
  }
  Drawn = screen;
  DrawnValid = true;

  int y = 0, x = 0;
  const bool cursorShown =
      screen.CursorVisible &&
      screenPosition(screen.CursorRow, std::min(screen.CursorCol, ScreenCols), y, x);
  if (cursorShown) moveTo(y, x);
  const bool cursorChanged = CursorState != (cursorShown ? 1 : 0);
  if (Out.empty() && !cursorChanged) return;
  Drawing = 1;
  // The cursor is hidden before the cells are drawn and shown after, so it
  // is never seen running over the screen.
  if (cursorChanged && !cursorShown) curs_set(0);
  send();
  if (cursorChanged && cursorShown) curs_set(1);
  CursorState = cursorShown ? 1 : 0;
  afterDrawing();
}

void TerminalConsole::State::handleEvents() {
  if (WakePipe[0] >= 0) {
    char drain[64];
    while (::read(WakePipe[0], drain, sizeof drain) > 0) {
    }
  }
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
    DrawnValid = false;
    // curses believes the cursor is as it left it; the terminal has it hidden.
    Drawing = 1;
    curs_set(1);
    curs_set(0);
    afterDrawing();
    CursorState = 0;
    if (Mode == Layout::TooSmall) {
      layOut();
    }
  }
  if (!DrawnValid) draw(Target);
}

// Input typed while the size notice hides the screen is read and dropped
// (keep false): those keys were typed blind.
void TerminalConsole::State::readInput(bool keep) {
  char buffer[256];
  ssize_t n = ::read(TtyIn, buffer, sizeof buffer);
  if (n > 0) {
    if (!keep) return;
    Decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    LastInput = Clock::now();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // Sent to the background between the look and the read: the read fails
  // (SIGTTIN is ignored) instead of stopping the process, and the keys stay
  // for whoever has the terminal now.
  if (n < 0 && errno == EIO && !terminal_signals::inForeground()) {
    Away = 1;
    return;
  }
  // End of input: the terminal has gone. Waiting for keys that cannot come
  // would spin for ever, so the program ends as on a hang-up.
  dieBy(SIGHUP);
}

void TerminalConsole::present(const VideoMemory& screen) {
  if (Impl->Finished) return;
  Impl->Target = screen;
  Impl->handleEvents();
  if (!Away) Impl->draw(screen);
}

std::string TerminalConsole::pollKey(int timeoutMs) {
  State& s = *Impl;
  if (s.Finished) throw std::logic_error("pollKey after finish");
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  bool polled = false;
  for (;;) {
    s.handleEvents();
    const Clock::time_point now = Clock::now();
    const bool shown = s.Mode != State::Layout::TooSmall;
    // Away, the terminal is not read: in the background a read would stop
    // the process, and restarted after SIGCONT it would wait for a key
    // before the screen came back, and take that key. Keys read before
    // wait until the terminal is ours again, as they wait for the notice.
    const bool ours = !Away;
    if (shown && ours) {
      const bool quiet = s.Decoder.waiting() && now - s.LastInput >= EscDelay;
      std::string key = s.Decoder.next(quiet);
      if (!key.empty()) return key;
    }
    if (polled && timeoutMs >= 0 && now >= deadline) return "";

    int waitMs = -1;
    if (timeoutMs >= 0)
      waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                    std::max(deadline - now, Clock::duration::zero()))
                                    .count());
    if (shown && ours && s.Decoder.waiting()) {
      auto escLeft = std::chrono::ceil<std::chrono::milliseconds>(
          std::max(s.LastInput + EscDelay - now, Clock::duration::zero()));
      waitMs = waitMs < 0 ? static_cast<int>(escLeft.count())
                          : std::min(waitMs, static_cast<int>(escLeft.count()));
    }
    // A negative descriptor is left out by poll; SIGCONT, which takes the
    // terminal again, ends the wait in any case.
    if (!ours) waitMs = waitMs < 0 ? AwayLookMs : std::min(waitMs, AwayLookMs);
    struct pollfd fds[2] = {{ours ? TtyIn : -1, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    int ready = ::poll(fds, WakePipe[0] >= 0 ? 2 : 1, waitMs);
    polled = true;
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot wait for the keyboard");
    }
    if (fds[0].revents & POLLIN) {
      s.readInput(shown);
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      dieBy(SIGHUP);
    }
  }
}

void TerminalConsole::State::waitFor(double seconds) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, seconds)));
  for (;;) {
    handleEvents();
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    int waitMs = static_cast<int>(left.count());
    if (Away) waitMs = std::min(waitMs, AwayLookMs);
    // Keys typed meanwhile stay in the terminal's buffer for the next key wait.
    struct pollfd fd = {WakePipe[0], POLLIN, 0};
    ::poll(&fd, WakePipe[0] >= 0 ? 1 : 0, waitMs);
  }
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
  Impl->waitFor(seconds);
}

void TerminalConsole::State::ring() {
  if (Away) return;
  Drawing = 1;
  beep();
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

std::string TerminalConsole::State::screenAsText() const {
  // The screen as the terminal showed it, for the normal screen after exit:
  // rows as text in their colours, trailing empty rows left out.
  const std::string sgr0 = terminfo::capability("sgr0");
  const std::string bold = terminfo::capability("bold");
  const std::string blink = terminfo::capability("blink");
  const std::string reverse = terminfo::capability("rev");
  const std::string dim = terminfo::capability("dim");
  const char* setaf = tigetstr("setaf");
  const char* setab = tigetstr("setab");
  const bool autoWrapEarly = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  const int width = std::min(ScreenCols, Size.Cols - (autoWrapEarly ? 1 : 0));

  std::vector<int> rows;
  for (int row = 1; row <= ScreenRows; ++row)
    if (!(Mode == Layout::NoSeparator && row == 24)) rows.push_back(row);
  auto blankRow = [&](int row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      unsigned char ch = Target.charAt(row, col);
      if (ch != ' ' && ch != 0 && ch != 0xFF) return false;
    }
    return true;
  };
  while (!rows.empty() && blankRow(rows.back())) rows.pop_back();

  std::string out;
  for (int row : rows) {
    int lastAttr = -1;
    for (int col = 1; col <= width; ++col) {
      const unsigned char ch = Target.charAt(row, col);
      const unsigned char attr = Target.attrAt(row, col);
      if (attr != lastAttr) {
        const CellStyle style = styleOf(attr, Depth, CanDim);
        out += sgr0;
        if (style.Bold) out += bold;
        if (style.Dim) out += dim;
        if (style.Blink) out += blink;
        if (style.Reverse) out += reverse;
        if (style.Fg >= 0 && terminfo::usable(setaf))
          out += terminfo::padded(tiparm(setaf, style.Fg));
        if (style.Bg >= 0 && terminfo::usable(setab))
          out += terminfo::padded(tiparm(setab, style.Bg));
        lastAttr = attr;
      }
      if (Utf8)
        out += utf8Encode(ch == 0 ? U' ' : Cp437[ch]);
      else
        out += Cp437Fallback[ch].Ascii;
    }
    out += sgr0;
    out += "\r\n";
  }
  return out;
}

void TerminalConsole::State::leave(EndMode mode) {
  std::string text = mode == EndMode::LeaveScreen ? screenAsText() : "";
  const std::string clearSequence =
      !HasAlternateScreen && mode == EndMode::ClearScreen ? terminfo::capability("clear") : "";
  Drawing = 1;
  // The pen is left as the last cell had it: the shell gets the terminal's own.
  Out = Strings.Reset + Strings.DefaultPair;
  send();
  endwin();
  Restored = 1;  // endwin put back the settings and left the alternate screen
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
  if (s.Term != nullptr) {
    delscreen(s.Term);
    s.Term = nullptr;
  }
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
