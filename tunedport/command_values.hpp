// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/forms.hpp"
#include "design/procedures/procedure_table.hpp"
#include "record/project.hpp"

// The values of a design given on the command line: NAME=VALUE pairs named
// as the form's fields, taken into the record of a fresh start and checked
// as the form checks them.
namespace tunedport {

using common::Real;
using record::ProjectType;

// The procedure of a type: every type the command line is given has one.
const design::Procedure& procedureFor(ProjectType type);

// A value that cannot be taken: its message. The command ends with status 2.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number as the project file's reader takes it: digits with at most one
// "." as the decimal point (no comma), an optional sign in front, an
// optional exponent (E, e, D or d), to the nearest 32-bit real; nullopt for
// anything else and for a number beyond the 32-bit range.
std::optional<Real> readNumber(std::string_view text);
// Text of the command line or of a batch line as a message repeats it: at
// most 40 characters, "..." after a text cut there, a NUL, a control
// character or a byte that is no UTF-8 as \xNN. quoted() puts it in double
// quotes.
std::string echoed(std::string_view text);
std::string quoted(std::string_view text);

// A number as short as it reads back to the same 32-bit value: "0.1".
std::string shortestText(Real value);

// The values the pairs give, by form field; "sections" for "calcolo Fb...".
struct DesignValues {
  std::vector<std::pair<std::size_t, Real>> Fields;            // form field index, value
  std::optional<std::vector<std::pair<Real, Real>>> Sections;  // diameter, length
};

// The pairs of one design ("Vb=50", names in any case, each field named as
// the form or the window names it: "As" or "Ac"), a later pair over an
// earlier one and over `base`. Raises ValueError for a pair that is no pair,
// a name the form has not, a value that is no number.
DesignValues readPairs(ProjectType type, std::span<const std::string> pairs,
                       DesignValues base = {});

// The values into the record of a fresh start (record::resetProject), as
// the form would open on them and keep them: every field in its range (a
// form's minimum of 0 as well), the counts kept whole. Raises ValueError
// naming the field and its range.
void applyValues(ProjectType type, const DesignValues& values, record::ProjectRecord& p);

}  // namespace tunedport
