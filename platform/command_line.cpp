// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.hpp"

#include <iostream>
#include <ostream>

namespace platform {

std::optional<int> commandLine(int argc, const char* const* argv, std::string_view usage,
                               std::string_view version, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    // -h is what most users try first.
    const bool help = argument == "--help" || argument == "-h";
    if (!help && argument != "--version") continue;
    out << (help ? usage : version) << '\n';
    out.flush();
    // A usage text that never arrived (a closed pipe, a full disk) is a
    // failure, not a success.
    return out ? 0 : 1;
  }
  return std::nullopt;
}

std::optional<int> commandLine(int argc, const char* const* argv, std::string_view usage,
                               std::string_view version) {
  return commandLine(argc, argv, usage, version, std::cout);
}

}  // namespace platform
