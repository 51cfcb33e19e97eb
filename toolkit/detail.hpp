// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What the parts of the toolkit share among themselves and nobody else uses.
namespace toolkit::detail {

// The current window's colours become the colours in force.
void windowColoursCurrent();

// "[hh:mm]" at row 24, column 74, the cursor left where it was.
void drawClock(const std::string& time);

}  // namespace toolkit::detail
