// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/screen_writer.hpp"

#include "platform/language.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"

namespace platform {

namespace {

bool isBlank(unsigned char ch) {
  return ch == ' ' || ch == 0;
}

// Whether a cell drawn in `pen` looks as one drawn in `wanted`: the same
// style, or, for a blank, the same colours, since no attribute of a blank
// shows (its foreground does, under a block cursor; in reverse video it is
// the background: the whole style then).
bool looksAlike(const CellStyle& pen, const CellStyle& wanted, bool blank) {
  if (pen == wanted) return true;
  return blank && !pen.Reverse && !wanted.Reverse && pen.Fg == wanted.Fg && pen.Bg == wanted.Bg;
}

// Whether an erase in `pen` draws blanks of `wanted`: an erased cell takes
// the pen's background, and reverse video is lost. The pen keeps the
// blanks' foreground too, so that it stays the screen's own (the clock's
// minute after the status line's erase is then one colour away).
bool erasesAlike(const CellStyle& pen, const CellStyle& wanted) {
  return !pen.Reverse && !wanted.Reverse && pen.Bg == wanted.Bg && pen.Fg == wanted.Fg;
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalCapabilities capabilities) : Caps(std::move(capabilities)) {}

void ScreenWriter::layOut(int rows, int cols) {
  Rows = rows;
  Cols = cols;
  if (cols >= ScreenCols && rows >= ScreenRows) {
    Mode = ScreenLayout::Full;
    Top = (rows - ScreenRows) / 2;
  } else if (cols >= ScreenCols && rows == ScreenRows - 1) {
    Mode = ScreenLayout::NoSeparator;
    Top = 0;
  } else {
    Mode = ScreenLayout::TooSmall;
  }
  Left = Mode == ScreenLayout::TooSmall ? 0 : (cols - ScreenCols) / 2;
  DrawnValid = false;
}

bool ScreenWriter::screenPosition(int row, int col, int& y, int& x) const {
  x = Left + col - 1;
  switch (Mode) {
    case ScreenLayout::Full:
      y = Top + row - 1;
      return true;
    case ScreenLayout::NoSeparator:
      if (row == 24) return false;
      y = row == 25 ? 23 : row - 1;
      return true;
    case ScreenLayout::TooSmall:
      return false;
  }
  return false;
}

CellStyle ScreenWriter::styleOf(unsigned char attr) const {
  return withoutNoColourVideo(platform::styleOf(attr, Caps.Depth, Caps.CanDim), Caps.NoColourVideo);
}

// The colours the terminal is cleared with, and the notice drawn in: white
// on black where there are colours, plain otherwise.
CellStyle ScreenWriter::blankStyle() const {
  return Caps.Depth == ColourDepth::None ? CellStyle{} : CellStyle{7, 0};
}

ScreenWriter::Glyph ScreenWriter::glyphOf(unsigned char ch) const {
  const bool blank = isBlank(ch) || ch == 0xFF;
  if (Caps.Utf8) return {utf8Encode(ch == 0 ? U' ' : Cp437[ch]), false, blank};
  // The terminal's line drawing where its alternate set has the glyph, else
  // the table's ASCII stand-in for it.
  const GlyphFallback& fallback = Cp437Fallback[ch];
  if (fallback.LineDrawing != 0 && !Caps.EnterLineDrawing.empty()) {
    const std::string_view set = Caps.LineDrawingSet;
    for (std::size_t i = 0; i + 1 < set.size(); i += 2)
      if (set[i] == fallback.LineDrawing) return {std::string(1, set[i + 1]), true, blank};
  }
  return {std::string(1, fallback.Ascii), false, blank};
}

void ScreenWriter::drawNotice() {
  // The notice, word-wrapped to the width there is, in the middle.
  std::vector<std::string> lines{""};
  std::string text =
      fill(trUtf8("Finestra troppo piccola: servono almeno 80 x 24 caratteri (ora %s x %s)"),
           {std::to_string(Cols), std::to_string(Rows)});
  std::size_t start = 0;
  const auto width = static_cast<std::size_t>(std::max(1, Cols));
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.push_back("");
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word.substr(0, width);
    start = end + 1;
  }
  int y = std::max(0, (Rows - static_cast<int>(lines.size())) / 2);
  const CellStyle blank = blankStyle();
  for (const std::string& line : lines) {
    if (y >= Rows) break;
    const int x = std::max(0, (Cols - static_cast<int>(line.size())) / 2);
    for (std::size_t i = 0; i < line.size() && x + static_cast<int>(i) < Cols; ++i)
      putGlyph(y, x + static_cast<int>(i), blank, {std::string(1, line[i]), false, false}, blank);
    ++y;
  }
}

void ScreenWriter::moveTo(int y, int x) {
  if (CursorY == y && CursorX == x) return;
  // Some terminals cannot move in bold or reverse: the pen goes first.
  const CellStyle& pen = TermPen.Style;
  if (!Caps.MovesWithAttributes && (pen.Bold || pen.Dim || pen.Blink || pen.Reverse)) {
    Out += Caps.Pen.Reset;
    TermPen = Pen{true, CellStyle{}, false};
  }
  std::string move = Caps.CursorAddress(y, x);
  // On the same line a relative move is often shorter than an address:
  // further along, n columns right; a little back, a backspace or two (the
  // field cursor after a typed character); to the start, a carriage return.
  if (CursorY == y && CursorX >= 0) {
    std::string relative;
    if (x > CursorX && Caps.CursorRight)
      relative = Caps.CursorRight(x - CursorX);
    else if (x == 0)
      relative = Caps.CarriageReturn;
    else if (x < CursorX && !Caps.CursorLeft.empty())
      for (int n = CursorX - x; n > 0 && relative.size() < move.size(); --n)
        relative += Caps.CursorLeft;
    if (!relative.empty() && relative.size() < move.size()) move = std::move(relative);
  }
  Out += move;
  CursorY = y;
  CursorX = x;
}

void ScreenWriter::putGlyph(int y, int x, const CellStyle& style, const Glyph& glyph,
                            const CellStyle& blankIn) {
  // On a terminal that wraps at once, the bottom right cell would scroll the
  // whole screen up a line: it stays as it is.
  if (Caps.WrapsEarly && y == Rows - 1 && x == Cols - 1) return;
  moveTo(y, x);
  // A blank takes whatever pen shows its background.
  if (!TermPen.Known || !looksAlike(TermPen.Style, style, glyph.Blank))
    Out += changePen(TermPen, glyph.Blank ? blankIn : style, Caps.Pen);
  if (glyph.LineDrawing != TermPen.LineDrawing) {
    Out += glyph.LineDrawing ? Caps.EnterLineDrawing : Caps.LeaveLineDrawing;
    TermPen.LineDrawing = glyph.LineDrawing;
  }
  Out += glyph.Text;
  // After the last column the terminal may wait to wrap or may have
  // wrapped: the next cell is addressed.
  if (++CursorX >= Cols) CursorY = CursorX = -1;
}

// The pen a blank of `style`, at `col` of `row`, is written in (or, with
// `erasing`, erased in) where the pen the terminal has will not do: the pen
// of the next cell of the row to draw that is no blank, where it draws the
// blank alike (it is set then for that cell anyway), else the pen the
// terminal has with the blank's colours (in reverse video the whole
// style).
CellStyle ScreenWriter::blankPen(const VideoMemory& screen, int row, int col, bool whole,
                                 const CellStyle& style, bool erasing) const {
  if (!TermPen.Known || TermPen.Style.Reverse || style.Reverse) return style;
  for (int c = col + 1; c <= ScreenCols; ++c) {
    const Cell cell = screen.at(row, c);
    if (whole ? clearedAs(cell) : Drawn.at(row, c) == cell) continue;
    if (glyphOf(static_cast<unsigned char>(cell & 0xFF)).Blank) continue;
    const CellStyle next = styleOf(static_cast<unsigned char>(cell >> 8));
    if (erasing ? erasesAlike(next, style) : looksAlike(next, style, true)) return next;
    break;
  }
  CellStyle pen = TermPen.Style;
  pen.Fg = style.Fg;
  pen.Bg = style.Bg;
  return pen;
}

void ScreenWriter::clearTerminal() {
  // Whatever was written before (a stop, a shell, another program) leaves
  // the pen unknown: it is reset, then set to the colours cleared with.
  TermPen = Pen{};
  Out += changePen(TermPen, blankStyle(), Caps.Pen);
  // Some terminals draw the line-drawing set only once it is made ready
  // (their second character set chosen as it); curses does that only with
  // its own first update, after the first screen, whose frames would show
  // as letters. It may have been undone meanwhile too.
  if (!Caps.Utf8) Out += Caps.EnableLineDrawing;
  Out += Caps.ClearAll;
  CursorY = CursorX = 0;  // clear homes the cursor
}

void ScreenWriter::drawCell(const VideoMemory& screen, int row, int col, bool whole) {
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return;
  const CellStyle style = styleOf(screen.attrAt(row, col));
  const Glyph glyph = glyphOf(screen.charAt(row, col));
  putGlyph(y, x, style, glyph,
           glyph.Blank ? blankPen(screen, row, col, whole, style, false) : style);
}

// Whether the clear has already drawn `cell`: a blank in the colours the
// terminal was cleared with.
bool ScreenWriter::clearedAs(Cell cell) const {
  if (!isBlank(static_cast<unsigned char>(cell & 0xFF))) return false;
  return styleOf(static_cast<unsigned char>(cell >> 8)) == blankStyle();
}

// Whether an unchanged cell is better written again: the cursor stands on
// it, a changed cell follows within a few cells, and every cell up to that
// one is a single byte that looks as it should in the pen the terminal has
// now, or in the pen of the changed cell (which is set for that cell
// anyway). A byte a cell is less than any cursor move.
bool ScreenWriter::cheaperThanAMove(const VideoMemory& screen, int row, int col) const {
  constexpr int Reach = 3;
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x) || y != CursorY || x != CursorX || !TermPen.Known)
    return false;
  int changed = col + 1;
  while (changed <= std::min(ScreenCols, col + Reach) &&
         Drawn.at(row, changed) == screen.at(row, changed))
    ++changed;
  if (changed > std::min(ScreenCols, col + Reach)) return false;
  const CellStyle next = styleOf(screen.attrAt(row, changed));
  bool inPen = true, inNext = true;
  for (int c = col; c < changed; ++c) {
    const Glyph glyph = glyphOf(screen.charAt(row, c));
    if (glyph.Text.size() != 1 || glyph.LineDrawing != TermPen.LineDrawing) return false;
    const CellStyle style = styleOf(screen.attrAt(row, c));
    inPen = inPen && looksAlike(TermPen.Style, style, glyph.Blank);
    inNext = inNext && style == next;
  }
  return inPen || inNext;
}

// A run of blanks of one look to draw, from `col` on, as one erase where
// the terminal erases in the pen's background (bce): the bar of a menu is
// mostly blanks. Only where the erase and the move after it are shorter than the
// blanks; returns how many cells it drew, 0 for none.
int ScreenWriter::eraseBlanks(const VideoMemory& screen, int row, int col, bool whole) {
  if (!Caps.ErasesInColour || !Caps.EraseCharacters) return 0;
  const Cell first = screen.at(row, col);
  if (!isBlank(static_cast<unsigned char>(first & 0xFF))) return 0;
  const auto attr = static_cast<unsigned char>(first >> 8);
  const CellStyle style = styleOf(attr);
  // An erased cell takes the background alone: reverse video would be lost.
  if (style.Reverse || style.Bg < 0) return 0;
  int run = 0;
  for (int c = col; c <= ScreenCols; ++c) {
    const Cell cell = screen.at(row, c);
    if (!whole && Drawn.at(row, c) == cell) break;
    if (!isBlank(static_cast<unsigned char>(cell & 0xFF)) ||
        !erasesAlike(style, styleOf(static_cast<unsigned char>(cell >> 8))))
      break;
    ++run;
  }
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return 0;
  const std::string erase = Caps.EraseCharacters(run);
  constexpr int MoveAfter = 5;  // about what the move to the next cell costs
  if (erase.empty() || static_cast<int>(erase.size()) + MoveAfter >= run) return 0;
  moveTo(y, x);
  // The erase takes the pen's background.
  if (!TermPen.Known || !erasesAlike(TermPen.Style, style))
    Out += changePen(TermPen, blankPen(screen, row, col + run - 1, whole, style, true), Caps.Pen);
  Out += erase;  // the cursor stays where it was
  return run;
}

// The rest of a row, from `col` on, as one erase to the end of the line
// (el), where every cell left is a blank of one look that an erase draws: in the pen's background
// where the terminal erases in colour (bce), else in the terminal's own colours alone. The erase
// reaches the end of the terminal's line, so the screen must end there, or the cells past it (blank
// since the clear) must come out as they are. Only where it sends less than the cells that changed;
// returns whether it drew them.
bool ScreenWriter::eraseToEndOfRow(const VideoMemory& screen, int row, int col, bool whole) {
  if (Caps.ClearToEndOfLine.empty()) return false;
  const CellStyle style = styleOf(screen.attrAt(row, col));
  int changed = 0;
  for (int c = col; c <= ScreenCols; ++c) {
    const Cell cell = screen.at(row, c);
    if (!isBlank(static_cast<unsigned char>(cell & 0xFF)) ||
        !erasesAlike(style, styleOf(static_cast<unsigned char>(cell >> 8))))
      return false;
    if (whole ? !clearedAs(cell) : Drawn.at(row, c) != cell) ++changed;
  }
  if (changed < static_cast<int>(Caps.ClearToEndOfLine.size())) return false;
  const CellStyle blank = blankStyle();
  if (Caps.ErasesInColour) {
    // An erased cell takes the background alone: reverse video would be lost.
    if (style.Reverse || style.Bg < 0) return false;
    if (Left + ScreenCols < Cols && style.Bg != blank.Bg) return false;
  } else if (!(style == CellStyle{}) || !(blank == CellStyle{})) {
    return false;
  }
  int y = 0, x = 0;
  if (!screenPosition(row, col, y, x)) return false;
  moveTo(y, x);
  // In colour the erase takes the pen's background; elsewhere the pen must
  // be the terminal's own.
  if (!TermPen.Known ||
      !(Caps.ErasesInColour ? erasesAlike(TermPen.Style, style) : TermPen.Style == style))
    Out += changePen(
        TermPen,
        Caps.ErasesInColour ? blankPen(screen, row, ScreenCols, whole, style, true) : style,
        Caps.Pen);
  Out += Caps.ClearToEndOfLine;  // the cursor stays where it was
  return true;
}

std::string ScreenWriter::update(const VideoMemory& screen, bool& cursorShown) {
  Out.clear();
  const bool whole = !DrawnValid;
  if (whole) {
    clearTerminal();
    if (Mode == ScreenLayout::TooSmall) drawNotice();
  }
  if (Mode != ScreenLayout::TooSmall) {
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col) {
        const Cell cell = screen.at(row, col);
        if (whole ? clearedAs(cell)
                  : Drawn.at(row, col) == cell && !cheaperThanAMove(screen, row, col))
          continue;
        if (eraseToEndOfRow(screen, row, col, whole)) break;
        if (const int erased = eraseBlanks(screen, row, col, whole); erased > 0) {
          col += erased - 1;
          continue;
        }
        drawCell(screen, row, col, whole);
      }
  }
  Drawn = screen;
  DrawnValid = true;

  int y = 0, x = 0;
  cursorShown = screen.CursorVisible &&
                screenPosition(screen.CursorRow, std::min(screen.CursorCol, ScreenCols), y, x);
  if (cursorShown) moveTo(y, x);
  return std::move(Out);
}

std::string ScreenWriter::screenAsText(const VideoMemory& screen) const {
  const int width = std::min(ScreenCols, Cols - (Caps.WrapsEarly ? 1 : 0));
  std::vector<int> rows;
  for (int row = 1; row <= ScreenRows; ++row)
    if (!(Mode == ScreenLayout::NoSeparator && row == 24)) rows.push_back(row);
  auto blankRow = [&](int row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      const unsigned char ch = screen.charAt(row, col);
      if (!isBlank(ch) && ch != 0xFF) return false;
    }
    return true;
  };
  while (!rows.empty() && blankRow(rows.back())) rows.pop_back();

  std::string out;
  for (int row : rows) {
    Pen pen;
    for (int col = 1; col <= width; ++col) {
      out += changePen(pen, styleOf(screen.attrAt(row, col)), Caps.Pen);
      const unsigned char ch = screen.charAt(row, col);
      // The normal screen after the program: no line-drawing set there.
      out += Caps.Utf8 ? utf8Encode(ch == 0 ? U' ' : Cp437[ch])
                       : std::string(1, Cp437Fallback[ch].Ascii);
    }
    out += changePen(pen, CellStyle{}, Caps.Pen);
    out += "\r\n";
  }
  return out;
}

std::string ScreenWriter::plainPen() const {
  return Caps.Pen.Reset + Caps.Pen.DefaultPair;
}

}  // namespace platform
