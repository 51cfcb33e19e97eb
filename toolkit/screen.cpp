// SPDX-License-Identifier: GPL-3.0-or-later
// The screen layout, windows, positioned printing, the status line, the clock
// and the beep.

#include <algorithm>
#include <string>

#include "common/picture.hpp"
#include "common/real.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/speaker.hpp"
#include "record/configuration.hpp"
#include "toolkit/detail.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

using platform::Screen;

namespace {

constexpr int WorkTop = 2, WorkBottom = 22;  // windows live in rows 2-22 and columns 1-79
constexpr int WindowRight = 79;

// The glyphs of the four frame styles.
struct FrameGlyphs {
  std::string TopLeft, TopRight, Horizontal, BottomLeft, BottomRight, Vertical;
};

const FrameGlyphs& frameGlyphs(int style) {
  static const FrameGlyphs Styles[4] = {
      {platform::cp437("┌"), platform::cp437("┐"), platform::cp437("─"), platform::cp437("└"),
       platform::cp437("┘"), platform::cp437("│")},
      {platform::cp437("╔"), platform::cp437("╗"), platform::cp437("═"), platform::cp437("╚"),
       platform::cp437("╝"), platform::cp437("║")},
      {platform::cp437("╓"), platform::cp437("╖"), platform::cp437("─"), platform::cp437("╙"),
       platform::cp437("╜"), platform::cp437("║")},
      {platform::cp437("╒"), platform::cp437("╕"), platform::cp437("═"), platform::cp437("╘"),
       platform::cp437("╛"), platform::cp437("│")},
  };
  return Styles[style < 0 || style > 3 ? 0 : style];
}

// The fill character of each backdrop pattern.
unsigned char backdropFill(int pattern) {
  static const std::string Fills = platform::cp437(" ▒∙· ");
  return static_cast<unsigned char>(Fills[pattern < 0 || pattern > 4 ? 0 : pattern]);
}

std::string repeated(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// The position where window-relative printing starts.
void windowPosition(int row, int col, int& absRow, int& absCol) {
  if (row == 0 && col == 0) {
    absRow = Screen.CursorRow;
    absCol = Screen.CursorCol;
  } else {
    absRow = Windows.CurrentWindow.Top + row;
    absCol = Windows.CurrentWindow.Left + col;
  }
}

void saveCursor(int& row, int& col, bool& visible) {
  row = Screen.CursorRow;
  col = Screen.CursorCol;
  visible = Screen.CursorVisible;
}

void restoreCursor(int row, int col, bool visible) {
  Screen.CursorRow = row;
  Screen.CursorCol = col;
  Screen.CursorVisible = visible;
}

void hiddenCursorAt(int row, int col) {
  Screen.CursorRow = row;
  Screen.CursorCol = col;
  Screen.CursorVisible = false;
}

}  // namespace

void resetToolkit() {
  Windows = {};
  KeyHints = {};
  Input = {};
  Menu = {};
  ItemTable = {};
  Texts = {};
}

unsigned char textAttr(int fg, int bg) {
  int attr = fg + 16 * bg;
  if (fg >= 16) attr += 112;
  return static_cast<unsigned char>(attr);
}

namespace detail {

void windowColoursCurrent() {
  Windows.CurrentFg = Windows.CurrentWindow.Fg;
  Windows.CurrentBg = Windows.CurrentWindow.Bg;
}

void drawClock(const std::string& time) {
  int row, col;
  bool visible;
  saveCursor(row, col, visible);
  printAt(24, 74, "[" + time + "]", 0, 7);
  Input.ShownTime = time;
  restoreCursor(row, col, visible);
}

}  // namespace detail

void fitWindow(int& top, int& left, int& height, int& width) {
  // A frame needs two rows and two columns; anything smaller would draw
  // outside its own rectangle.
  height = std::max(height, 2);
  width = std::max(width, 2);
  if (top < WorkTop || top > WorkBottom - 1) top = WorkTop;
  if (left < 1 || left > WindowRight - 1) left = 1;
  if (top + height - 1 > WorkBottom) {
    top = WorkTop;
    height = WorkBottom - WorkTop + 1;
  }
  if (left + width - 1 > WindowRight) {
    left = 1;
    width = WindowRight;
  }
}

void initScreen(int fg, int bg, int pattern) {
  platform::clearScreen(textAttr(7, 0));
  printAt(1, 1, repeated(platform::cp437("═"), platform::ScreenCols), 0, 7);
  const int bannerCol = platform::ScreenCols - static_cast<int>(Texts.BannerText.size());
  printAt(1, std::max(bannerCol, 1), Texts.BannerText, 0, 7);
  drawBackdrop(fg, bg, pattern);
  hiddenCursorAt(25, 1);
}

void drawBackdrop(int fg, int bg, int pattern) {
  if (record::Config.ColourDisplay == 0) {
    fg = 7;
    bg = 0;
  }
  Windows.CurrentWindow.Fg = fg;
  Windows.CurrentWindow.Bg = bg;
  detail::windowColoursCurrent();
  platform::QFILL(2, 1, 22, 80, backdropFill(pattern), textAttr(fg, bg));
  platform::QFILL(24, 1, 1, 80, static_cast<unsigned char>(platform::cp437("▄")[0]),
                  textAttr(0, 7));
  // Row 24 no longer shows the clock: the next key wait draws it again.
  Input.ShownTime.clear();
  clearStatusLine();
  hiddenCursorAt(2, 1);
}

void openWindow(int top, int left, int height, int width, int fg, int bg, std::string_view title) {
  if (Windows.OpenWindows >= MaxWindows) return;
  fitWindow(top, left, height, width);

  SavedWindow& saved = Windows.WindowStack[Windows.OpenWindows++];
  platform::QSAVE(top, left, height + 1, width + 1, saved.Under.data());
  saved.Window = {top, left, height, width, fg, bg, std::string(title)};

  WindowRecord& current = Windows.CurrentWindow;
  current = saved.Window;
  if (record::Config.ColourDisplay == 0) {
    current.Fg = 0;
    current.Bg = 7;
  }
  platform::QFILL(top, left, height, width, ' ', textAttr(current.Fg, current.Bg));
  drawFrame(top, left, height, width, current.Fg, current.Bg, 0);
  if (!title.empty()) {
    const int col = common::roundCount(left + (width - static_cast<int>(title.size())) / 2.0);
    printAt(top, std::max(col, 1), title, current.Fg, current.Bg);
  }
  if (record::Config.ColourDisplay == 1) {
    platform::QATTR(top + 1, left + width, height, 1, textAttr(8, 0));
    platform::QATTR(top + height, left + 1, 1, width - 1, textAttr(8, 0));
  }
  detail::windowColoursCurrent();
}

void closeWindow() {
  if (Windows.OpenWindows == 0) return;
  const SavedWindow& saved = Windows.WindowStack[--Windows.OpenWindows];
  const WindowRecord& w = saved.Window;
  platform::QREST(w.Top, w.Left, w.Height + 1, w.Width + 1, saved.Under.data());
  if (Windows.OpenWindows == 0) {
    Windows.CurrentWindow = {};
  } else {
    Windows.CurrentWindow = Windows.WindowStack[Windows.OpenWindows - 1].Window;
    // A monochrome display shows every window black on white, also the one
    // that becomes current again.
    if (record::Config.ColourDisplay == 0) {
      Windows.CurrentWindow.Fg = 0;
      Windows.CurrentWindow.Bg = 7;
    }
  }
  detail::windowColoursCurrent();
}

void drawFrame(int top, int left, int height, int width, int fg, int bg, int style) {
  fitWindow(top, left, height, width);
  const FrameGlyphs& g = frameGlyphs(style);
  printAt(top, left, g.TopLeft + repeated(g.Horizontal, width - 2) + g.TopRight, fg, bg);
  for (int row = top + 1; row <= top + height - 2; ++row) {
    printAt(row, left, g.Vertical, fg, bg);
    printAt(row, left + width - 1, g.Vertical, fg, bg);
  }
  printAt(top + height - 1, left, g.BottomLeft + repeated(g.Horizontal, width - 2) + g.BottomRight,
          fg, bg);
}

void printAt(int row, int col, std::string_view text, int fg, int bg) {
  if (row == 0 && col == 0) {
    row = Screen.CursorRow;
    col = Screen.CursorCol;
  }
  Screen.CursorVisible = false;
  Windows.CurrentFg = fg;
  Windows.CurrentBg = bg;
  // Nothing is written outside the screen, whatever a long text or a
  // wrapped line asks for.
  if (row < 1 || row > platform::ScreenRows || col < 1 || col > platform::ScreenCols + 1) return;
  platform::writeText(row, col, text, textAttr(fg, bg));
}

void printInWindow(int row, int col, std::string_view text, int fg, int bg) {
  const WindowRecord& w = Windows.CurrentWindow;
  const int limit = w.Width - 2;  // the last window column inside the frame
  int absRow, absCol;
  windowPosition(row, col, absRow, absCol);
  std::string_view rest = text;
  while (col + static_cast<int>(rest.size()) > limit) {
    const int part = w.Width - 1 - col;
    // A text that starts at or behind the limit has no room to wrap into;
    // it is printed as it is rather than in pieces of nothing.
    if (part < 1) break;
    printAt(absRow, absCol, rest.substr(0, static_cast<std::size_t>(part)), fg, bg);
    rest.remove_prefix(static_cast<std::size_t>(part));
    ++absRow;
  }
  printAt(absRow, absCol, rest, fg, bg);
  detail::windowColoursCurrent();
}

void printNumberInWindow(int row, int col, std::string_view picture, Real value, int fg, int bg) {
  int absRow, absCol;
  windowPosition(row, col, absRow, absCol);
  std::string text = common::formatPicture(picture, value, common::Underscore::Literal);
  // A value that does not fit is written in full after its "%", but never
  // past the place the window keeps for its shadow: what lies beyond was not
  // saved, and the digits would stay on the screen once the window closed.
  if (Windows.OpenWindows > 0) {
    const int limit = Windows.CurrentWindow.Left + Windows.CurrentWindow.Width;
    const int room = std::max(0, limit - absCol + 1);
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
  }
  printAt(absRow, absCol, text, fg, bg);
  detail::windowColoursCurrent();
}

void clearStatusLine() {
  platform::QFILL(25, 1, 1, 80, ' ', textAttr(7, 0));
  detail::windowColoursCurrent();
  hiddenCursorAt(25, 80);
  KeyHints = {};
  // A refused value's message that stood there is gone with the rest: the
  // next key puts back nothing over what is drawn from now on.
  Input.StatusSaved = false;
}

void showKeyHints(int kind) {
  // A key label black on white, its description white on black.
  auto hint = [](int col, std::string_view label, std::string_view description) {
    printAt(25, col, label, 0, 7);
    printAt(0, 0, description, 7, 0);
  };
  switch (kind) {
    case 0:
    case 1: {
      bool& shown = kind == 0 ? KeyHints.UpDown : KeyHints.LeftRight;
      if (!shown) {
        const char back = kind == 0 ? 24 : 27;  // arrows up and left
        const char next = kind == 0 ? 25 : 26;  // arrows down and right
        hint(1, std::string{' ', back, ' '}, platform::trFixed(" precedente "));
        hint(16, std::string{' ', next, ' '}, platform::trFixed(" successivo                "));
        KeyHints.UpDown = kind == 0;
        KeyHints.LeftRight = kind == 1;
      }
      hiddenCursorAt(25, 31);
      break;
    }
    case 2:
      if (!KeyHints.Select) {
        hint(46, " Enter ", platform::trFixed(" seleziona"));
        KeyHints.Select = true;
        KeyHints.Print = false;
      }
      break;
    case 3:
      if (!KeyHints.Print) {
        hint(46, " P ", platform::trFixed(" stampa       "));
        KeyHints.Print = true;
        KeyHints.Select = false;
      }
      break;
    default:
      break;
  }
}

void showEscHint(int kind, unsigned char extraKey) {
  if (kind == 0 || Input.ExitAllowed == 0) {
    printAt(25, 64, std::string(16, ' '), 0, 0);
    // Erased, it is no longer shown: the next request draws it again.
    KeyHints.Esc = KeyHints.EscExtra = false;
  } else if (kind == 1 && !KeyHints.Esc) {
    printAt(25, 64, "    ", 7, 0);
    printAt(0, 0, " ESC ", 0, 7);
    printAt(0, 0, platform::trFixed(" uscita"), 7, 0);
    KeyHints.Esc = true;
    KeyHints.EscExtra = false;
  } else if (kind == 2 && !KeyHints.EscExtra) {
    printAt(
        25, 64,
        platform::fill(platform::tr(" ESC o %s "), {std::string(1, static_cast<char>(extraKey))}),
        0, 7);
    printAt(0, 0, platform::trFixed(" uscita"), 7, 0);
    KeyHints.EscExtra = true;
    KeyHints.Esc = false;
  }
  hiddenCursorAt(25, 64);
}

void statusText(std::string_view text) {
  clearStatusLine();
  printAt(25, 1, text.substr(0, 80), 7, 0);
  detail::windowColoursCurrent();
}

void statusMessage(int col, std::string_view text) {
  clearStatusLine();
  beep();
  if (col < 1 || col > 78) col = 1;
  printAt(25, col, text, 23, 0);
  readKey();
  clearStatusLine();
}

void showClock() {
  Input.ClockShown = 1;
  detail::drawClock(platform::console().timeOfDay().substr(0, 5));
}

void beep() {
  if (record::Config.SoundOn > 0) platform::playMusic("o4l24ao4l24g");
}

}  // namespace toolkit
