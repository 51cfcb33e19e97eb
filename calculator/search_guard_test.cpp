// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/search_guard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/real.hpp"
#include "model/tuning.hpp"

namespace calculator {
namespace {

using Guard = SearchGuard<int>;

// The pass at which the guard says Repeats, for a sequence of states that
// runs into a cycle; -1 when it never does within the sequence.
long repeatsAt(const std::vector<int>& states, long maxPasses = 1000000) {
  Guard guard(maxPasses);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (guard.check(states[i]) == Guard::Verdict::Repeats) return static_cast<long>(i);
  return -1;
}

// A cycle of a few dozen states at most is caught one period after it
// starts, wherever it starts (Brent's method alone waits for the next power
// of two: a two-state cycle starting after 1000 passes ran up to 1000
// passes more).
TEST(SearchGuard, ShortCycleCaughtWithinTwoPeriods) {
  for (const long lead : {0L, 1L, 7L, 1000L, 5000L}) {
    for (const int period : {1, 2, 3, 17, 64}) {
      std::vector<int> states;
      for (long i = 0; i < lead; ++i) states.push_back(static_cast<int>(-1 - i));
      for (int i = 0; i < 4 * period; ++i) states.push_back(i % period);
      EXPECT_EQ(repeatsAt(states), lead + period) << "lead " << lead << " period " << period;
    }
  }
}

TEST(SearchGuard, LongCycleStillCaughtAndNoRepeatNoStop) {
  std::vector<int> states;
  for (int i = 0; i < 3000; ++i) states.push_back(i % 500);
  const long at = repeatsAt(states);
  EXPECT_GE(at, 500);
  EXPECT_LE(at, 2 * 512 + 500);

  std::vector<int> distinct;
  for (int i = 0; i < 5000; ++i) distinct.push_back(i);
  EXPECT_EQ(repeatsAt(distinct), -1);
}

TEST(SearchGuard, StopsAfterMaxPasses) {
  Guard guard(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(guard.check(i), Guard::Verdict::Go);
  EXPECT_EQ(guard.check(3), Guard::Verdict::TooManyPasses);
  EXPECT_EQ(guard.passes(), 3);
}

// A climb or a descent of the narrowest diameter as the searches make it,
// on the model's own tuning of a chain of 1 mm slices: `slices` slices,
// `spread` wider at both mouths than in the middle (a cone of a third of the
// length at each end; straight when spread is 0), the narrowest diameter
// moved by `step` a pass, rounded to a 32-bit real as the searches store
// it, until the chain tunes at or above `flo` (a climb) or at or below
// `fhi` (a descent).
struct Walk {
  double Vb;
  int Slices;
  Real Dmin, Spread, Step;
};

Real tuningOf(const Walk& w, Real dmin, std::vector<Real>& prof) {
  const int cone = w.Slices / 3;
  for (int i = 1; i <= w.Slices; ++i) {
    const int fromMouth = std::min(i - 1, w.Slices - i);
    const double flare = fromMouth >= cone ? 0 : double(cone - fromMouth) / cone;
    prof[static_cast<std::size_t>(i)] = common::toReal(dmin + w.Spread * flare);
  }
  return model::sliceChainTuning(static_cast<Real>(w.Vb), w.Slices, prof, 1,
                                 model::calculatorConstants().K)
      .Facc;
}

// The diameter at every pass of the walk that does not yet end it.
std::vector<Real> walk(const Walk& w, bool climbing, Real band) {
  std::vector<Real> prof(static_cast<std::size_t>(w.Slices) + 1);
  std::vector<Real> passes;
  Real dmin = w.Dmin;
  while (climbing ? tuningOf(w, dmin, prof) < band : tuningOf(w, dmin, prof) > band) {
    passes.push_back(dmin);
    dmin = common::toReal(double(dmin) + (climbing ? 1 : -1) * double(w.Step));
  }
  return passes;
}

// The tuning of a straight duct of diameter d: the band edge a walk is
// aimed at.
Real straightTuning(double vb, int slices, double d) {
  const double k = model::calculatorConstants().K;
  return common::toReal(std::sqrt(k / vb * d * d / (0.85 * d + slices)));
}

// The bounds the searches give up by are the fewest passes a climb or a
// descent still needs. At every pass of a real one they are at most the
// passes still to come, or the early stop would cut a search that ends
// within its limit. They miss no more than the passes of the flare's
// spread (a flared profile tunes between the straight ducts of its
// narrowest and its widest diameter) and the rounding they allow for, or
// the early stop would let through searches it could stop at once. Far
// from the millimetre the rounding of a 32-bit real moves a diameter more
// than its step, and the margin for the tuning's rounding is worth more
// passes: the bound counts some passes in a hundred short there.
struct BoundCase {
  const char* What;
  Walk W;
  double Target;  // mm: the straight duct that tunes to the band's edge
  double Slack;   // the passes the bound may miss besides the spread's
};

// The bound at every pass of the walk against the passes still to come.
template <class Bound>
void expectBound(const BoundCase& c, const std::vector<Real>& passes, Bound bound) {
  const double spreadPasses = c.W.Spread / c.W.Step;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const auto toCome = static_cast<double>(passes.size() - i);
    const double b = bound(passes[i]);
    ASSERT_LE(b, toCome) << "at pass " << i << " of " << passes.size();
    ASSERT_GE(b, toCome - spreadPasses - c.Slack) << "at pass " << i << " of " << passes.size();
  }
}

TEST(SearchBounds, AClimbNeedsAtLeastTheBoundsPasses) {
  const BoundCase cases[] = {
      {"straight, 0.05 mm a pass", {50, 200, 50, 0, 0.05f}, 98, 2},
      {"straight, 5 mm a pass", {50, 200, 50, 0, 5}, 300, 2},
      {"straight, 30 m wide", {50, 100, 29000, 0, 0.05f}, 30000, 600},
      {"flared 40 mm", {50, 200, 20, 40, 0.05f}, 98, 2},
      {"flared 400 mm, 5 mm a pass", {20, 600, 10, 400, 5}, 900, 2},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.What);
    const Real flo = straightTuning(c.W.Vb, c.W.Slices, c.Target);
    const std::vector<Real> passes = walk(c.W, true, flo);
    ASSERT_GT(passes.size(), 20u);
    const double k = model::calculatorConstants().K;
    expectBound(c, passes, [&](Real dmin) {
      return climbPassesAtLeast(dmin, c.W.Spread, flo, c.W.Vb, c.W.Slices, k, c.W.Step);
    });
  }
}

TEST(SearchBounds, ADescentNeedsAtLeastTheBoundsPasses) {
  const BoundCase cases[] = {
      {"straight, 5 mm a pass", {50, 200, 400, 0, 5}, 98, 2},
      {"straight, 0.05 mm a pass", {50, 200, 150, 0, 0.05f}, 98, 2},
      {"straight, 30 m wide", {50, 100, 31000, 0, 0.05f}, 30000, 600},
      {"flared 40 mm", {50, 200, 300, 40, 5}, 98, 2},
      {"flared 400 mm, 0.05 mm a pass", {20, 600, 600, 400, 0.05f}, 500, 2},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.What);
    const Real fhi = straightTuning(c.W.Vb, c.W.Slices, c.Target);
    const std::vector<Real> passes = walk(c.W, false, fhi);
    ASSERT_GT(passes.size(), 20u);
    const double k = model::calculatorConstants().K;
    expectBound(c, passes, [&](Real dmin) {
      return descentPassesAtLeast(dmin, fhi, c.W.Vb, c.W.Slices, k, c.W.Step);
    });
  }
}

}  // namespace
}  // namespace calculator
