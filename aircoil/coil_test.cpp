// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircoil/coil.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbered_error.hpp"

namespace aircoil {
namespace {

// Runs designCoil on worked examples, on targets at and beyond the ends of the turns bracket and
// on negative input, and checks the text of plainNumber. Expected values are given to three
// decimals, so computed ones are rounded the same way and then compared for equality. Other tests
// repeat the calculation in the same precision and expect the identical 32-bit result, which makes
// them sensitive to where a value is rounded.
double round3(double v) {
  return std::round(v * 1000) / 1000;
}

TEST(DesignCoil, WorkedExamples) {
  struct Case {
    Inputs In;
    int Trials;  // 0: not stated
    Real Turns;
    double Layers, PerLayer, Wire, Ohm, Outer, Amp, Watt;
  };
  const Case cases[] = {
      {{4, 3, 1, 1}, 11, 168, 5.6, 29, 24.068, 0.548, 5.121, 2.041, 33.319},
      {{2, 2, 0.5f, 10}, 0, 732, 18.3, 39, 67.044, 6.101, 0, 0.510, 2.082},
      // The power line depends on the wire alone.
      {{10, 5, 1, 4}, 0, 0, 0, 0, 0, 0, 0, 2.041, 33.319},
  };
  for (const Case& c : cases) {
    const Coil coil = designCoil(c.In);
    ASSERT_EQ(coil.Stopped, Stop::Converged);
    if (c.Trials) {
      EXPECT_EQ(coil.Trials, c.Trials);
    }
    // A zero in the table switches a check off: no Turns skips the five winding results, no Outer
    // skips the diameter alone. Current and power are checked for every case.
    if (c.Turns) {
      EXPECT_EQ(coil.RoundedTurns, c.Turns);
      EXPECT_EQ(round3(coil.Layers), c.Layers);
      EXPECT_EQ(coil.TurnsPerLayer, c.PerLayer);
      EXPECT_EQ(round3(coil.WireLength), c.Wire);
      EXPECT_EQ(round3(coil.Resistance), c.Ohm);
    }
    if (c.Outer) {
      EXPECT_EQ(round3(coil.OuterDiameter), c.Outer);
    }
    EXPECT_EQ(round3(coil.Imax), c.Amp);
    EXPECT_EQ(round3(coil.Power), c.Watt);
  }
  EXPECT_NEAR(designCoil({4, 3, 1, 1}).Turns, 168.08, 0.005);
}

TEST(DesignCoil, TurnsPerLayerFollowTheStored32BitWire) {
  // 0.1 as a 32-bit real is a little above 0.1: 3 cm hold 29 turns of 1 mm
  // wire, 2 cm 39 of 0.5 mm wire.
  EXPECT_GT(double(common::toReal(0.1)), 0.1);
  EXPECT_EQ(designCoil({4, 3, 1, 1}).TurnsPerLayer, 29);
  EXPECT_EQ(designCoil({2, 2, 0.5f, 10}).TurnsPerLayer, 39);
  // 0.05 is also stored slightly high, so 2.5 / 0.05 falls just short of 50.
  EXPECT_EQ(designCoil({2, 2.5f, 0.5f, 10}).TurnsPerLayer, 49);
}

TEST(DesignCoil, LayersUseTheRoundedTurnsAndTheWireTheUnroundedOnes) {
  const Coil c = designCoil({4, 3, 1, 1});
  // Were the two equal, the next checks could not tell which of them each result was computed
  // from.
  EXPECT_NE(c.Turns, c.RoundedTurns);
  EXPECT_EQ(c.Layers, common::toReal(double(common::toReal(0.1)) * 168 / 3));
  EXPECT_EQ(c.WireLength, common::toReal(6.28 * c.A * c.Turns / 100));
}

// Targets the bisection cannot reach stop at the bound with the side they
// fell on; arithmetic that fails is reported, not raised.
TEST(DesignCoil, UnreachableTargetsEndWithTheirReason) {
  struct Case {
    const char* What;
    Inputs In;
    Stop Expected;
  };
  const Case cases[] = {
      {"more than 3000 turns", {4, 3, 1, 1000}, Stop::Over3000Turns},
      {"less than half a turn", {4, 3, 1, 1e-6f}, Stop::UnderHalfTurn},
      {"a negative inductance", {4, 3, 1, -5}, Stop::UnderHalfTurn},
      {"inductance beyond 32 bits", {4, 3, 1, 1e36f}, Stop::ArithmeticFailure},
      {"a former of no height", {4, 0, 1, 1}, Stop::ArithmeticFailure},
  };
  // The bracket explains the first two cases: on this former half a turn gives about 0.008 uH,
  // above the 0.001 uH asked, and 3000 turns give about 822 mH, below 1000. The overflow comes
  // from 1e36 * 1000 before any trial; the zero height fails as a divisor in the first one.
  for (const Case& c : cases) {
    const Coil coil = designCoil(c.In);
    EXPECT_EQ(coil.Stopped, c.Expected) << c.What;
    if (c.Expected != Stop::ArithmeticFailure) {
      EXPECT_EQ(coil.Trials, MaxTrials) << c.What;
    }
  }
  EXPECT_EQ(designCoil({4, 0, 1, 1}).ErrorNumber, common::Err::DivisionByZero);
  EXPECT_EQ(designCoil({4, 3, 1, 1e36f}).ErrorNumber, common::Err::Overflow);
  // Reachable, near the ends of the bracket.
  EXPECT_EQ(designCoil({4, 3, 1, 1e-5f}).Stopped, Stop::Converged);
  // Just under the roughly 822 mH that 3000 turns give here.
  EXPECT_EQ(designCoil({4, 3, 1, 800}).Stopped, Stop::Converged);
}

TEST(DesignCoil, NegativeValuesAreTaken) {
  // The mean radius starts from -2.5 cm and stays negative at the turns found. The inductance uses
  // its square in the numerator and still converges, while the wire length takes its sign.
  const Coil c = designCoil({-5, 3, 1, 1});
  EXPECT_EQ(c.Stopped, Stop::Converged);
  EXPECT_LT(c.WireLength, 0);
}

TEST(PlainNumber, BlankOrSignThenDigitsThenBlank) {
  EXPECT_EQ(plainNumber(168), " 168 ");
  EXPECT_EQ(plainNumber(0), " 0 ");
  EXPECT_EQ(plainNumber(-12), "-12 ");
  EXPECT_EQ(plainNumber(3000), " 3000 ");
}

}  // namespace
}  // namespace aircoil
