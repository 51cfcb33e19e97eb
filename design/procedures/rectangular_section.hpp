// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "common/real.hpp"

// The rectangle and the circle of the same cross-section: what the user gave
// (a 0 is a value to find) completed from the rest. No screen here.
namespace design {

using common::Real;

struct SectionValues {
  Real Dt = 0;  // mm, diameter of the circle
  Real Ls = 0;  // mm, width of the rectangle
  Real As = 0;  // mm, height of the rectangle
  Real St = 0;  // mm2: the circle's area when Dt was given, else the rectangle's
};

// Completes dt, ls and as (0: to be found) with the program's pi. A given
// diameter fixes the area and finds the missing sides (a square when both
// are missing; two given sides stay as they are, next to the circle's area);
// without a diameter, the rectangle (a square when one side is given) fixes
// it. A negative diameter cannot be completed: nullopt.
std::optional<SectionValues> completeSection(Real dt, Real ls, Real as, Real pi);

}  // namespace design
