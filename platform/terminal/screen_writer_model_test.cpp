// SPDX-License-Identifier: GPL-3.0-or-later
// The screen writer's bytes played on a model of a terminal: after every
// update of a long run of random screens, the terminal shows the screen
// wanted, whatever pen, erase and move the writer chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/terminal/screen_writer.hpp"
#include "platform/terminal/screen_writer_testing.hpp"

namespace platform {
namespace {

using namespace writer_testing;

// A terminal that understands what the test terminals' strings send:
// addresses and short moves, SGR, erases, the line-drawing set (by ESC ( 0
// or by shift out), UTF-8, and the wait to wrap after the last column.
class ModelTerminal {
 public:
  struct Shown {
    std::string Glyph = "?";  // what a clear or an erase has not reached shows "?"
    CellStyle Style;
    bool Written = false;  // by a character (an erased cell has no foreground)
  };

  ModelTerminal(int rows, int cols, const TerminalCapabilities& caps)
      : Rows(rows), Cols(cols), Caps(caps), Cells(rows, std::vector<Shown>(cols)) {
    // Whatever was there before: garbage in garbage colours.
    for (auto& row : Cells)
      for (Shown& cell : row) cell = {"#", CellStyle{3, 5, true}, true};
  }

  const Shown& at(int y, int x) const { return Cells[y][x]; }
  int cursorY() const { return Y; }
  int cursorX() const { return X; }
  bool waitingToWrap() const { return Pending; }

  void play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

 private:
  std::size_t step(std::string_view b, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b) return escape(b, i + 1);
    if (c == 0x0e || c == 0x0f) {
      ShiftedOut = c == 0x0e;
      return i + 1;
    }
    if (c == '\b') {
      Pending = false;
      if (X > 0) --X;
      return i + 1;
    }
    if (c == '\r') {
      Pending = false;
      X = 0;
      return i + 1;
    }
    if (c < 0x20) {
      ADD_FAILURE() << "control byte " << int(c);
      return i + 1;
    }
    std::size_t length = 1;
    if (Caps.Utf8 && c >= 0x80) length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    std::string glyph(b.substr(i, length));
    if ((G0Graphics || ShiftedOut) && length == 1) glyph = "acs:" + glyph;
    put(glyph);
    return i + length;
  }

  void put(const std::string& glyph) {
    if (Pending) {
      Pending = false;
      X = 0;
      if (++Y >= Rows) ADD_FAILURE() << "the screen scrolled";
    }
    if (Y >= Rows) return;
    Cells[Y][X] = {glyph, Pen, true};
    if (X == Cols - 1) {
      if (Caps.WrapsEarly) {
        X = 0;
        if (++Y >= Rows) ADD_FAILURE() << "the screen scrolled";
      } else {
        Pending = true;
      }
    } else {
      ++X;
    }
  }

  void erase(int from, int to) {
    const CellStyle blank{-1, Caps.ErasesInColour ? Pen.Bg : -1};
    for (int x = from; x < to && x < Cols; ++x) Cells[Y][x] = {" ", blank, false};
  }

  std::size_t escape(std::string_view b, std::size_t i) {
    if (b[i] == '(' || b[i] == ')') {
      if (b[i] == '(') G0Graphics = b[i + 1] == '0';
      return i + 2;
    }
    if (b[i] != '[') {
      ADD_FAILURE() << "escape " << b[i];
      return i + 1;
    }
    std::vector<int> numbers{0};
    bool given = false;
    std::size_t j = i + 1;
    for (; j < b.size() && (std::isdigit(static_cast<unsigned char>(b[j])) || b[j] == ';'); ++j) {
      if (b[j] == ';') {
        numbers.push_back(0);
      } else {
        numbers.back() = numbers.back() * 10 + (b[j] - '0');
        given = true;
      }
    }
    const char final = b[j];
    const int n = given ? std::max(1, numbers[0]) : 1;
    switch (final) {
      case 'H':
        Pending = false;
        Y = (given ? numbers[0] : 1) - 1;
        X = (numbers.size() > 1 ? numbers[1] : 1) - 1;
        break;
      case 'C':
        Pending = false;
        X = std::min(Cols - 1, X + n);
        break;
      case 'X':
        erase(X, X + n);
        break;
      case 'K':
        erase(X, Cols);
        break;
      case 'J': {  // after ESC [ H: the whole screen, in the pen's colours
        const int y = Y;
        for (Y = 0; Y < Rows; ++Y)
          for (Shown& cell : Cells[Y]) cell = {" ", CellStyle{-1, Pen.Bg}, false};
        Y = y;
        break;
      }
      case 'm':
        for (int p : numbers) sgr(p);
        break;
      default:
        ADD_FAILURE() << "sequence ending in " << final;
    }
    return j + 1;
  }

  void sgr(int p) {
    if (p == 0) {
      Pen = CellStyle{};
    } else if (p == 1) {
      Pen.Bold = true;
    } else if (p == 2) {
      Pen.Dim = true;
    } else if (p == 5) {
      Pen.Blink = true;
    } else if (p == 7) {
      Pen.Reverse = true;
    } else if (p >= 30 && p <= 37) {
      Pen.Fg = p - 30;
    } else if (p == 39) {
      Pen.Fg = -1;
    } else if (p >= 40 && p <= 47) {
      Pen.Bg = p - 40;
    } else if (p == 49) {
      Pen.Bg = -1;
    } else if (p >= 90 && p <= 97) {
      Pen.Fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      Pen.Bg = p - 100 + 8;
    } else if (p != 10) {  // 10: the first font, which the Linux console's reset chooses
      ADD_FAILURE() << "SGR " << p;
    }
  }

  int Rows, Cols;
  TerminalCapabilities Caps;
  std::vector<std::vector<Shown>> Cells;
  int Y = 0, X = 0;
  bool Pending = false;
  CellStyle Pen{5, 2, false, true};  // as another program left it
  bool G0Graphics = false, ShiftedOut = false;
};

// What the cell of `ch` in `attr` should show on the terminal.
std::string glyphFor(unsigned char ch, const TerminalCapabilities& caps) {
  if (caps.Utf8) return utf8Encode(ch == 0 ? U' ' : Cp437[ch]);
  const GlyphFallback& fallback = Cp437Fallback[ch];
  if (fallback.LineDrawing != 0)
    for (std::size_t i = 0; i + 1 < caps.LineDrawingSet.size(); i += 2)
      if (caps.LineDrawingSet[i] == fallback.LineDrawing)
        return "acs:" + std::string(1, caps.LineDrawingSet[i + 1]);
  return std::string(1, fallback.Ascii);
}

// Where the terminal shows something else than `screen` wants, as text.
std::string differences(const ModelTerminal& terminal, const VideoMemory& screen,
                        const TerminalCapabilities& caps, int top, int left, int rows, int cols) {
  std::string found;
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      const int y = top + row - 1, x = left + col - 1;
      if (caps.WrapsEarly && y == rows - 1 && x == cols - 1) continue;  // left as it is
      const ModelTerminal::Shown& shown = terminal.at(y, x);
      const unsigned char ch = screen.charAt(row, col);
      const CellStyle want = withoutNoColourVideo(
          styleOf(screen.attrAt(row, col), caps.Depth, caps.CanDim), caps.NoColourVideo);
      const bool blank = ch == ' ' || ch == 0 || ch == 0xFF;
      bool right;
      if (blank) {
        // A blank shows its background (in reverse its foreground too), and
        // one written as a character its foreground as well.
        const bool blankGlyph =
            shown.Glyph == " " || shown.Glyph == "\u00a0" || shown.Glyph == "acs: ";
        right = blankGlyph && shown.Style.Reverse == want.Reverse && shown.Style.Bg == want.Bg &&
                (!(shown.Written || want.Reverse) || shown.Style.Fg == want.Fg);
      } else {
        right = shown.Glyph == glyphFor(ch, caps) && shown.Style == want;
      }
      if (!right && found.size() < 400)
        found += "row " + std::to_string(row) + " col " + std::to_string(col) + " shows '" +
                 shown.Glyph + "'; ";
    }
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const bool inside = y >= top && y < top + ScreenRows && x >= left && x < left + ScreenCols;
      const ModelTerminal::Shown& shown = terminal.at(y, x);
      // Around the screen the terminal stays as it was cleared: black.
      if (!inside &&
          (shown.Glyph != " " || shown.Style.Bg != (caps.Depth == ColourDepth::None ? -1 : 0)))
        found += "outside at " + std::to_string(y) + "," + std::to_string(x) + "; ";
    }
  if (screen.CursorVisible) {
    const int y = top + screen.CursorRow - 1, x = left + std::min(screen.CursorCol, 80) - 1;
    if (terminal.cursorY() != y || terminal.cursorX() != x || terminal.waitingToWrap())
      found += "the cursor is not on its cell; ";
  }
  return found;
}

// One random change of a screen: text, blanks, colours alone, the cursor.
void change(VideoMemory& screen, std::mt19937& random) {
  auto pick = [&](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  static const unsigned char chars[] = {'a',  'Z',  '0',  '.',  ' ',  ' ',  ' ',  0,    0xFF, 0xC4,
                                        0xB3, 0xDA, 0xDC, 0xB1, 0x18, 0x19, 0x82, 0xFB, '(',  ':'};
  const int row = pick(1, ScreenRows), col = pick(1, ScreenCols);
  const int length = std::min(pick(1, 30), ScreenCols - col + 1);
  const auto attr = static_cast<unsigned char>(pick(0, 0x7F) | (pick(0, 9) == 0 ? 0x80 : 0));
  switch (pick(0, 3)) {
    case 0:  // text
      for (int c = col; c < col + length; ++c)
        screen.at(row, c) = makeCell(chars[pick(0, sizeof chars - 1)], attr);
      break;
    case 1:  // blanks, often to the end of the row
      for (int c = col; c <= (pick(0, 1) ? ScreenCols : col + length - 1); ++c)
        screen.at(row, c) = makeCell(' ', attr);
      break;
    case 2:  // colours alone
      for (int c = col; c < col + length; ++c)
        screen.at(row, c) = makeCell(screen.charAt(row, c), attr);
      break;
    case 3:
      screen.CursorVisible = pick(0, 1) == 0;
      screen.CursorRow = row;
      screen.CursorCol = col;
      break;
  }
}

TEST(ScreenWriterModel, EveryUpdateShowsTheScreenWanted) {
  struct Kind {
    const char* Name;
    TerminalCapabilities Caps;
    int Rows, Cols;
  };
  const Kind kinds[] = {
      {"xterm", xtermLike(), 25, 80},
      {"xterm without UTF-8", withoutUtf8(xtermLike()), 25, 80},
      {"xterm, larger", xtermLike(), 27, 90},
      {"linux", linuxLike(), 25, 80},
      {"linux without UTF-8", withoutUtf8(linuxLike()), 25, 80},
      {"screen", screenLike(), 25, 80},
      {"vt100", vt100Like(), 25, 80},
      {"vt100 without UTF-8", withoutUtf8(vt100Like()), 25, 80},
      {"ansi", ansiLike(), 25, 80},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    std::mt19937 random(20240527);
    ScreenWriter writer(kind.Caps);
    writer.layOut(kind.Rows, kind.Cols);
    ModelTerminal terminal(kind.Rows, kind.Cols, kind.Caps);
    const int top = (kind.Rows - ScreenRows) / 2, left = (kind.Cols - ScreenCols) / 2;
    VideoMemory screen;
    for (int step = 0; step < 400; ++step) {
      const int changes = std::uniform_int_distribution<int>(1, 8)(random);
      for (int n = 0; n < changes; ++n) change(screen, random);
      if (step % 97 == 96) writer.forget();  // drawn whole again
      bool shown = false;
      terminal.play(writer.update(screen, shown));
      const std::string wrong =
          differences(terminal, screen, kind.Caps, top, left, kind.Rows, kind.Cols);
      ASSERT_EQ(wrong, "") << "step " << step;
    }
  }
}

}  // namespace
}  // namespace platform
