// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/length_duct.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace design {
namespace {

// What the screen shows of a value: rounded to two decimals.
double shown(Real v) {
  return std::round(double(v) * 100) / 100;
}

TEST(LengthSearch, SevenStepsFromTheNarrowSectionAlmostWhole) {
  const LengthResult r = searchLength({30, 30, 300, 50, 100, 0.5});
  ASSERT_EQ(r.Check, LengthCheck::Feasible);
  EXPECT_EQ(r.Status, LengthStatus::Found);
  const std::vector<double> frequency{24.00, 29.31, 33.74, 31.29, 30.25, 29.77, 30.01};
  const std::vector<double> increment{0.00, 150.00, 75.00, -37.50, -18.75, -9.38, 4.69};
  ASSERT_EQ(r.Progress.size(), frequency.size());
  for (std::size_t i = 0; i < frequency.size(); ++i) {
    const LengthStep& s = r.Progress[i];
    EXPECT_EQ(s.Step, int(i) + 1);
    EXPECT_DOUBLE_EQ(shown(s.Fcal), frequency[i]) << "step " << i + 1;
    EXPECT_DOUBLE_EQ(shown(s.Increment), increment[i]) << "step " << i + 1;
    // The shifts keep the sum.
    EXPECT_FLOAT_EQ(s.L1 + s.L2, 300) << "step " << i + 1;
  }
  EXPECT_EQ(r.Progress.front().L1, 299);
  EXPECT_EQ(r.Progress.front().L2, 1);
  EXPECT_DOUBLE_EQ(shown(r.Last.L1), 134.94);
  EXPECT_DOUBLE_EQ(shown(r.Last.L2), 165.06);
  EXPECT_DOUBLE_EQ(shown(r.Last.Ecal), 0.02);
  EXPECT_DOUBLE_EQ(shown(r.Last.Fcal), 30.01);
}

TEST(LengthSearch, ThreeSteps) {
  const LengthResult r = searchLength({50, 25, 200, 40, 80, 1});
  ASSERT_EQ(r.Check, LengthCheck::Feasible);
  EXPECT_EQ(r.Status, LengthStatus::Found);
  EXPECT_EQ(r.Progress.size(), 3u);
  EXPECT_DOUBLE_EQ(shown(r.Last.L1), 49.00);
  EXPECT_DOUBLE_EQ(shown(r.Last.L2), 151.00);
  EXPECT_DOUBLE_EQ(shown(r.Last.Fcal), 25.02);
  EXPECT_DOUBLE_EQ(shown(r.Last.Ecal), 0.10);
}

TEST(LengthSearch, FeasibilityChecksInTheirOrder) {
  struct Case {
    LengthInput In;
    LengthCheck Check;
    Real L1, L2;  // the duct evaluated last
    double Fcal;  // as shown, 0 when not checked
  };
  const Case cases[] = {
      // 1 mm of the narrow section still tunes at 29.87 Hz.
      {{50, 30, 200, 40, 80, 1}, LengthCheck::TooLong, 1, 199, 29.87},
      // Wanted far below what the whole length of the narrow section gives.
      {{50, 10, 200, 40, 80, 1}, LengthCheck::TooShort, 199, 1, 0},
      // Equal diameters, and the narrow one wider: never a range to split.
      {{50, 25, 200, 60, 60, 1}, LengthCheck::TooShort, 199, 1, 26.04},
      {{50, 40, 200, 60, 60, 1}, LengthCheck::TooLong, 1, 199, 26.04},
      {{50, 30, 200, 80, 40, 1}, LengthCheck::TooShort, 199, 1, 0},
      {{50, 60, 200, 80, 40, 1}, LengthCheck::TooLong, 1, 199, 0},
      {{30, 30, 300, 50, 100, 0.5}, LengthCheck::Feasible, 1, 299, 0},
  };
  for (const Case& c : cases) {
    const Feasibility f = checkFeasibility(c.In);
    EXPECT_EQ(f.Check, c.Check) << "Fb " << c.In.Fb << " Lt " << c.In.Lt;
    EXPECT_EQ(f.L1, c.L1) << "Fb " << c.In.Fb << " Lt " << c.In.Lt;
    EXPECT_EQ(f.L2, c.L2) << "Fb " << c.In.Fb << " Lt " << c.In.Lt;
    if (c.Fcal != 0) {
      EXPECT_DOUBLE_EQ(shown(f.Fcal), c.Fcal);
    }
    EXPECT_EQ(searchLength(c.In).Check, c.Check);
  }
  // An infeasible input runs no step.
  EXPECT_TRUE(searchLength(cases[0].In).Progress.empty());
}

TEST(LengthSearch, ATuningExactlyAtFbFailsTheCheckOfItsEnd) {
  // Inputs a form accepts whose end duct tunes to exactly Fb once stored in
  // 32 bits (found by trying whole values): "at or above" and "at or below"
  // must take the tie. The other end passes in both, so only the tie decides.
  struct Case {
    LengthInput In;
    LengthCheck Check;
    bool AtTheShortEnd;  // the narrow section Lt - 1 mm, else 1 mm
  };
  const Case cases[] = {
      // Narrow section 339 mm, wide 1 mm: exactly 34 Hz.
      {{16, 34, 340, 55, 65, 1}, LengthCheck::TooShort, true},
      // Narrow section 1 mm, wide 339 mm: exactly 24 Hz.
      {{17, 24, 340, 30, 40, 1}, LengthCheck::TooLong, false},
  };
  for (const Case& c : cases) {
    const Real shortEnd = twoSectionTuning(c.In, c.In.Lt - 1, 1);
    const Real longEnd = twoSectionTuning(c.In, 1, c.In.Lt - 1);
    ASSERT_EQ(c.AtTheShortEnd ? shortEnd : longEnd, c.In.Fb) << "the case no longer ties";
    if (c.AtTheShortEnd) {
      ASSERT_GT(longEnd, c.In.Fb);
    } else {
      ASSERT_LT(shortEnd, c.In.Fb);
    }
    const Feasibility f = checkFeasibility(c.In);
    EXPECT_EQ(f.Check, c.Check) << "Fb " << c.In.Fb;
    EXPECT_EQ(f.Fcal, c.In.Fb) << "Fb " << c.In.Fb;
    const LengthResult r = searchLength(c.In);
    EXPECT_EQ(r.Check, c.Check) << "Fb " << c.In.Fb;
    EXPECT_TRUE(r.Progress.empty()) << "Fb " << c.In.Fb;
  }
}

TEST(LengthSearch, AnErrorExactlyAtEMaxEndsTheSearch) {
  // Step 4 tunes to exactly 24 Hz in 32 bits (found by trying whole values a
  // form accepts), an error of exactly -4 % against 25 Hz: within EMax = 4,
  // so the search ends there rather than taking a fifth step.
  const LengthResult r = searchLength({15, 25, 230, 20, 90, 4});
  ASSERT_EQ(r.Check, LengthCheck::Feasible);
  EXPECT_EQ(r.Status, LengthStatus::Found);
  ASSERT_EQ(r.Progress.size(), 4u);
  EXPECT_EQ(r.Last.Step, 4);
  EXPECT_EQ(r.Last.Fcal, 24);
  EXPECT_EQ(r.Last.Ecal, -4) << "the case no longer ties";
  EXPECT_EQ(r.Last.L1, 85.25f);
  EXPECT_EQ(r.Last.L2, 144.75f);
}

TEST(LengthSearch, BelowTwoMillimetresTheNarrowFirstNeverPasses) {
  // The two ends swap over below 2 mm: with the narrow section first one of
  // the two checks fails whatever the tuning.
  for (const Real lt : {1.0f, 1.5f, 2.0f})
    for (Real fb = 1; fb <= 1000; fb *= 1.1f)
      EXPECT_NE(checkFeasibility({50, fb, lt, 40, 80, 1}).Check, LengthCheck::Feasible)
          << "Lt " << lt << " Fb " << fb;
}

TEST(LengthSearch, ErrorOfAHundredPercentEndsAfterTheFirstStep) {
  for (const LengthInput in :
       {LengthInput{30, 30, 300, 50, 100, 100}, LengthInput{50, 25, 200, 40, 80, 100},
        LengthInput{1000, 1, 1000, 1, 100, 100}}) {
    const LengthResult r = searchLength(in);
    ASSERT_EQ(r.Check, LengthCheck::Feasible);
    EXPECT_EQ(r.Status, LengthStatus::Found);
    ASSERT_EQ(r.Progress.size(), 1u);
    EXPECT_EQ(r.Last.L1, in.Lt - 1);
    EXPECT_EQ(r.Last.L2, 1);
    EXPECT_LT(r.Last.Ecal, 0);
    EXPECT_GT(r.Last.Ecal, -100);
  }
}

TEST(LengthSearch, ShiftTooSmallForTheLengthsEndsTheSearch) {
  struct Case {
    LengthInput In;
    std::size_t Steps;
  };
  const Case cases[] = {
      // No 32-bit split tunes this close.
      {{30, 25.16f, 300, 50, 100, 1e-6f}, 25},
      // Both checks pass when the narrow section is the wider one and Lt is
      // below 2 mm; the shifts then drive the narrow length away from Fb
      // down to -1 mm. A form can give this one.
      {{50, 43, 1.5f, 50, 10, 1}, 26},
  };
  for (const Case& c : cases) {
    const LengthResult r = searchLength(c.In);
    ASSERT_EQ(r.Check, LengthCheck::Feasible);
    EXPECT_EQ(r.Status, LengthStatus::Unreachable);
    EXPECT_GT(std::fabs(r.Last.Ecal), c.In.EMax);
    // About one step per bit of the narrow length, far fewer than the ~150
    // halvings it takes the increment to reach 0.
    EXPECT_EQ(r.Progress.size(), c.Steps);
    EXPECT_EQ(r.Progress.back().L1, r.Last.L1);
    EXPECT_EQ(r.Progress.back().Fcal, r.Last.Fcal);
  }
  EXPECT_DOUBLE_EQ(shown(searchLength(cases[1].In).Last.L1), -1.00);
}

TEST(LengthSearch, OneSectionInClosedForm) {
  const SingleLength s = singleSectionLength({50, 30, 0, 50, 0, 1});
  EXPECT_DOUBLE_EQ(shown(s.L1), 88.72);
  EXPECT_DOUBLE_EQ(shown(s.Fcal), 30.01);
  EXPECT_DOUBLE_EQ(shown(s.Ecal), 0.02);
  // A tuning that needs less than the end correction: the length is
  // negative, the tuning still that of the closed form.
  const SingleLength high = singleSectionLength({1, 1000, 0, 100, 0, 1});
  EXPECT_LT(high.L1, 0);
  EXPECT_NEAR(high.Fcal, 1000 * std::sqrt(2363.0 / 2362.0), 0.01);
}

}  // namespace
}  // namespace design
