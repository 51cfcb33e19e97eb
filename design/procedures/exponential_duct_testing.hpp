// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

#include "common/real.hpp"
#include "record/project.hpp"

// The flared duct's form as the tests and benchmarks type it.
namespace design {

struct FlaredInputs {
  common::Real Vb, Fb, Lt, Lc, As, AMax, SPan, EMax;
};

// The duct the design is usually shown with: 300 mm long, 100 mm high,
// 200 mm wide at the mouths, for 50 litres at 30 Hz.
inline constexpr FlaredInputs WorkedExample{50, 30, 300, 1, 100, 200, 10, 1};

// A fresh record, Pi set as at start-up, holding the form's values.
inline void loadFlared(record::ProjectRecord& p, const FlaredInputs& in) {
  p = record::ProjectRecord{};
  p.Pi = common::toReal(4 * std::atan(1.0));
  p.Vb = in.Vb;
  p.Fb = in.Fb;
  p.Lt = in.Lt;
  p.Lc = in.Lc;
  p.As = in.As;
  p.AMax = in.AMax;
  p.SPan = in.SPan;
  p.EMax = in.EMax;
}

}  // namespace design
