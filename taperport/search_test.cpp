// SPDX-License-Identifier: GPL-3.0-or-later
#include "taperport/search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/numbered_error.hpp"
#include "model/tuning.hpp"

namespace taperport {
namespace {

// Checks the taperport calculation without a screen: worked examples, the rules that link one pass
// to the next, the edges of the band, and the reasons a search can stop. Most searches start from
// designFor, which takes Dopt from optimalDuct just as it is computed, and passesOf records the
// passes through the callback so that neighbours can be compared. Figures rounded to two decimals
// are compared through this helper, while steps, angles and band edges are compared exactly,
// because a difference of one bit there could change the path of the search.
double round2(double v) {
  return std::round(v * 100) / 100;
}

// The expectation does not end the test, so a design with an unsuitable optimal duct is reported
// and the search still runs with whatever Dopt came back.
Design designFor(Real fb, Real vb, Real dw, Real xw, Real angle, Real lmax, Real hr) {
  const OptimalDuct o = optimalDuct(fb, vb, dw, xw);
  EXPECT_EQ(o.Outcome, OptimalDuct::Ok);
  return {fb, vb, o.Dopt, angle, lmax, hr};
}

std::vector<Pass> passesOf(const Design& d, Carry& carry, Result& r) {
  // Static, so it keeps the slices of earlier searches. That does no harm, because each pass
  // refills slices 1 to n before the tuning reads them.
  static Profile prof;
  std::vector<Pass> passes;
  r = search(d, prof, carry, [&](const Pass& p) { passes.push_back(p); });
  return passes;
}

TEST(OptimalDuct, WorkedExamples) {
  const OptimalDuct ok = optimalDuct(40, 50, 200, 5);
  EXPECT_EQ(ok.Outcome, OptimalDuct::Ok);
  EXPECT_EQ(round2(ok.Dopt), 99.58);
  EXPECT_EQ(round2(ok.Lopt), 207.19);

  const OptimalDuct shortDuct = optimalDuct(50, 100, 100, 2);
  EXPECT_EQ(shortDuct.Outcome, OptimalDuct::TooShort);
  // A negative length is a result like another here: it falls under the 25 mm limit and is
  // reported as too short, not as a failure.
  EXPECT_EQ(round2(shortDuct.Lopt), -16.96);

  EXPECT_EQ(optimalDuct(1e-30f, 50, 3e38f, 3e38f).Outcome, OptimalDuct::Failed);
}

TEST(Search, WorkedExampleAtTwoDegrees) {
  Carry carry;
  Result r{};
  const std::vector<Pass> passes = passesOf(designFor(40, 50, 200, 5, 2, 300, 50), carry, r);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_EQ(r.Angle, 2);
  EXPECT_NEAR(r.Dmin, 107.8, 0.05);
  // Over 300 mm at 2 degrees the cone opens by 600 x tan 2°, about 21 mm, which takes 107.8 to
  // 128.8. That is already wider than the Dopt of 99.58, so the angle is not widened.
  EXPECT_NEAR(r.Dmax, 128.8, 0.05);
  EXPECT_EQ(round2(r.Facc), 39.97);
  EXPECT_EQ(round2(r.Er), 0.06);
  EXPECT_NEAR(r.Wmin, 182.7, 0.05);
  EXPECT_NEAR(r.Wmax, 260.5, 0.05);
  EXPECT_NEAR(r.Lequiv, 379, 0.5);
  EXPECT_EQ(r.Passes, static_cast<long>(passes.size()));
  EXPECT_EQ(passes.front().Dmin, common::toReal(0.75 * designFor(40, 50, 200, 5, 2, 300, 50).Dopt));
}

TEST(Search, AngleWidensByHalfDegreesWhileTheWideEndIsNarrowerThanDopt) {
  Carry carry;
  Result r{};
  const Design d = designFor(30, 40, 200, 4, 2, 250, 50);
  EXPECT_EQ(round2(d.Dopt), 95.71);
  const std::vector<Pass> passes = passesOf(d, carry, r);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_EQ(r.Angle, 5);
  EXPECT_NEAR(r.Dmin, 52.6, 0.05);
  // At 5 degrees the cone opens by 500 x tan 5°, about 43.7 mm, so 52.6 becomes 96.3, just past
  // the Dopt of 95.71. This ends the widening after six half-degree steps.
  EXPECT_NEAR(r.Dmax, 96.3, 0.05);
  std::vector<Real> angles{passes.front().Angle};
  // Each pass is checked against the one after it, so the last, which has no successor, is left
  // out.
  for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
    const Pass& p = passes[i];
    const Pass& next = passes[i + 1];
    switch (p.Moved) {
      case Move::Up:
        EXPECT_EQ(next.Dmin, p.Dmin + p.Step);
        break;
      case Move::Down:
        EXPECT_EQ(next.Dmin, p.Dmin - p.Step);
        break;
      case Move::Inside:
        // An inside pass that is followed by another must have been too narrow at its wide end;
        // otherwise the search would have ended there.
        EXPECT_LT(p.Dmax, d.Dopt);
        EXPECT_EQ(next.Dmin, p.Dmin) << "the angle step keeps Dmin";
        EXPECT_EQ(next.Angle, p.Angle + 0.5f);
        angles.push_back(next.Angle);
        break;
    }
    EXPECT_EQ(p.Step, p.Er >= 20 ? 5.f : p.Er >= 2 ? 1.f : 0.05f);
  }
  EXPECT_EQ(angles, (std::vector<Real>{2, 2.5f, 3, 3.5f, 4, 4.5f, 5}));
}

TEST(Search, ShowsThePreviousPassErrorAndStepAlsoAcrossCalculations) {
  Carry carry;  // program start: 0 and 0
  Result first{}, second{};
  // Both calculations share one carry, which is what lets the second start by showing the last
  // error and step of the first.
  const std::vector<Pass> a = passesOf(designFor(40, 50, 200, 5, 2, 300, 50), carry, first);
  const std::vector<Pass> b = passesOf(designFor(30, 40, 200, 4, 2, 250, 50), carry, second);
  EXPECT_EQ(a.front().ShownEr, 0);
  EXPECT_EQ(a.front().ShownStep, 0);
  for (std::size_t i = 1; i < a.size(); ++i) {
    EXPECT_EQ(a[i].ShownEr, a[i - 1].Er) << i;
    EXPECT_EQ(a[i].ShownStep, a[i - 1].Step) << i;
  }
  EXPECT_EQ(b.front().ShownEr, a.back().Er);
  EXPECT_EQ(b.front().ShownStep, a.back().Step);
  EXPECT_EQ(carry.Er, b.back().Er);
  EXPECT_EQ(carry.Step, b.back().Step);
}

TEST(Search, FractionalLengthSlicesWholeMillimetresButWidensOverTheWholeLength) {
  Profile prof;
  // A diameter that the search never writes at these sizes, so an untouched slice can be
  // recognised afterwards.
  prof.fill(-1);
  Carry carry;
  const Design d = designFor(40, 50, 200, 5, 2, 300.7f, 50);
  const Result r = search(d, prof, carry);
  ASSERT_EQ(r.Stopped, Stop::Found);
  const Real t = common::toReal(std::tan(double(r.Angle) / constants().DegreeFactor));
  EXPECT_EQ(r.Dmax, common::toReal(r.Dmin + 2.0 * 300.7f * t));
  EXPECT_EQ(prof[1], common::toReal(r.Dmin + 2.0 * t));
  EXPECT_EQ(prof[300], common::toReal(r.Dmin + 600.0 * t));
  EXPECT_EQ(prof[301], -1) << "no slice for the 0.7 mm";
  // The profile still holds the cone of the last pass, so tuning it again must give the reported
  // frequency to the bit.
  EXPECT_EQ(r.Facc, model::sliceChainTuning(d.Vb, 300, prof, 1, constants().K).Facc);
}

TEST(BandMove, OnTheEdgeStillMoves) {
  // 0.1 % of 125 Hz is 0.125 Hz, exact in binary: the edges are exact too.
  const Real lo = 124.875f, hi = 125.125f;
  EXPECT_EQ(bandMove(lo, 125), Move::Up);
  EXPECT_EQ(bandMove(std::nextafter(lo, 0.f), 125), Move::Up);
  // One representable value inside the edge is enough to stop Dmin from moving.
  EXPECT_EQ(bandMove(std::nextafter(lo, 200.f), 125), Move::Inside);
  EXPECT_EQ(bandMove(125, 125), Move::Inside);
  EXPECT_EQ(bandMove(std::nextafter(hi, 0.f), 125), Move::Inside);
  EXPECT_EQ(bandMove(hi, 125), Move::Down);
}

// Tol % of Fb in double, rounded once: in single precision 0.1 x 1.1 is
// rounded before the division and the band's edge is one bit off.
TEST(BandMove, TheBandIsRoundedOnce) {
  EXPECT_EQ(bandHalfWidth(1.1f), 0x1.205bcp-10f);
  EXPECT_EQ(bandHalfWidth(125), 0.125f);
}

TEST(Search, StopsAtOnceWhenAskedAndNamesTheAngleWhenItIsTheCause) {
  Profile prof;
  Carry carry;
  const Design d = designFor(30, 40, 200, 4, 2, 250, 50);
  int asked = 0, shown = 0;
  // The second question is asked before the second pass, so answering true to it leaves exactly
  // one pass shown.
  Result r = search(
      d, prof, carry, [&](const Pass&) { ++shown; }, MaxPasses, [&] { return ++asked == 2; });
  EXPECT_EQ(r.Stopped, Stop::Interrupted);
  EXPECT_EQ(shown, 1);

  // At 89 degrees even a cone from a point tunes above the band: Dmin is
  // driven to nothing by the angle. At 24.5 degrees the steps drove it there.
  r = search(designFor(40, 50, 200, 5, 89, 300, 50), prof, carry);
  EXPECT_EQ(r.Stopped, Stop::AngleTooWide);
  r = search(designFor(31.7f, 1.5f, 124.4f, 11.4f, 24.5f, 153, 50), prof, carry);
  EXPECT_EQ(r.Stopped, Stop::DminNotPositive);
}

// Designs the model cannot end: each search stops with its reason instead
// of running for ever or failing in the arithmetic.
TEST(Search, EndsWithAReasonWhereNoDuctCanBeFound) {
  struct Case {
    const char* What;
    Real Fb, Vb, Dw, Xw, Angle, Lmax;
    long MaxPasses;
    Stop Expected;
  };
  // In the second case a single widening takes 89.5 to exactly 90, which is refused before its
  // tangent is taken. In the third, the smallest step carries Dmin from one side of the band to
  // the other, and the search stops when it comes back to a state it has already been in.
  const Case cases[] = {
      {"narrowed below zero", 31.7f, 1.5f, 124.4f, 11.4f, 24.5f, 153, MaxPasses,
       Stop::DminNotPositive},
      {"the cone would open to 90 degrees", 50, 300, 600, 15, 89.5f, 1, MaxPasses,
       Stop::AngleLimit},
      {"0.05 mm jumps over the band", 13.1f, 84, 66.1f, 7.3f, 39, 39, MaxPasses, Stop::Repeats},
      {"cut by the bound", 30, 40, 200, 4, 2, 250, 20, Stop::TooManyPasses},
  };
  Profile prof;
  for (const Case& c : cases) {
    Carry carry;
    int passes = 0;
    const Result r = search(
        designFor(c.Fb, c.Vb, c.Dw, c.Xw, c.Angle, c.Lmax, 50), prof, carry,
        [&](const Pass&) { ++passes; }, c.MaxPasses);
    EXPECT_EQ(r.Stopped, c.Expected) << c.What;
    // The count in the result must agree with the callbacks, so a search stopped by a limit does
    // not count a pass it never showed.
    EXPECT_EQ(r.Passes, passes) << c.What;
    EXPECT_LE(r.Passes, c.MaxPasses) << c.What;
  }
  Carry carry;
  // The design is filled in directly, without optimalDuct, so the overflow arises in the search
  // itself and its number has to come back through the Result.
  const Result r = search({40, 1e-38f, 100, 2, 300, 50}, prof, carry);
  EXPECT_EQ(r.Stopped, Stop::ArithmeticFailure);
  EXPECT_EQ(r.ErrorNumber, common::Err::Overflow);
}

}  // namespace
}  // namespace taperport
