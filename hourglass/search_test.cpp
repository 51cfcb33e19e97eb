// SPDX-License-Identifier: GPL-3.0-or-later
#include "hourglass/search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/numbered_error.hpp"
#include "hourglass/search_testing.hpp"
#include "model/tuning.hpp"

namespace hourglass {
namespace {

using testing::designFor;
using testing::round2;

std::vector<Pass> passesOf(const Design& d, Result* result = nullptr) {
  static Profile prof;
  std::vector<Pass> passes;
  const Result r = search(d, prof, [&](const Pass& p) { passes.push_back(p); });
  if (result) *result = r;
  return passes;
}

TEST(Constants, AreThe32BitValuesOfTheProgram) {
  const Constants& c = constants();
  EXPECT_EQ(c.Pi, 3.14159274f);
  EXPECT_EQ(round2(c.K), 2354.22);
  EXPECT_EQ(c.K, common::toReal(344.0 * 344 / 16 / double(c.Pi)));
  EXPECT_EQ(c.DegreeFactor, common::toReal(180 / double(c.Pi)));
}

TEST(OptimalDuct, WorkedExamples) {
  struct Case {
    FirstGroup In;
    double Dopt, Lopt;
    int Raises;
  };
  const Case cases[] = {
      {{40, 50, 200, 5}, 99.58, 207.19, 0},
      // The first Lopt is negative; Dopt rises in 1 mm steps until Lopt first reaches 25.
      {{50, 100, 100, 2}, 113.78, 25.20, 84},
  };
  for (const Case& c : cases) {
    const OptimalDuct o = optimalDuct(c.In);
    ASSERT_TRUE(o.Found);
    EXPECT_EQ(round2(o.Dopt), c.Dopt);
    EXPECT_EQ(round2(o.Lopt), c.Lopt);
    EXPECT_EQ(o.Raises, c.Raises);
  }
  const OptimalDuct raised = optimalDuct({50, 100, 100, 2});
  EXPECT_LT(model::singleDuctLength(50, 100, raised.Dopt - 84, constants().K), 0);
  EXPECT_LT(model::singleDuctLength(50, 100, raised.Dopt - 1, constants().K), 25);
}

TEST(OptimalDuct, ValuesBeyondAnyDuctFindNone) {
  const FirstGroup cases[] = {
      {1, 1e30f, 100, 5},          // 100 m of raises do not give a 25 mm duct
      {1e-30f, 50, 3e38f, 3e38f},  // Dopt does not fit a 32-bit real
  };
  for (const FirstGroup& g : cases) EXPECT_FALSE(optimalDuct(g).Found) << g.Fb << " " << g.Vb;
}

TEST(Search, WorkedExampleStaysAtFourDegrees) {
  Result r{};
  const std::vector<Pass> passes = passesOf(designFor({35, 60, 250, 6}, 500, 200, 60), &r);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_EQ(r.Angle, 4);
  EXPECT_NEAR(r.Dmin, 132.4, 0.05);
  EXPECT_NEAR(r.Dmax, 153.4, 0.05);
  EXPECT_EQ(round2(r.Facc), 35.17);
  EXPECT_EQ(round2(r.Er), 0.50);
  EXPECT_EQ(round2(r.AreaRatio), 1.13);
  EXPECT_NEAR(r.Wmin, 229.6, 0.05);
  EXPECT_NEAR(r.Wmax, 308.1, 0.05);
  EXPECT_EQ(r.ConeLength, 150);
  EXPECT_EQ(r.Passes, static_cast<long>(passes.size()));
  for (const Pass& p : passes) EXPECT_EQ(p.Angle, 4);
  EXPECT_TRUE(passes.back().Within);
}

// Each pass moves Dmin by its own step: up (with a beep) below the band,
// down above it; the angle rises by one degree, Dmin kept, after a pass
// within the tolerance whose mouths are narrower than Dopt.
void expectStepsFollowThePasses(const Design& d, const std::vector<Pass>& passes) {
  for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
    const Pass& p = passes[i];
    const Pass& next = passes[i + 1];
    if (p.Below) {
      EXPECT_EQ(next.Dmin, p.Dmin + p.Step) << i;
      EXPECT_EQ(next.Angle, p.Angle) << i;
    } else if (!p.Within) {
      EXPECT_EQ(next.Dmin, p.Dmin - p.Step) << i;
      EXPECT_EQ(next.Angle, p.Angle) << i;
    } else {
      EXPECT_LT(p.Dmax, d.Dopt) << i;
      EXPECT_EQ(next.Dmin, p.Dmin) << i;
      EXPECT_EQ(next.Angle, p.Angle + 1) << i;
    }
  }
}

TEST(Search, BelowTheBandClimbsFiveHundredthsPerPassWhateverTheError) {
  const Design d = designFor({40, 50, 200, 5}, 1000, 100, 60);
  Result r{};
  const std::vector<Pass> passes = passesOf(d, &r);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_LT(passes.front().Er, -35);
  EXPECT_GT(passes.size(), 1000u);
  for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
    EXPECT_TRUE(passes[i].Below) << i;
    EXPECT_EQ(passes[i].Step, 0.05f) << i;
  }
  expectStepsFollowThePasses(d, passes);
}

TEST(Search, AboveTheBandNarrowsByFiveThenTwoThenFiveHundredths) {
  const Design d = designFor({40, 50, 200, 5}, 100, 0, 60);
  Result r{};
  const std::vector<Pass> passes = passesOf(d, &r);
  ASSERT_EQ(r.Stopped, Stop::Found);
  ASSERT_GT(passes.size(), 10u);
  // From 30 % above: four steps of 5 mm, then 2 mm below 10 %.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(passes[i].Step, 5) << i;
  EXPECT_LT(passes[4].Er, 10);
  EXPECT_EQ(passes[4].Step, 2);
  bool overshoot = false, fineAbove = false, angleSteps = false;
  for (const Pass& p : passes) {
    const bool above = !p.Below && !p.Within;
    const Real expectedStep = p.Er >= 10 ? 5.f : p.Er >= 1 ? 2.f : 0.05f;
    EXPECT_EQ(p.Step, expectedStep);
    if (p.Below) overshoot = true;
    if (above && p.Er < 1) fineAbove = true;
    if (p.Angle > 4) angleSteps = true;
  }
  EXPECT_TRUE(overshoot) << "an overshoot below the band is corrected upwards";
  EXPECT_TRUE(fineAbove);
  EXPECT_TRUE(angleSteps);
  EXPECT_GE(r.Dmax, d.Dopt);
  expectStepsFollowThePasses(d, passes);
}

TEST(Search, OddFlareLengthGivesTheSecondFlareOneSliceMore) {
  Profile prof{};
  const Design d = designFor({35, 60, 250, 6}, 501, 200, 60);
  const Result r = search(d, prof);
  ASSERT_EQ(r.Stopped, Stop::Found);
  EXPECT_EQ(r.ConeLength, 150.5f);
  const Real t = common::toReal(std::tan(double(r.Angle) / constants().DegreeFactor));
  EXPECT_EQ(prof[1], common::toReal(r.Dmin + 2.0 * 149 * t));  // Dmax - 2t
  EXPECT_EQ(prof[150], r.Dmin);
  EXPECT_EQ(prof[151], r.Dmin);
  EXPECT_EQ(prof[350], r.Dmin);
  EXPECT_EQ(prof[351], common::toReal(r.Dmin + 2.0 * t));
  EXPECT_EQ(prof[500], r.Dmax);
  EXPECT_EQ(prof[501], common::toReal(r.Dmin + 2.0 * 151 * t));  // one step of 2t further
}

TEST(Search, UniformProfileTunesLikeAStraightDuct) {
  Profile prof{};
  for (int i = 1; i <= 200; ++i) prof[i] = 100;
  EXPECT_EQ(round2(model::sliceChainTuning(50, 200, prof, 1, constants().K).Facc), 40.65);
}

// Designs the model cannot end: each search stops with its reason instead
// of running for ever or failing in the arithmetic.
TEST(Search, EndsWithAReasonWhereNoDuctCanBeFound) {
  struct Case {
    const char* What;
    FirstGroup In;
    Real Lmax, Lc;
    long MaxPasses;
    Stop Expected;
  };
  const Case cases[] = {
      {"narrowed below zero", {5, 0.1f, 100, 5}, 2000, 1998, MaxPasses, Stop::DminNotPositive},
      {"flares of 1 mm need 90 degrees", {15, 20, 160, 12}, 815, 813, MaxPasses, Stop::AngleLimit},
      {"0.05 mm jumps over the band",
       {15.8f, 0.3f, 122.5f, 5.1f},
       233,
       229,
       MaxPasses,
       Stop::Repeats},
      {"long climb cut by the bound", {40, 50, 200, 5}, 1000, 100, 50, Stop::TooManyPasses},
  };
  Profile prof{};
  for (const Case& c : cases) {
    const Design d = designFor(c.In, c.Lmax, c.Lc, 60);
    int passes = 0;
    const Result r = search(
        d, prof, [&](const Pass&) { ++passes; }, c.MaxPasses);
    EXPECT_EQ(r.Stopped, c.Expected) << c.What;
    EXPECT_EQ(r.Passes, passes) << c.What;
    EXPECT_LE(r.Passes, c.MaxPasses) << c.What;
  }

  // The box volume so small that K / Vb does not fit a 32-bit real.
  const Result r = search({40, 1e-38f, 100, 500, 200, 60}, prof);
  EXPECT_EQ(r.Stopped, Stop::ArithmeticFailure);
  EXPECT_EQ(r.ErrorNumber, common::Err::Overflow);
}

TEST(Search, RepeatsAreCaughtAtTheFirstReturn) {
  // Below the band, up by 0.05 mm; then above it, down by 0.05 mm: the
  // third pass would be the first again.
  const Design d = designFor({15.8f, 0.3f, 122.5f, 5.1f}, 233, 229, 60);
  Result r{};
  const std::vector<Pass> passes = passesOf(d, &r);
  ASSERT_EQ(r.Stopped, Stop::Repeats);
  ASSERT_GE(passes.size(), 2u);
  const Pass& a = passes[passes.size() - 2];
  const Pass& b = passes.back();
  EXPECT_TRUE(a.Below);
  EXPECT_FALSE(b.Below || b.Within);
  EXPECT_EQ(r.Dmin, a.Dmin);
}

// After a long climb the diameter steps back and forth over a band
// narrower than its step: two states for ever. The search stops within a
// few passes of the cycle's start, not at the next power of two.
TEST(Search, ATwoStateCycleAfterALongClimbStopsWithinAFewPasses) {
  const Design d = designFor({20, 5, 200, 5}, 200, 0, 60);
  Result r{};
  const std::vector<Pass> passes = passesOf(d, &r);
  ASSERT_EQ(r.Stopped, Stop::Repeats);
  std::size_t start = 0;
  while (start + 2 < passes.size() && !(passes[start].Dmin == passes[start + 2].Dmin &&
                                        passes[start].Angle == passes[start + 2].Angle))
    ++start;
  ASSERT_GT(start, 500u) << "the cycle comes after a long search";
  EXPECT_LE(passes.size(), start + 3);
  EXPECT_NE(passes[start].Dmin, passes[start + 1].Dmin);
}

// Esc asked before every pass: the search stops before the next pass, with
// its beeps.
TEST(Search, StopsAtOnceWhenAsked) {
  const Design d = designFor({40, 50, 200, 5}, 1000, 100, 60);
  Profile prof{};
  int asked = 0, shown = 0;
  const Result r = search(
      d, prof, [&](const Pass&) { ++shown; }, MaxPasses, [&] { return ++asked == 4; });
  EXPECT_EQ(r.Stopped, Stop::Interrupted);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(r.Passes, 4) << "the guard counted the pass that was stopped before it ran";
}

TEST(WholeMillimetres, RoundsToTheNearestHalfToEven) {
  const std::pair<Real, Real> cases[] = {
      {500, 500},    {500.4f, 500}, {500.5f, 500}, {501.5f, 502},
      {500.6f, 501}, {0.4f, 0},     {1e9f, 1e9f},
  };
  for (auto [in, out] : cases) EXPECT_EQ(wholeMillimetres(in), out) << in;
}

}  // namespace
}  // namespace hourglass
