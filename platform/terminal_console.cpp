// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_console.hpp"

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

#include "platform/cp437.hpp"
#include "platform/key_decoder.hpp"
#include "platform/speaker.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/terminal_style.hpp"
#include "platform/terminfo_strings.hpp"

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
  VideoMemory Drawn;   // what stdscr holds of it
  bool DrawnValid = false;
  int CursorState = -1;  // what curs_set was last asked: 0, 1; -1 unknown
  int Pairs[256] = {};   // colour pair of each style key, 0 none yet
  int NextPair = 1;

  void setUp();
  void layOut();
  void drawNotice();
  void draw(const VideoMemory& screen);
  void drawCell(int row, int col, Cell cell);
  int pairFor(const CellStyle& style, int key);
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
  wattrset(stdscr, A_NORMAL);
  wbkgdset(stdscr, ' ');
  werase(stdscr);
  DrawnValid = false;
  if (Mode == Layout::TooSmall) drawNotice();
}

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
  for (const std::string& line : lines) {
    if (y >= Size.Rows) break;
    mvwaddnstr(stdscr, y++, std::max(0, (Size.Cols - static_cast<int>(line.size())) / 2),
               line.c_str(), Size.Cols);
  }
}

int TerminalConsole::State::pairFor(const CellStyle& style, int key) {
  if (Depth == ColourDepth::None) return 0;
  if (Pairs[key] != 0) return Pairs[key];
  if (NextPair >= COLOR_PAIRS) return 0;  // the terminal has no more: its default colours
  int pair = NextPair++;
  if (init_extended_pair(pair, style.Fg, style.Bg) != OK) return 0;
  Pairs[key] = pair;
  return pair;
}

void TerminalConsole::State::drawCell(int row, int col, Cell cell) {
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return;
  const auto ch = static_cast<unsigned char>(cell & 0xFF);
  const auto attr = static_cast<unsigned char>(cell >> 8);
  const CellStyle style = styleOf(attr, Depth, CanDim);
  // The pair is keyed by what it shows, so that 8-colour terminals share pairs.
  const int key = Depth == ColourDepth::Eight ? ((style.Fg & 7) | (style.Bg << 3)) : (attr & 0x7F);
  const int pair = pairFor(style, key);
  attr_t attrs = A_NORMAL;
  if (style.Bold) attrs |= A_BOLD;
  if (style.Blink) attrs |= A_BLINK;
  if (style.Reverse) attrs |= A_REVERSE;
  if (style.Dim) attrs |= A_DIM;
  if (Utf8) {
    wchar_t glyph[2] = {static_cast<wchar_t>(ch == 0 ? U' ' : Cp437[ch]), L'\0'};
    cchar_t cc;
    setcchar(&cc, glyph, attrs, 0, &pair);
    mvwadd_wch(stdscr, y, x, &cc);
  } else {
    const GlyphFallback& fallback = Cp437Fallback[ch];
    chtype c = fallback.LineDrawing != 0
                   ? NCURSES_ACS(fallback.LineDrawing)
                   : static_cast<chtype>(static_cast<unsigned char>(fallback.Ascii));
    if (c == 0) c = static_cast<chtype>(static_cast<unsigned char>(fallback.Ascii));
    mvwaddch(stdscr, y, x, c | attrs | (pair <= 255 ? COLOR_PAIR(pair) : 0));
  }
}

void TerminalConsole::State::draw(const VideoMemory& screen) {
  bool changed = !DrawnValid;
  if (Mode != Layout::TooSmall) {
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col) {
        Cell cell = screen.at(row, col);
        if (DrawnValid && Drawn.at(row, col) == cell) continue;
        drawCell(row, col, cell);
        changed = true;
      }
  }
  Drawn = screen;
  DrawnValid = true;

  int y = 0, x = 0;
  const bool cursorShown =
      screen.CursorVisible &&
      screenPosition(screen.CursorRow, std::min(screen.CursorCol, ScreenCols), y, x);
  if (cursorShown) {
    leaveok(stdscr, FALSE);
    if (getcury(stdscr) != y || getcurx(stdscr) != x) changed = true;
    wmove(stdscr, y, x);
  } else {
    leaveok(stdscr, TRUE);
  }
  const bool cursorChanged = CursorState != (cursorShown ? 1 : 0);
  if (!changed && !cursorChanged) return;
  Drawing = 1;
  if (cursorChanged) {
    curs_set(cursorShown ? 1 : 0);
    CursorState = cursorShown ? 1 : 0;
  }
  wnoutrefresh(stdscr);
  doupdate();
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
    clearok(curscr, TRUE);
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
