// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

namespace platform {

// The two arguments the programs answer: --help (or -h) writes `usage`,
// --version writes `version`, each with a line end, to `out` and the
// program ends with the result (0, or 1 when the text could not be written)
// without opening the screen. Any other argument is ignored, so that whatever starts
// a program with arguments keeps working; then, and without arguments, the
// result is empty and the program runs. The first of the two given wins.
std::optional<int> commandLine(int argc, const char* const* argv, std::string_view usage,
                               std::string_view version, std::ostream& out);
std::optional<int> commandLine(int argc, const char* const* argv, std::string_view usage,
                               std::string_view version);

}  // namespace platform
