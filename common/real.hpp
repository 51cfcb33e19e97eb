// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace common {

// Every quantity of the programs is a 32-bit IEEE real. Formulas are worked
// out in double and stored through toReal.
using Real = float;
// The record's integers are 16 bits wide; a flag is an integer holding 0 or 1.
using Integer = std::int16_t;
using Flag = std::int16_t;

// Stores a double result as a Real, rounded to nearest. A value that does not
// fit (or is not a number at all) raises the overflow error.
Real toReal(double value);

// A count held as a real, as a whole number: to the nearest, a half to the
// even neighbour (2.5 -> 2, 3.5 -> 4). A count outside the 16-bit integer
// range raises the overflow error.
int roundCount(double value);

// Arithmetic that raises the program's numbered errors instead of quietly
// producing NaN or infinity.
double checkedSqrt(double x);           // x < 0: illegal function call
double checkedLog(double x);            // x <= 0: illegal function call
double checkedDiv(double a, double b);  // b == 0: division by zero

}  // namespace common
