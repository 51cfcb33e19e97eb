// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design/procedures/result_lines.hpp"

// The result windows' lines on the screen.
namespace design {

// The lines in the current window from window row `firstRow`, column `col`:
// the window's colours, the result colour for the values that have it, the
// label alone where a line has no value.
void printResultLines(const ResultLines& lines, int firstRow, int col);

}  // namespace design
