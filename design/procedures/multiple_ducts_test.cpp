// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/multiple_ducts.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/tuning.hpp"

namespace design {
namespace {

const Real Pi = static_cast<Real>(4 * std::atan(1.0));

struct Case {
  Real Vb, Fb, Dt, Dm;
  double Nc;
  double StCm2, SrCm2, ScCm2;  // as the result screen shows them
  double De, Lv;               // mm
};

TEST(MultipleDucts, Examples) {
  const Case cases[] = {
      // The quotient is exactly 4.
      {50, 35, 100, 50, 4, 78.54, 78.54, 19.63, 100, 300.63},
      // 2.78 rounded up: more area than the single duct, so a longer duct.
      {50, 35, 100, 60, 3, 78.54, 84.82, 28.27, 103.923, 328.15},
      {40, 40, 80, 30, 8, 50.27, 56.55, 7.07, 84.853, 193.60},
      // One duct as large as the single one, and one larger.
      {50, 35, 100, 100, 1, 78.54, 78.54, 78.54, 100, 300.63},
      {50, 35, 100, 150, 1, 78.54, 176.71, 176.71, 150, 740.17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Vb << " " << c.Fb << " " << c.Dt << " " << c.Dm);
    const MultipleDuctsValues m = multipleDuctsOf(c.Vb, c.Fb, c.Dt, c.Dm, Pi);
    EXPECT_EQ(m.Nc, c.Nc);
    EXPECT_NEAR(m.StMulti / 100, c.StCm2, 0.005);
    EXPECT_NEAR(m.Sr / 100, c.SrCm2, 0.005);
    EXPECT_NEAR(m.Sc / 100, c.ScCm2, 0.005);
    EXPECT_NEAR(m.De, c.De, 0.0005);
    EXPECT_NEAR(m.Lv, c.Lv, 0.005);
  }
}

TEST(MultipleDucts, OneDuctOfTheSameDiameterIsTheSingleDuct) {
  const MultipleDuctsValues m = multipleDuctsOf(50, 35, 100, 100, Pi);
  EXPECT_EQ(m.Nc, 1);
  EXPECT_EQ(m.Sr, m.StMulti);
  EXPECT_EQ(m.Lv, model::singleDuctLength(35, 50, 100));
}

TEST(MultipleDucts, ANegativeLengthKeepsItsSign) {
  // A small box tuned high, with ducts larger than the single one.
  const MultipleDuctsValues m = multipleDuctsOf(10, 500, 100, 300, Pi);
  EXPECT_EQ(m.Nc, 1);
  EXPECT_NEAR(m.De, 300, 0.001);
  EXPECT_NEAR(m.Lv, 2362.0 * 300 * 300 / (500.0 * 500 * 10) - 300 * 0.85, 0.005);
}

// The form keeps Vb in 0.1-1000 and the rest in 1-1000. At its corners the
// count is a whole number of at least one, and nothing is infinite.
TEST(MultipleDucts, AtTheFormsLimits) {
  struct Limit {
    Real Vb, Fb, Dt, Dm;
    double Nc;
  };
  const Limit limits[] = {
      // Whole-number ratios of the diameters fill the area exactly.
      {0.1f, 1, 1000, 1, 1000000},
      {1000, 1, 1000, 10, 10000},
      {1000, 1000, 1000, 1000, 1},
      {0.1f, 1000, 1, 1, 1},
      // Ducts a thousand times larger than the single one: still one duct.
      {1000, 1000, 1, 1000, 1},
      {0.1f, 1, 1, 1000, 1},
      {0.1f, 1, 1000, 3, 111112},
      {1000, 1000, 999.99f, 1, 999980},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(testing::Message() << l.Vb << " " << l.Fb << " " << l.Dt << " " << l.Dm);
    const MultipleDuctsValues m = multipleDuctsOf(l.Vb, l.Fb, l.Dt, l.Dm, Pi);
    EXPECT_EQ(m.Nc, l.Nc);
    EXPECT_GE(m.Sr, m.StMulti * (1 - 1e-6));
    for (Real v : {m.StMulti, m.Sc, m.Sr, m.De, m.Lv}) EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace design
