// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace common {

// The number at the start of a text, as the field editor and the
// calculators read what the user typed: leading blanks skipped, an optional
// sign, digits with at most one decimal point (a leading point allowed),
// then an optional exponent (E or e, an optional sign, digits). Reading
// stops at the first character that does not fit ("1.2.3" reads as 1.2), and
// an exponent without digits is no part of the number ("5e+" reads as 5). A
// text without digits reads as 0. A number too large for a double reads as an
// infinity, which toReal refuses; one too small reads as 0.
double leadingNumber(std::string_view text);

}  // namespace common
