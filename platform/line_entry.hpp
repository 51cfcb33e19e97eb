// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace platform {

inline constexpr std::size_t MaxLineEntry = 255;

// The calculators' line entry, at the cursor of Screen, in `attr`: typed
// characters are echoed, Backspace (8 or 127) or Left deletes the last one,
// Esc clears the entry, Enter accepts it; at most maxLength characters.
// Characters that do not fit on the row go on at the start of the next row,
// as BASIC's INPUT does; what would fall beyond the last cell of the screen
// is not taken. Other keys are ignored. The hardware cursor shows during the
// entry. Keys come from platform::pollKey. Returns the text (code page 437);
// the cursor stays behind it.
//
// An entry of a number (DecimalComma::IsPoint) takes "," as the decimal
// point and shows it as ".": "12,5" is 12.5.
enum class DecimalComma { Kept, IsPoint };
std::string enterLine(unsigned char attr, std::size_t maxLength = MaxLineEntry,
                      DecimalComma comma = DecimalComma::Kept);

}  // namespace platform
