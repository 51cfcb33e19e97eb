// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "common/real.hpp"

namespace common {

// How "_" is read in a picture: the result screens of tunedport use it to
// print the next character as it is; the calculators print it plainly.
enum class Underscore { Plain, Literal };

// Prints a value through a numeric picture: literal text with one numeric
// field made of "#" and at most one "." (a "." directly in front of a "#"
// also starts a field). The value is rounded to the field's decimals, half
// away from zero, and right-aligned; a minus sign takes one "#"; a value that
// does not fit is written after "%" with the field's decimals and all the
// digits it needs. Every other character, also after the field, is printed
// as it is. The text is code page 437.
std::string formatPicture(std::string_view picture, Real value,
                          Underscore underscore = Underscore::Plain);
// The same text appended to `out`, with no allocation of its own.
void appendPicture(std::string& out, std::string_view picture, Real value,
                   Underscore underscore = Underscore::Plain);

// The value a field of `decimals` decimals shows, as a 32-bit real: rounded
// as formatPicture rounds it (1.005 with two decimals is 1.01).
Real shownValue(Real value, int decimals);

}  // namespace common
