// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/video_memory.hpp"

#include <cassert>

#include "platform/cp437.hpp"

namespace platform {

namespace {

// Copies, fills, recolours and writes text on the one global Screen, a flat array of cells
// addressed by row and column from 1. The rectangle calls check their bounds once, then reach each
// cell through at(), which checks again and turns the position into an index: row 2, column 1
// gives 1 * 80 + 0 = 80. The dump reads the cells back row by row as UTF-8.
constexpr int index(int row, int col) {
  return (row - 1) * ScreenCols + (col - 1);
}

// Rectangles come from the programs' own layout code, never from the user.
void assertRectangle([[maybe_unused]] int row, [[maybe_unused]] int col, [[maybe_unused]] int rows,
                     [[maybe_unused]] int cols) {
  assert(rows >= 0 && cols >= 0);
  // An empty rectangle passes wherever it lies, since the loops then touch no cell. Row 25 with 2
  // rows fails: 25 + 2 - 1 = 26 exceeds 25.
  assert(rows == 0 || cols == 0 ||
         (row >= 1 && col >= 1 && row + rows - 1 <= ScreenRows && col + cols - 1 <= ScreenCols));
}

}  // namespace

Cell& VideoMemory::at(int row, int col) {
  assert(row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols);
  return Cells[index(row, col)];
}

Cell VideoMemory::at(int row, int col) const {
  assert(row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols);
  return Cells[index(row, col)];
}

void QSAVE(int row, int col, int rows, int cols, Cell* buffer) {
  assertRectangle(row, col, rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) *buffer++ = Screen.at(row + r, col + c);
}

void QREST(int row, int col, int rows, int cols, const Cell* buffer) {
  assertRectangle(row, col, rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) Screen.at(row + r, col + c) = *buffer++;
}

void QFILL(int row, int col, int rows, int cols, unsigned char ch, unsigned char attr) {
  assertRectangle(row, col, rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) Screen.at(row + r, col + c) = makeCell(ch, attr);
}

void QATTR(int row, int col, int rows, int cols, unsigned char attr) {
  assertRectangle(row, col, rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Cell& cell = Screen.at(row + r, col + c);
      // The low byte goes back unchanged, so only the attribute differs.
      cell = makeCell(cell & 0xFF, attr);
    }
}

void writeText(int row, int col, std::string_view text, unsigned char attr) {
  // Column 81 is accepted so that a call can start at the cursor a full row left behind.
  assert(row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols + 1);
  for (unsigned char ch : text) {
    // Tested before at(), which asserts on column 81; the rest of the text is dropped, not
    // wrapped.
    if (col > ScreenCols) break;
    Screen.at(row, col++) = makeCell(ch, attr);
  }
  Screen.CursorRow = row;
  Screen.CursorCol = col;
}

void clearScreen(unsigned char attr) {
  Screen.Cells.fill(makeCell(' ', attr));
  Screen.CursorRow = 1;
  Screen.CursorCol = 1;
}

std::string rowText(int row) {
  std::string bytes;
  for (int col = 1; col <= ScreenCols; ++col) bytes += static_cast<char>(Screen.charAt(row, col));
  return cp437ToUtf8(bytes);
}

std::string screenDump() {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) dump += rowText(row) + "\n";
  return dump;
}

}  // namespace platform
