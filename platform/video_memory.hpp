// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One cell of the text screen: the character (code page 437) in the low
// byte, the attribute in the high byte (foreground in bits 0-3, background
// in bits 4-6, blink in bit 7), as the PC's text buffer holds it.
using Cell = std::uint16_t;

inline constexpr int ScreenRows = 25, ScreenCols = 80;

constexpr Cell makeCell(unsigned char ch, unsigned char attr) {
  return static_cast<Cell>(ch | (attr << 8));
}

inline constexpr Cell BlankCell = makeCell(' ', 7);

// The screen as the programs see it. Every program writes only here; the
// console shows it. Rows and columns count from 1.
struct VideoMemory {
  VideoMemory() { Cells.fill(BlankCell); }

  std::array<Cell, ScreenRows * ScreenCols> Cells;  // row after row
  int CursorRow = 1, CursorCol = 1;                 // column 81 means "behind the last column"
  bool CursorVisible = false;

  Cell& at(int row, int col);
  Cell at(int row, int col) const;
  unsigned char charAt(int row, int col) const { return at(row, col) & 0xFF; }
  unsigned char attrAt(int row, int col) const { return at(row, col) >> 8; }

  friend bool operator==(const VideoMemory&, const VideoMemory&) = default;
};

// THE screen. Tests put it back to its start-up state with `Screen = {};`.
inline VideoMemory Screen;

// The four primitives, on Screen. A rectangle is its top row, left column,
// number of rows and number of columns; buffers hold it row after row. A
// rectangle that leaves the screen is a programming error (asserted).
void QSAVE(int row, int col, int rows, int cols, Cell* buffer);
void QREST(int row, int col, int rows, int cols, const Cell* buffer);
void QFILL(int row, int col, int rows, int cols, unsigned char ch, unsigned char attr);
void QATTR(int row, int col, int rows, int cols, unsigned char attr);

// Positioned text (code page 437 bytes) in one attribute, clipped at column
// 80. The cursor ends behind the text: column 81 when the text reached the
// last column.
void writeText(int row, int col, std::string_view text, unsigned char attr);

// Blanks in `attr` everywhere, cursor to 1,1.
void clearScreen(unsigned char attr);

// One row of Screen as UTF-8 text (through the code page 437 table), and the
// whole screen as 25 such lines: for tests and their failure messages.
std::string rowText(int row);
std::string screenDump();

}  // namespace platform
