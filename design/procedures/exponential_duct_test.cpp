// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/exponential_duct.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/picture.hpp"
#include "common/real.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "record/project.hpp"

namespace design {
namespace {

using Inputs = FlaredInputs;
// The duct most tests start from.
constexpr Inputs Standard = WorkedExample;

class ExponentialSearchTest : public ::testing::Test {
 protected:
  void load(const Inputs& in) { loadFlared(p, in); }
  ExponentialOutcome design(const Inputs& in, const ExponentialWatch& watch = {}) {
    load(in);
    return designExponential(p, watch);
  }

  // Panel i's length read back through the width law: half of what it adds
  // to the central part is the distance at which the flare is as wide as
  // AMax - i SPan.
  double widthAtPanelEnd(int i) const {
    const double flare = (double(p.Lt) - p.Lc) / 2;
    const double x = (double(p.PanL[static_cast<std::size_t>(i)]) - p.Lc) / 2;
    return (double(p.AMin) - 1) + std::pow(double(p.AMax) - p.AMin + 1, x / flare);
  }

  record::ProjectRecord p;
};

// The "Frequenza.." values as the progress window prints them.
std::vector<std::string> shownFrequencies(const ExponentialOutcome& out) {
  std::vector<std::string> f;
  for (const ExponentialProgress& s : out.Shown) {
    const std::string text = common::formatPicture("####.##", s.Fcal);
    f.push_back(text.substr(text.find_first_not_of(' ')));
  }
  return f;
}

TEST_F(ExponentialSearchTest, StandardDuctTunesInEightStepsAndGivesSixteenPanels) {
  const ExponentialOutcome out = design(Standard);
  EXPECT_EQ(out.End, ExponentialEnd::Tuned);
  EXPECT_EQ(out.Steps, 8);
  EXPECT_EQ(shownFrequencies(out), (std::vector<std::string>{"52.56", "7.19", "33.83", "22.03",
                                                             "28.18", "31.06", "29.64", "30.35"}));
  for (std::size_t i = 0; i < out.Shown.size(); ++i) EXPECT_EQ(out.Shown[i].Step, int(i) + 1);
  // Before the first evaluation: AMin 1, the whole diameter range as the
  // increment, and the error the record held.
  EXPECT_EQ(out.Shown[0].AMin, 1);
  EXPECT_EQ(out.Shown[0].Ecal, 0);
  EXPECT_FLOAT_EQ(out.Shown[0].Increment, p.DMax - common::toReal(std::sqrt(400 / M_PI)));
  EXPECT_FLOAT_EQ(out.Shown[1].Increment, out.Shown[0].Increment / 2);

  EXPECT_NEAR(p.Fcal, 30.00, 0.005);
  EXPECT_NEAR(p.AMin, 41.50, 0.005);
  EXPECT_NEAR(p.AMax, 200.00, 0.005);
  EXPECT_LE(std::fabs(p.Ecal), p.EMax);

  ASSERT_EQ(p.NPan, 16);
  EXPECT_EQ(std::lround(p.PanL[1]), 296);
  EXPECT_EQ(std::lround(p.PanL[15]), 134);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(p.PanS[static_cast<std::size_t>(i)], 10) << "panel " << i;
    EXPECT_NEAR(widthAtPanelEnd(i), 200.0 - 10 * i, 1e-3) << "panel " << i;
    if (i > 1) {
      EXPECT_LT(p.PanL[static_cast<std::size_t>(i)], p.PanL[static_cast<std::size_t>(i - 1)]);
    }
  }
  EXPECT_NEAR(p.PanS[16], 8.5, 0.05);
  EXPECT_EQ(p.PanL[16], 1);
}

TEST_F(ExponentialSearchTest, PanelsAsShownAreTheWindowsDigits) {
  ASSERT_EQ(design(Standard).End, ExponentialEnd::Tuned);
  const std::vector<ShownPanel> shown = panelsAsShown(p);
  ASSERT_EQ(shown.size(), 16u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t k = i + 1;
    EXPECT_EQ(common::formatPicture("####", shown[i].Length),
              common::formatPicture("####", p.PanL[k]));
    EXPECT_EQ(common::formatPicture("####.#", shown[i].Thickness),
              common::formatPicture("####.#", p.PanS[k]));
    EXPECT_EQ(shown[i].Length, std::round(shown[i].Length)) << "panel " << k;
  }
  EXPECT_EQ(shown.front(), (ShownPanel{296, 10}));
  EXPECT_EQ(shown.back().Thickness, 8.5f);
  p.NPan = 0;
  EXPECT_TRUE(panelsAsShown(p).empty());
}

TEST_F(ExponentialSearchTest, FirstStepShowsTheErrorTheRecordHeld) {
  load(Standard);
  p.Ecal = -12.5;
  ASSERT_FALSE(prepareExponential(p));
  EXPECT_EQ(searchExponential(p).Shown[0].Ecal, Real(-12.5));
}

TEST_F(ExponentialSearchTest, PanelsThinnerThanATwentiethOfTheMouthAreThickened) {
  Inputs thin = Standard;
  thin.SPan = 5;
  const ExponentialOutcome out = design(thin);
  EXPECT_EQ(p.SPan, 10);
  EXPECT_EQ(out.End, ExponentialEnd::Tuned);
  EXPECT_EQ(p.NPan, 16);
  EXPECT_EQ(p.PanS[1], 10);
}

TEST_F(ExponentialSearchTest, LongerCentralPartTunesInFiveSteps) {
  Inputs centre = Standard;
  centre.Lc = 100;
  const ExponentialOutcome out = design(centre);
  EXPECT_EQ(out.End, ExponentialEnd::Tuned);
  EXPECT_EQ(out.Steps, 5);
  EXPECT_NEAR(p.AMin, 45.56, 0.005);
  ASSERT_EQ(p.NPan, 16);
  for (int i = 1; i <= 16; ++i) EXPECT_GE(p.PanL[static_cast<std::size_t>(i)], 100) << i;
  EXPECT_EQ(p.PanL[16], 100);
  EXPECT_NEAR(p.PanS[16], 4.4, 0.05);
}

TEST_F(ExponentialSearchTest, WholeQuotientGivesNoEmptyPanel) {
  struct Case {
    Real AMin, AMax, SPan;
    int NPan;
    Real LastThickness;
  };
  const Case cases[] = {
      {80, 200, 10, 12, 10},  // exactly 12 panels: the last one is SPan thick
      {75, 200, 10, 13, 5},   // 12.5: a thinner 13th panel
      {79.99f, 200, 10, 13, 0.01f},
  };
  for (const Case& c : cases) {
    load(Standard);
    p.AMin = c.AMin;
    p.AMax = c.AMax;
    p.SPan = c.SPan;
    panelTable(p);
    EXPECT_EQ(p.NPan, c.NPan) << c.AMin;
    EXPECT_NEAR(p.PanS[static_cast<std::size_t>(c.NPan)], c.LastThickness, 1e-4) << c.AMin;
    EXPECT_EQ(p.PanL[static_cast<std::size_t>(c.NPan)], p.Lc);
  }
}

TEST_F(ExponentialSearchTest, CentreReachingTheMouthIsImpossibleAtTheNinthStep) {
  Inputs high = Standard;
  high.Fb = 52.5;
  high.EMax = 0.1f;
  const ExponentialOutcome out = design(high);
  EXPECT_EQ(out.End, ExponentialEnd::Impossible);
  EXPECT_EQ(out.Shown.size(), 9u);
  EXPECT_EQ(out.Steps, 8);
  EXPECT_LE(p.DMax - p.DMin, 1);
  EXPECT_EQ(impossibleReason(out.End), "");
}

TEST_F(ExponentialSearchTest, FeasibilityBoundsComeBeforeAnySearch) {
  struct Case {
    Real Fb, Lt;
    ExponentialEnd End;
    Real Fcal;  // the straight duct that failed
    const char* Reason;
  };
  const Case cases[] = {
      {20, 3, ExponentialEnd::TooShort, 21.86f, ": condotto troppo corto"},
      {60, 300, ExponentialEnd::TooLong, 52.56f, ": condotto troppo lungo"},
  };
  for (const Case& c : cases) {
    Inputs in = Standard;
    in.Fb = c.Fb;
    in.Lt = c.Lt;
    const ExponentialOutcome out = design(in);
    EXPECT_EQ(out.End, c.End) << c.Fb;
    EXPECT_EQ(out.Steps, 0);
    EXPECT_TRUE(out.Shown.empty());
    EXPECT_NEAR(p.Fcal, c.Fcal, 0.005);
    EXPECT_EQ(impossibleReason(out.End), c.Reason);
  }
}

// A tuning far below what the narrowest centre gives pushes the centre
// below nothing at the first shift.
TEST_F(ExponentialSearchTest, CentreDrivenToNothingStopsTheSearch) {
  Inputs low = Standard;
  low.Fb = 6;
  const ExponentialOutcome out = design(low);
  EXPECT_EQ(out.End, ExponentialEnd::CentreGone);
  EXPECT_EQ(out.Steps, 1);
  EXPECT_EQ(out.Shown.size(), 2u);
  EXPECT_LE(p.DMin, 0);
  EXPECT_EQ(impossibleReason(out.End), ": sezione centrale nulla");
}

// A duct 1.4 mm wide at its mouths: the narrowest centre the halving steps
// can reach still tunes too high, and the increment shrinks until it no
// longer moves the centre.
TEST_F(ExponentialSearchTest, SearchThatCanNoLongerMoveTheCentreStops) {
  const ExponentialOutcome out = design({10, 26, 6, 1, 24, 1.4f, 10, 1});
  EXPECT_EQ(out.End, ExponentialEnd::Stalled);
  EXPECT_EQ(out.Steps, 23);
  EXPECT_GT(std::fabs(p.Ecal), p.EMax);
  EXPECT_GT(p.DMin, 0);
  EXPECT_EQ(p.DMin + out.Shown.back().Increment, p.DMin);
  EXPECT_EQ(impossibleReason(out.End), ": errore non riducibile");
}

TEST_F(ExponentialSearchTest, StopEndsTheSearchAfterTheStepAndKeepsItsValues) {
  std::vector<ExponentialProgress> seen;
  int polls = 0;
  ExponentialWatch watch;
  watch.Show = [&](const ExponentialProgress& s) { seen.push_back(s); };
  watch.StopRequested = [&] { return ++polls == 3; };
  const ExponentialOutcome out = design(Standard, watch);
  EXPECT_EQ(out.End, ExponentialEnd::Stopped);
  EXPECT_EQ(out.Steps, 3);
  EXPECT_EQ(seen, out.Shown);
  EXPECT_EQ(seen.size(), 3u);
  // The third evaluation is the one the fourth step would have shown.
  EXPECT_NEAR(p.Fcal, 22.03, 0.005);
  EXPECT_NEAR(p.AMin, 18.37, 0.005);
  EXPECT_EQ(p.NPan, 0);
}

TEST(ExponentialFlares, NeedTwoMillimetres) {
  struct Case {
    Real Lt, Lc;
    bool Accepted;
  };
  const Case cases[] = {{300, 1, true}, {3, 1, true},  {2.99f, 1, false},
                        {1, 1, false},  {1, 2, false}, {1000, 998, true}};
  for (const Case& c : cases)
    EXPECT_EQ(flaresLongEnough(c.Lt, c.Lc), c.Accepted) << c.Lt << " " << c.Lc;
}

// The corners of the form: each input at its limits, with the end it comes
// to. None may leave a value in the record that is not a number or is
// infinite, nor a panel table outside the duct.
TEST_F(ExponentialSearchTest, FormLimitsEndCleanly) {
  struct Case {
    Inputs In;
    ExponentialEnd End;
  };
  const Case cases[] = {
      // Shortest flares allowed (one section: the centre only), smallest duct.
      {{0.1f, 5, 3, 1, 1, 1, 1, 0.1f}, ExponentialEnd::TooShort},
      {{1000, 1000, 1000, 1, 500, 500, 100, 100}, ExponentialEnd::TooLong},
      // SPan 1 raised to 25 for the 500 mm mouth.
      {{0.1f, 1000, 1000, 1, 500, 500, 1, 0.1f}, ExponentialEnd::Tuned},
      {{1000, 5, 1000, 1, 500, 500, 1, 0.1f}, ExponentialEnd::Tuned},
      {{1000, 5, 3, 1, 1, 500, 1, 0.1f}, ExponentialEnd::Tuned},
      {{0.1f, 1000, 3, 1, 500, 500, 100, 0.1f}, ExponentialEnd::Tuned},
      {{1000, 5, 1000, 998, 500, 500, 100, 0.1f}, ExponentialEnd::Tuned},
      // The longest chain: 500 sections.
      {{50, 30, 1000, 1, 100, 200, 10, 0.1f}, ExponentialEnd::Tuned},
      {{0.1f, 5, 1000, 998, 1, 2, 1, 0.1f}, ExponentialEnd::TooShort},
      {{50, 5, 300, 1, 100, 500, 1, 0.1f}, ExponentialEnd::CentreGone},
      {{50, 5, 3, 1, 1, 500, 100, 1}, ExponentialEnd::CentreGone},
      {{10, 26, 6, 1, 24, 1.4f, 10, 1}, ExponentialEnd::Stalled},
      {{50, 52.5f, 300, 1, 100, 200, 10, 0.1f}, ExponentialEnd::Impossible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "Vb " << c.In.Vb << " Fb " << c.In.Fb << " Lt " << c.In.Lt << " Lc " << c.In.Lc
                 << " As " << c.In.As << " AMax " << c.In.AMax << " SPan " << c.In.SPan);
    ASSERT_TRUE(flaresLongEnough(c.In.Lt, c.In.Lc));
    const ExponentialOutcome out = design(c.In);
    EXPECT_EQ(out.End, c.End);
    EXPECT_LT(out.Steps, 100);
    for (const Real v : {p.Fcal, p.Ecal, p.AMin, p.AMax, p.DMin, p.DMax, p.SPan})
      EXPECT_TRUE(std::isfinite(v));
    for (const ExponentialProgress& s : out.Shown)
      for (const Real v : {s.Fcal, s.Increment, s.AMin, s.Ecal}) EXPECT_TRUE(std::isfinite(v));
    if (c.End != ExponentialEnd::Tuned) continue;
    EXPECT_GE(p.NPan, 1);
    EXPECT_LE(p.NPan, 20);
    for (int i = 1; i <= p.NPan; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_GE(p.PanL[k], p.Lc) << i;
      EXPECT_LE(p.PanL[k], p.Lt + 0.5f) << i;
      EXPECT_GT(p.PanS[k], 0) << i;
      EXPECT_LE(p.PanS[k], p.SPan) << i;
    }
  }
}

}  // namespace
}  // namespace design
