// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

// tunedport without its screen: the arguments of the command line.
//
//   tunedport --design KIND [NAME=VALUE...] [--json] [--save FILE]
//   tunedport --design KIND --batch [NAME=VALUE...] [--json] < designs
//   tunedport --report FILE [--json]
//   tunedport --help | --version
//
// The status: 0 done, 1 a design that cannot be made, 2 a usage error or a
// value the form refuses, 3 a file that cannot be read or written.
namespace tunedport {

// The program's help text, Italian.
extern const std::string_view HelpText;

// Runs the command line when it has arguments; nullopt without any, when
// the program is to start on its screen. Results go to `out`, messages to
// `err`; a batch reads `in`.
std::optional<int> commandMode(int argc, const char* const* argv, std::string_view version,
                               std::istream& in, std::ostream& out, std::ostream& err);
std::optional<int> commandMode(int argc, const char* const* argv, std::string_view version);

}  // namespace tunedport
