// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/as_built.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/real.hpp"
#include "model/tuning.hpp"

namespace model {
namespace {

// The air: the design's 344.6 m/s at 22.4 degrees, and the tuning about
// 1.7 % higher for each 10 degrees warmer.
TEST(AsBuilt, TheAir) {
  EXPECT_EQ(speedOfSound(DesignTemperature), DesignSpeedOfSound);
  // 344.6 sqrt(273.15 / 295.55), and so on.
  EXPECT_NEAR(speedOfSound(0), 331.284, 0.0005);
  EXPECT_NEAR(speedOfSound(-20), 318.925, 0.0005);
  EXPECT_NEAR(speedOfSound(50), 360.331, 0.0005);
  EXPECT_DOUBLE_EQ(tuningConstant(DesignTemperature, 50), ChainConstant / 50);
  auto rise = [](double from) {
    return std::sqrt(tuningConstant(from + 10, 1) / tuningConstant(from, 1)) - 1;
  };
  EXPECT_NEAR(rise(20), 0.0169, 0.00005);
  for (const double from : {-20.0, 0.0, 40.0}) {
    EXPECT_GT(rise(from), 0.015) << from;
    EXPECT_LT(rise(from), 0.020) << from;
  }
}

TEST(AsBuilt, EndCoefficients) {
  struct Case {
    DuctEnds Ends;
    double First, Last;
  };
  for (const Case c : {Case{DuctEnds::AsDesigned, 0.425, 0.425},
                       {DuctEnds::Flanged, 0.4108, 0.4108},
                       {DuctEnds::FlangedAndFree, 0.4108, 0.30665},
                       {DuctEnds::Free, 0.30665, 0.30665}}) {
    const EndCoefficients e = endCoefficients(c.Ends);
    EXPECT_EQ(e.First, c.First);
    EXPECT_EQ(e.Last, c.Last);
  }
}

// At the design's air and ends, a duct whose two end sections are alike
// has the design chain's mass, whichever sections lie between: the chain
// takes 0.85 D once at its first section, the duct as built 0.425 D at
// each end. With unlike ends they part.
TEST(AsBuilt, TheDesignsChainWhereTheEndsAreAlike) {
  const EndCoefficients design = endCoefficients(DuctEnds::AsDesigned);
  const std::vector<std::vector<Section>> ducts = {
      {{50, 100}}, {{50, 100}, {80, 60}, {50, 30}}, {{120, 10}, {40, 300}, {75, 2}, {120, 5}}};
  for (const std::vector<Section>& duct : ducts) {
    std::vector<Real> d(1, 0), l(1, 0);
    for (const Section& s : duct) d.push_back(Real(s.D)), l.push_back(Real(s.L));
    const double chain = chainTuningClosedForm(50, int(duct.size()), d, l);
    const double built =
        tuningOfMass(tuningConstant(DesignTemperature, 50), ductMass(duct, design));
    EXPECT_NEAR(built, chain, 1e-9 * chain) << duct.size();
  }
  const std::vector<Section> unlike = {{50, 100}, {80, 60}};
  EXPECT_NEAR(ductMass(unlike, design), 100 / 2500.0 + 60 / 6400.0 + 0.425 / 50 + 0.425 / 80,
              1e-15);
}

// The pipe resonance: c over twice the length and both end corrections.
TEST(AsBuilt, FirstPipeResonance) {
  const std::vector<Section> duct = {{40, 49}, {80, 151}};
  EXPECT_NEAR(firstPipeResonance(duct, endCoefficients(DuctEnds::AsDesigned), DesignTemperature),
              344600 / (2 * (200 + 0.425 * 40 + 0.425 * 80)), 1e-9);
  EXPECT_NEAR(firstPipeResonance(duct, endCoefficients(DuctEnds::Free), 0),
              1000 * speedOfSound(0) / (2 * (200 + 0.30665 * 120)), 1e-9);
}

}  // namespace
}  // namespace model
