// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tuning.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "common/error_testing.hpp"

namespace model {
namespace {

// Section lists as the record holds them: index 0 unused.
struct Chain {
  std::array<Real, MaxSections + 1> D{}, L{}, F{};
  explicit Chain(std::initializer_list<std::pair<Real, Real>> sections) {
    int i = 1;
    for (auto [d, l] : sections) D[i] = d, L[i++] = l;
  }
  Real tune(Real vb, Real count) { return chainTuning(vb, count, D, L, F); }
};

double round2(double v) {
  return std::round(v * 100) / 100;
}

TEST(Tuning, WorkedExamples) {
  struct Case {
    const char* What;
    std::initializer_list<std::pair<Real, Real>> Sections;
    Real Count;
    double SecF1;
    double Fcal;
  };
  const Case cases[] = {
      {"one section", {{50, 100}}, 1, 28.79, 28.79},
      {"narrow first", {{50, 100}, {80, 60}}, 2, 28.79, 26.68},
      {"wide first", {{80, 60}, {50, 100}}, 2, 48.61, 28.07},
      // 2.5 sections are 2 (half to even); 3.5 are 4.
      {"2.5 counts as 2", {{50, 100}, {80, 60}, {30, 500}}, 2.5f, 28.79, 26.68},
  };
  for (const auto& c : cases) {
    Chain chain(c.Sections);
    const Real fcal = chain.tune(50, c.Count);
    EXPECT_EQ(round2(chain.F[1]), c.SecF1) << c.What;
    EXPECT_EQ(round2(fcal), c.Fcal) << c.What;
  }

  Chain four({{50, 100}, {80, 60}, {30, 500}, {40, 10}});
  const Real f4 = four.tune(50, 3.5f);
  Chain exact({{50, 100}, {80, 60}, {30, 500}, {40, 10}});
  EXPECT_EQ(f4, exact.tune(50, 4)) << "3.5 counts as 4";
  EXPECT_EQ(four.F[4], f4);

  const Real l = singleDuctLength(30, 50, 50);
  EXPECT_EQ(round2(l), 88.72);
  Chain single({{50, l}});
  EXPECT_EQ(round2(single.tune(50, 1)), 30.01) << "2362 against 2363: about 0.02 % high";

  EXPECT_EQ(round2(tuningErrorPct(29.7f, 30)), -1.00);
  EXPECT_EQ(round2(tuningErrorPct(30.3f, 30)), 1.00);
}

TEST(Tuning, SingleDuctLengthIsNotClamped) {
  // A high tuning in a big box needs less than the end correction.
  EXPECT_LT(singleDuctLength(200, 200, 50), 0);
}

TEST(Tuning, RectangleCircleConversions) {
  const Real pi = common::toReal(4 * std::atan(1.0));
  const Real d = equivalentDiameter(50, 100, pi);
  EXPECT_NEAR(d, std::sqrt(4 * 50 * 100 / M_PI), 1e-4);
  EXPECT_NEAR(widthForDiameter(d, 50, pi), 100, 1e-4);
  EXPECT_NEAR(widthForDiameter(100, 40, pi), M_PI * 2500 / 40, 1e-3);
}

// The stepwise carry with 32-bit storage equals the closed form to the
// precision of 32-bit reals: each section's stored tuning and carried length
// add a rounding of a few units in the last place, and those roundings walk
// at random, so the bound grows with the square root of the length.
TEST(Tuning, StepwiseChainEqualsClosedForm) {
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> count(1, MaxSections);
  std::uniform_real_distribution<float> diameter(5, 500), length(0, 500), volume(0.1f, 1000);
  double worst = 0;
  for (int trial = 0; trial < 400; ++trial) {
    Chain chain({});
    const int n = trial < 20 ? trial + 1 : count(rng);
    for (int i = 1; i <= n; ++i) chain.D[i] = diameter(rng), chain.L[i] = length(rng);
    const Real vb = volume(rng);
    const double step = chain.tune(vb, Real(n));
    const double closed = chainTuningClosedForm(vb, n, chain.D, chain.L);
    const double rel = std::fabs(step - closed) / closed;
    const double ulp = std::ldexp(1.0, -23);
    worst = std::max(worst, rel / ulp / std::sqrt(double(n)));
    ASSERT_LE(rel, ulp * (2 + 2 * std::sqrt(double(n)))) << n << " sections, Vb " << vb;
  }
  RecordProperty("worst_ulps_per_sqrt_n", std::to_string(worst));
}

TEST(Tuning, SlicesAreAChainOfEqualLengths) {
  // 200 slices of 100 mm, 1 mm long, in 50 litres, with the calculators' constant.
  const double k = 344.0 * 344.0 / 16 / double(common::toReal(4 * std::atan(1.0)));
  std::vector<Real> prof(201, 100);
  const SliceTuning t = sliceChainTuning(50, 200, prof, 1, k);
  EXPECT_EQ(round2(t.Facc), 40.65);
  // A uniform profile tunes like one straight duct of its whole length.
  EXPECT_NEAR(t.Lequiv, 200, 0.01);

  Chain chain({});
  for (int i = 1; i <= 200; ++i) chain.D[i] = 100, chain.L[i] = 1;
  EXPECT_EQ(chainTuning(50, 200, chain.D, chain.L, chain.F, k), t.Facc);
}

TEST(Tuning, BrokenPreconditionsRaiseNumberedErrors) {
  const auto errorOf = [](auto&& f) { return common::errorNumberOf(f); };
  namespace Err = common::Err;
  EXPECT_EQ(errorOf([] { Chain({{50, 100}}).tune(0, 1); }), Err::DivisionByZero);
  EXPECT_EQ(errorOf([] { Chain({{0, 100}, {50, 10}}).tune(50, 2); }), Err::DivisionByZero);
  EXPECT_EQ(errorOf([] { Chain({{50, -100}}).tune(50, 1); }), Err::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { Chain({{50, 100}}).tune(50, 0); }), Err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([] {
              Chain({{50, 100}}).tune(50, MaxSections + 1);
            }),
            Err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([] { singleDuctLength(0, 50, 50); }), Err::DivisionByZero);
  EXPECT_EQ(errorOf([] { tuningErrorPct(30, 0); }), Err::DivisionByZero);
  EXPECT_EQ(errorOf([] { equivalentDiameter(-1, 10, 3.14f); }), Err::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { widthForDiameter(10, 0, 3.14f); }), Err::DivisionByZero);
  EXPECT_EQ(errorOf([] { Chain({{50, 100}}).tune(1e-36f, 1); }), Err::Overflow);
}

}  // namespace
}  // namespace model
