// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/real.hpp"

// Several equal round ducts in place of one: how many give at least the
// single duct's cross-section, and the length that tunes the box with the
// cross-section they make together. No screen here.
namespace design {

using common::Real;

struct MultipleDuctsValues {
  Real Nc = 0;       // number of ducts, a whole number held as a real
  Real StMulti = 0;  // mm2, area of the single duct
  Real Sc = 0;       // mm2, area of one of the small ducts
  Real Sr = 0;       // mm2, area of all of them together
  Real De = 0;       // mm, diameter of the circle of area Sr
  Real Lv = 0;       // mm, length of each duct; negative when the tuning needs less
                     // than the end correction
};

// Ducts of diameter dm in place of one of diameter dt, for vb litres tuned to
// fb, with the program's pi. The callers keep every value above 0.
MultipleDuctsValues multipleDuctsOf(Real vb, Real fb, Real dt, Real dm, Real pi);

}  // namespace design
