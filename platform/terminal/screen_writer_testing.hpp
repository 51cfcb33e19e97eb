// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.hpp"
#include "platform/terminal/screen_writer.hpp"

// Terminals and screens of the screen writer's tests.
namespace platform::writer_testing {

// Builds the fixtures the screen writer is tested with: sets of terminal capabilities, and screens
// that are filled cell by cell. Each terminal starts as a copy of another and overrides what
// differs: linuxLike from xtermLike, screenLike and ansiLike from linuxLike, vt100Like from
// screenLike. A string changed in one therefore changes the bytes expected of those derived from
// it. Scene fills a video memory through chained calls, and the tests pass its cells to the
// writer.
inline const std::string E = "\x1b";

inline std::string number(int n) {
  return std::to_string(n);
}

// The strings of five kinds of terminal, as their terminfo entries give
// them, written out here.
inline TerminalCapabilities xtermLike() {
  TerminalCapabilities c;
  c.Depth = ColourDepth::Sixteen;
  c.CanDim = true;
  c.Pen.Reset = E + "(B" + E + "[m";
  c.Pen.DefaultPair = E + "[39;49m";
  c.Pen.Bold = E + "[1m";
  c.Pen.Dim = E + "[2m";
  c.Pen.Blink = E + "[5m";
  c.Pen.Reverse = E + "[7m";
  // Three ranges of n give three forms: 4 gives "34", 15 gives "97" (90 + 15 - 8), and from 16 up
  // the indexed "38;5;n".
  c.Pen.Foreground = [](std::int32_t n) {
    return E + "[" +
           (n < 8    ? "3" + number(n)
            : n < 16 ? "9" + number(n - 8)
                     : "38;5;" + number(n)) +
           "m";
  };
  c.Pen.Background = [](std::int32_t n) {
    return E + "[" +
           (n < 8    ? "4" + number(n)
            : n < 16 ? "10" + number(n - 8)
                     : "48;5;" + number(n)) +
           "m";
  };
  // Takes y and x from 0 while the sequence counts from 1: y 23, x 78 gives "24;79H".
  c.CursorAddress = [](int y, int x) {
    return E + "[" + number(y + 1) + ";" + number(x + 1) + "H";
  };
  c.CursorRight = [](int n) { return E + "[" + number(n) + "C"; };
  c.EraseCharacters = [](int n) { return E + "[" + number(n) + "X"; };
  c.CursorLeft = "\b";
  c.CarriageReturn = "\r";
  c.ClearAll = E + "[H" + E + "[2J";
  c.ClearToEndOfLine = E + "[K";
  c.EnterLineDrawing = E + "(0";
  c.LeaveLineDrawing = E + "(B";
  c.LineDrawingSet = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.MovesWithAttributes = true;
  c.ErasesInColour = true;
  return c;
}

inline TerminalCapabilities linuxLike() {
  TerminalCapabilities c = xtermLike();
  c.Depth = ColourDepth::Eight;
  c.CanDim = false;  // ncv 18: no dim with colours
  c.NoColourVideo = 18;
  c.Pen.Reset = E + "[m\x0f";
  // Appends n as it is, so only 0 to 7 make a valid colour; bright text has to come from bold.
  c.Pen.Foreground = [](std::int32_t n) { return E + "[3" + number(n) + "m"; };
  c.Pen.Background = [](std::int32_t n) { return E + "[4" + number(n) + "m"; };
  c.ClearAll = E + "[H" + E + "[J";
  c.EnterLineDrawing = "\x0e";
  c.LeaveLineDrawing = "\x0f";
  // Pairs of characters, the glyph's name and then the byte to send. The "--" pair is what lets
  // the up arrow be drawn here, while xtermLike's set lacks it and the arrow becomes "^".
  c.LineDrawingSet = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  return c;
}

inline TerminalCapabilities screenLike() {
  TerminalCapabilities c = linuxLike();
  c.CanDim = true;
  c.NoColourVideo = 0;
  // An empty function means the terminal lacks the capability, so blanks are written out.
  c.EraseCharacters = {};
  c.ErasesInColour = false;
  return c;
}

inline TerminalCapabilities vt100Like() {
  TerminalCapabilities c = screenLike();
  c.Depth = ColourDepth::None;
  c.CanDim = false;
  c.Pen.Dim.clear();
  c.Pen.DefaultPair.clear();
  c.Pen.Foreground = c.Pen.Background = {};
  c.LineDrawingSet = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.EnableLineDrawing = E + "(B" + E + ")0";
  // Starts from 0, so one string both clears old attributes and sets those that stay: reverse
  // alone gives "[0;7m".
  c.Pen.Attributes = [](const CellStyle& style) {
    return E + "[0" + (style.Bold ? ";1" : "") + (style.Reverse ? ";7" : "") +
           (style.Blink ? ";5" : "") + "m\x0f";
  };
  return c;
}

// am without xenl: writing the last column wraps at once.
inline TerminalCapabilities ansiLike() {
  TerminalCapabilities c = linuxLike();
  c.WrapsEarly = true;
  return c;
}

inline TerminalCapabilities withoutUtf8(TerminalCapabilities c) {
  c.Utf8 = false;
  return c;
}

// A screen of the test's own: text (UTF-8 in the source, code page 437 on
// the screen) put on it, the cursor set.
struct Scene {
  VideoMemory Cells;
  Scene& put(int row, int col, std::string_view utf8, unsigned char attr) {
    // Converted first, so that one byte is one cell: "─" is three bytes in UTF-8 but advances a
    // single column.
    const std::string text = cp437(utf8);
    for (std::size_t i = 0; i < text.size(); ++i)
      Cells.at(row, col + static_cast<int>(i)) =
          makeCell(static_cast<unsigned char>(text[i]), attr);
    return *this;
  }
  Scene& cursor(int row, int col) {
    Cells.CursorRow = row;
    Cells.CursorCol = col;
    Cells.CursorVisible = true;
    return *this;
  }
};

}  // namespace platform::writer_testing
