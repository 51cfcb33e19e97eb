// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/result_lines.hpp"

#include "record/configuration.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

void printResultLines(const ResultLines& lines, int firstRow, int col) {
  namespace tk = toolkit;
  // The window's colours as drawn: black on white on a monochrome display.
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  // Starts one row early because the first piece with NewRow steps it forward: with firstRow 2,
  // row goes from 1 to 2.
  int row = firstRow - 1;
  for (const ResultPiece& piece : lines) {
    const int colour = piece.ResultColour ? record::Config.ResultColour : fg;
    if (piece.NewRow) ++row;
    // Position 0, 0 continues right after the previous piece, so several pieces can share a row.
    const int atRow = piece.NewRow ? row : 0, atCol = piece.NewRow ? col : 0;
    // Tests presence, not size: a value of 0 still prints as a number.
    if (piece.Value)
      tk::printNumberInWindow(atRow, atCol, localPicture(piece.Picture, piece.Label), *piece.Value,
                              colour, bg);
    else
      tk::printInWindow(atRow, atCol, pieceText(piece), colour, bg);
  }
}

}  // namespace design
