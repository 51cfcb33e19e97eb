// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tunedport/command_values.hpp"

// Many designs of one kind in one run: one design a line of input, one
// result a line of output.
namespace tunedport {

// The pairs of one line of a batch: blanks between them, "#" to the end of
// the line a comment. An empty list for a line with none.
std::vector<std::string> batchPairs(const std::string& line);

// Every line of `in` as a design of `type` over the values of `base`: a
// JSON object a line with `json`, else a table with its header line, each
// result with the number of its input line ("line"). A design that cannot
// be made gives its result with the reason; a line whose values cannot be
// taken (or longer than 1 MiB) gives its message on `err` with its number,
// and no result. A byte-order mark in front of the first line is skipped. The status is the highest
// of the lines': 0, 1 (a design not made) or 2 (a line not taken).
int runBatch(ProjectType type, const DesignValues& base, bool json, std::istream& in,
             std::ostream& out, std::ostream& err);

}  // namespace tunedport
