// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/procedures/verifica.hpp"
#include "record/project.hpp"
#include "tunedport/command_output.hpp"

// The verifica of a design on the command line: --woofer DD:XMAX and
// --correct.
namespace tunedport {

// "170:5": the cone's diameter and the excursion, mm, each above 0.
// Raises ValueError.
design::Woofer readWoofer(std::string_view text);

// The VERIFICA window's lines as text (UTF-8, a heading first) and as the
// JSON object "verifica" (each value as the window shows it, null where it
// shows none, the verdict's text, and the exact values).
std::string verificaText(const design::Verifica& v);
Json verificaJson(const design::Verifica& v);

// The flared duct corrected for the stack as built, into the record; the
// reason when no correction brings it within EMax.
std::optional<std::string> correctDuct(record::ProjectRecord& p);

}  // namespace tunedport
