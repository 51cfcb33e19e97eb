// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the search's tests share: a value as the screen rounds it, and a
// design on the optimal duct of its first answers.

#include <gtest/gtest.h>

#include <cmath>

#include "hourglass/search.hpp"

namespace hourglass::testing {

inline double round2(double v) {
  return std::round(v * 100) / 100;
}

inline Design designFor(const FirstGroup& g, Real lmax, Real lc, Real hr) {
  const OptimalDuct o = optimalDuct(g);
  EXPECT_TRUE(o.Found);
  return {g.Fb, g.Vb, o.Dopt, lmax, lc, hr};
}

}  // namespace hourglass::testing
