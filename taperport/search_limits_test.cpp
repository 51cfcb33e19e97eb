// SPDX-License-Identifier: GPL-3.0-or-later
// The searches that run longest: each spends up to the whole work limit,
// some seconds under the sanitizers.
#include <gtest/gtest.h>

#include <cmath>

#include "calculator/search_guard.hpp"
#include "taperport/search.hpp"

namespace taperport {
namespace {

Design designFor(Real fb, Real vb, Real dw, Real xw, Real angle, Real lmax, Real hr) {
  const OptimalDuct o = optimalDuct(fb, vb, dw, xw);
  EXPECT_EQ(o.Outcome, OptimalDuct::Ok);
  return {fb, vb, o.Dopt, angle, lmax, hr};
}

// Searches that would run for minutes end within the work limit, and with
// the reason for it: a descent that cannot reach the band in the passes
// left is given up at its first pass, and a search that widens its angle
// pass after pass through 180 angles still ends with its duct.
TEST(Search, EndsWithinTheWorkLimit) {
  struct Case {
    const char* What;
    Real Fb, Vb, Dw, Xw, Angle, Lmax;
    Stop Expected;
    long Passes;  // 0: the limit's
  };
  const Case cases[] = {
      {"a descent of 2 km in 5 mm steps", 3.54611444f, 178.876587f, 400000, 292.051941f,
       1.50873268f, 994, Stop::OutOfLimits, 1},
      {"angles widening to 89.6 degrees, within the limit", 1.84371698f, 5154380.5f, 17589.3516f,
       587.213318f, 5.6478548f, 1201, Stop::Found, 65735},
  };
  Profile prof{};
  for (const Case& c : cases) {
    Carry carry;
    int passes = 0;
    const Result r = search(designFor(c.Fb, c.Vb, c.Dw, c.Xw, c.Angle, c.Lmax, 50), prof, carry,
                            [&](const Pass&) { ++passes; });
    EXPECT_EQ(r.Stopped, c.Expected) << c.What;
    const long limit = calculator::passesWithinLimits(static_cast<int>(c.Lmax));
    EXPECT_EQ(passes, c.Passes > 0 ? c.Passes : limit) << c.What;
    EXPECT_LE(passes, limit) << c.What;
  }
}

}  // namespace
}  // namespace taperport
