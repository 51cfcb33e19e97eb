#pragma once

#include <string_view>

namespace common {

// The number at the start of a text, as the field editor and the
// calculators read what the user typed: leading blanks skipped, an optional
// sign, digits with at most one decimal point; reading stops at the first
// character that does not fit ("1.2.3" reads as 1.2). A text without digits
// reads as 0. A number too large for a double reads as an infinity, which
// toReal refuses.
double leadingNumber(std::string_view text);

}  // namespace common
