// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_style.hpp"
#include "platform/video_memory.hpp"

namespace platform {

// What the screen writer knows of a terminal: its strings, rendered and
// padded already (empty, or an empty function, where the terminal lacks
// one), and the flags that change how it draws. Positions count from 0.
struct TerminalCapabilities {
  ColourDepth Depth = ColourDepth::None;
  bool CanDim = false;    // dim text where colours are set (dark grey on 8 colours)
  bool Utf8 = true;       // the locale's characters are UTF-8
  int NoColourVideo = 0;  // ncv
  PenStrings Pen;
  std::function<std::string(int y, int x)> CursorAddress;  // cup
  std::function<std::string(int n)> CursorRight;           // cuf: n columns right
  std::function<std::string(int n)> EraseCharacters;       // ech: n cells, the cursor kept
  std::string CursorLeft;                                  // cub1
  std::string CarriageReturn;                              // cr
  std::string ClearAll;                                    // clear: the cursor goes home
  std::string ClearToEndOfLine;                            // el
  std::string EnterLineDrawing, LeaveLineDrawing;          // smacs, rmacs
  std::string EnableLineDrawing;                           // enacs: the set made ready
  // acsc: pairs of a VT100 line-drawing letter and the byte the terminal
  // draws it with in its alternate set. A letter not there is not drawn so.
  std::string LineDrawingSet;
  bool WrapsEarly = false;           // am without xenl: the last cell scrolls the screen
  bool MovesWithAttributes = false;  // msgr
  bool ErasesInColour = false;       // bce
};

// How the 80 x 25 screen stands on the terminal.
enum class ScreenLayout {
  Full,         // whole, centred
  NoSeparator,  // 80 x 24: every row but the separator row 24
  TooSmall,     // a notice of the size needed in its place
};

// The cells of the video memory as bytes for one terminal: a pure function
// of what the terminal shows (the cells drawn last, its pen and cursor, as
// the bytes sent have left them), the new cells and the terminal's
// capabilities. It sends only the cells that changed, the pen only where it
// changes, the shortest move the terminal has, and runs of blanks as one
// erase where the terminal erases in colour.
class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalCapabilities capabilities);

  // The terminal is `rows` x `cols`: where the screen stands on it. The next
  // update draws everything again.
  void layOut(int rows, int cols);
  ScreenLayout layout() const { return Mode; }

  // Anyone may have written to the terminal (a stop, a shell): the next
  // update clears it and draws everything.
  void forget() { DrawnValid = false; }
  // Whether the terminal shows what the last update drew (no layout and no
  // forget since).
  bool drawn() const { return DrawnValid; }

  // The bytes that make the terminal show `screen`, the cursor last: where
  // the screen has it when it is visible and on the terminal (`cursorShown`
  // then true), else wherever the cells left it.
  std::string update(const VideoMemory& screen, bool& cursorShown);

  // `screen` as lines of text in its colours, each ending with the pen off
  // and "\r\n", blank rows at the end left out: what stays on the terminal's
  // normal screen after the program. The same pen as the updates, from
  // nothing known at the start of each line.
  std::string screenAsText(const VideoMemory& screen) const;

  // The bytes that leave the terminal with its own pen: at the end.
  std::string plainPen() const;

 private:
  // A glyph as this terminal draws it.
  struct Glyph {
    std::string Text;
    bool LineDrawing = false;
    bool Blank = false;  // nothing of it shows but its background
  };

  Glyph glyphOf(unsigned char ch) const;
  CellStyle styleOf(unsigned char attr) const;
  bool screenPosition(int row, int col, int& y, int& x) const;
  void drawNotice();
  void drawCell(const VideoMemory& screen, int row, int col, bool whole);
  void moveTo(int y, int x);
  void putGlyph(int y, int x, const CellStyle& style, const Glyph& glyph, const CellStyle& blankIn);
  void clearTerminal();
  bool cheaperThanAMove(const VideoMemory& screen, int row, int col) const;
  bool clearedAs(Cell cell) const;
  int eraseBlanks(const VideoMemory& screen, int row, int col, bool whole);
  bool eraseToEndOfRow(const VideoMemory& screen, int row, int col, bool whole);
  CellStyle blankStyle() const;
  CellStyle blankPen(const VideoMemory& screen, int row, int col, bool whole,
                     const CellStyle& style, bool erasing) const;

  TerminalCapabilities Caps;
  ScreenLayout Mode = ScreenLayout::Full;
  int Top = 0, Left = 0;
  int Rows = ScreenRows, Cols = ScreenCols;  // the terminal's size

  VideoMemory Drawn;  // what the terminal shows of the screen
  bool DrawnValid = false;
  // The terminal's pen and cursor as the bytes sent have left them (-1: the
  // cursor's place is not known, the next cell is addressed).
  Pen TermPen;
  int CursorY = -1, CursorX = -1;
  std::string Out;  // the update being built
};

}  // namespace platform
