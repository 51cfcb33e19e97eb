// SPDX-License-Identifier: GPL-3.0-or-later
// The searches that run longest: each spends up to the whole work limit,
// some seconds under the sanitizers.
#include <gtest/gtest.h>

#include <cmath>

#include "calculator/search_guard.hpp"
#include "hourglass/search.hpp"
#include "hourglass/search_testing.hpp"

namespace hourglass {
namespace {

using testing::designFor;
using testing::round2;

// Searches that would run for minutes end within the work limit, and with
// the reason for it. A climb or a descent that cannot reach the band in the
// passes left is given up at its first pass; a search that widens its angle
// pass after pass is cut when the limit is spent.
TEST(Search, EndsWithinTheWorkLimit) {
  struct Case {
    const char* What;
    FirstGroup In;
    Real Lmax, Lc;
    long Passes;  // 0: the limit's
  };
  const Case cases[] = {
      {"a descent of 800 m in 5 mm steps", {1, 36761, 63103, 563}, 2000, 1000, 1},
      {"angles widening past 80 degrees", {4, 4114767, 36570, 6}, 2000, 0, 0},
  };
  Profile prof{};
  for (const Case& c : cases) {
    const Design d = designFor(c.In, c.Lmax, c.Lc, 60);
    int passes = 0;
    const Result r = search(d, prof, [&](const Pass&) { ++passes; });
    const long limit = calculator::passesWithinLimits(static_cast<int>(c.Lmax));
    EXPECT_EQ(r.Stopped, Stop::OutOfLimits) << c.What;
    if (c.Passes > 0)
      EXPECT_EQ(passes, c.Passes) << c.What;
    else
      EXPECT_EQ(passes, limit) << c.What;
  }
}

// The early stops never cut a search that ends within the limit: a climb of
// 35000 passes at 0.05 mm, to a duct 30 m wide, still finds it.
TEST(Search, AClimbWithinTheLimitStillEnds) {
  const Design d = designFor({254.115051f, 1198.91321f, 72.3127594f, 11.4313202f}, 1944, 1186, 60);
  static Profile prof;
  const Result r = search(d, prof);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_EQ(r.Passes, 34821);
  EXPECT_LT(r.Passes, calculator::passesWithinLimits(1944));
  EXPECT_EQ(round2(r.Dmin), 29750.50);
}

}  // namespace
}  // namespace hourglass
