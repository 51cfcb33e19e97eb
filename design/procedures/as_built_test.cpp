// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/as_built.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/picture.hpp"
#include "common/real.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "design/procedures/procedure_table.hpp"
#include "design/procedures/verifica.hpp"
#include "model/tuning.hpp"
#include "record/project.hpp"

namespace design {
namespace {

using record::ProjectRecord;
using record::ProjectType;

const Real Pi = common::toReal(4 * std::atan(1.0));

std::string shown(Real v) {
  const std::string text = common::formatPicture("####.##", v);
  return text.substr(text.find_first_not_of(' '));
}

// ---- The formula, worked out here on its own: the air, the ends, the
// mass of the sections with a correction at each end, the ducts in
// parallel.

struct Piece {
  double D, L;
};
double endFactor(int ends, bool first) {
  switch (ends) {
    case 2:
      return 0.4108;
    case 3:
      return first ? 0.4108 : 0.30665;
    case 4:
      return 0.30665;
    default:
      return 0.425;
  }
}
double expectedTuning(const std::vector<Piece>& duct, int count, double vb, int ends,
                      double celsius) {
  const double c = 344.6 * std::sqrt((273.15 + celsius) / 295.55);
  const double k = 2363 * (c / 344.6) * (c / 344.6) / vb;
  double m = endFactor(ends, true) / duct.front().D + endFactor(ends, false) / duct.back().D;
  for (const Piece& s : duct) m += s.L / (s.D * s.D);
  return std::sqrt(k / (m / count));
}

// The flared duct as its panels are cut: the record's table as the window
// shows it (lengths in whole mm, thicknesses in tenths), the centre first,
// then the steps one after the other towards the mouths. The order does not
// change the sum; the ends are the mouths, AMax wide.
std::vector<Piece> flaredPieces(const ProjectRecord& p) {
  auto d = [&](double w) { return std::sqrt(4 * double(p.As) * w / double(Pi)); };
  const int n = p.NPan;
  std::vector<double> length(n + 1), thickness(n + 1);
  for (int i = 1; i <= n; ++i) {
    length[i] = std::round(p.PanL[i]);
    thickness[i] = std::round(p.PanS[i] * 10) / 10;
  }
  length[0] = p.Lt;
  double width = p.AMax;
  for (int i = 1; i <= n; ++i) width -= thickness[i];
  std::vector<Piece> pieces = {{d(p.AMax), 0}};  // the mouth, its end
  for (int k = 0; k < n; ++k) {
    double w = p.AMax;
    for (int i = 1; i <= k; ++i) w -= thickness[i];
    if (length[k] > length[k + 1]) pieces.push_back({d(w), length[k] - length[k + 1]});
  }
  pieces.push_back({d(width), length[n]});
  pieces.push_back({d(p.AMax), 0});  // the other mouth
  return pieces;
}

ProjectRecord fresh() {
  ProjectRecord p;
  p.Pi = Pi;
  return p;
}

ProjectRecord made(ProjectType type, ProjectRecord p) {
  p.Pi = Pi;
  EXPECT_EQ(procedureOf(type)->Run(p, {}).End, RunEnd::Made);
  return p;
}

ProjectRecord fbDuct(std::vector<Piece> sections) {
  ProjectRecord p = fresh();
  p.Vb = 50;
  p.NsFb = static_cast<Real>(sections.size());
  for (std::size_t i = 0; i < sections.size(); ++i)
    p.SecD[i + 1] = Real(sections[i].D), p.SecL[i + 1] = Real(sections[i].L);
  return made(ProjectType::Fb, p);
}

ProjectRecord lengthDuct(Real ns) {
  ProjectRecord p = fresh();
  p.Vb = 50, p.Fb = 25, p.NsLen = ns, p.Lt = 200, p.DMin = 40, p.DMax = 80, p.EMax = 1;
  return made(ProjectType::Length, p);
}

ProjectRecord multipleDucts() {
  ProjectRecord p = fresh();
  p.Vb = 50, p.Fb = 35, p.Dt = 100, p.Dm = 50;
  return made(ProjectType::MultipleDucts, p);
}

ProjectRecord flaredDuct() {
  ProjectRecord p;
  loadFlared(p, WorkedExample);
  EXPECT_EQ(designExponential(p).End, ExponentialEnd::Tuned);
  record::markComputed(p, ProjectType::Exponential);
  return p;
}

// Fc of every kind, with each end type and three temperatures, against
// the formula worked out above from the record's own sections.
TEST(AsBuiltTuning, EveryKindAgainstTheFormula) {
  struct Kind {
    const char* What;
    ProjectRecord P;
    std::vector<Piece> Duct;
    int Count;
  };
  const ProjectRecord lengthTwo = lengthDuct(2), lengthOne = lengthDuct(1), flared = flaredDuct();
  const Kind kinds[] = {
      {"fb, straight", fbDuct({{50, 100}}), {{50, 100}}, 1},
      {"fb, two sections", fbDuct({{50, 100}, {80, 60}}), {{50, 100}, {80, 60}}, 1},
      {"length, one section", lengthOne, {{40, lengthOne.SecL[1]}}, 1},
      {"length, two sections", lengthTwo, {{40, lengthTwo.SecL[1]}, {80, lengthTwo.SecL[2]}}, 1},
      {"multiple ducts", multipleDucts(), {{50, 300.63}}, 4},
      {"flared", flared, flaredPieces(flared), 1},
  };
  for (const Kind& k : kinds) {
    for (int ends = 1; ends <= 4; ++ends) {
      for (const Real celsius : {-20.f, 22.4f, 40.f}) {
        SCOPED_TRACE(::testing::Message() << k.What << ", ends " << ends << ", " << celsius);
        const Conditions air{ends, celsius};
        const Verifica v = verificaOf(k.P, {}, true, air);
        ASSERT_TRUE(v.Fc);
        // Lv of the multiple ducts is 300.63 to its last shown digit.
        const double tolerance = k.Count > 1 ? 2e-5 : 1e-6;
        const double expected = expectedTuning(k.Duct, k.Count, k.P.Vb, ends, celsius);
        EXPECT_NEAR(*v.Fc, expected, tolerance * expected);
        if (v.Wants) {
          EXPECT_EQ(*v.Ec, model::tuningErrorPct(*v.Fc, k.P.Fb));
        }
      }
    }
  }

  // At the design's air and ends a straight duct is the design's chain;
  // each duct of the multiple ducts has its own ends; the flared duct takes
  // its end corrections at the mouths.
  const ProjectRecord straight = fbDuct({{50, 100}});
  EXPECT_EQ(shown(*verificaOf(straight, {}, true).Fc), shown(straight.Fcal));
  EXPECT_EQ(shown(straight.Fcal), "28.79");
  EXPECT_EQ(shown(*verificaOf(multipleDucts(), {}, true).Fc), "37.11");
  const std::vector<std::string> flaredByEnds = {"33.71", "33.78", "34.05", "34.33"};
  for (int ends = 1; ends <= 4; ++ends)
    EXPECT_EQ(shown(*verificaOf(flared, {}, true, {ends, 22.4f}).Fc), flaredByEnds[ends - 1]);
}

// The closed-form corrections: Lv for the multiple ducts, the last section
// for the length duct, and the record that takes them.
TEST(AsBuiltCorrection, LengthsInClosedForm) {
  ProjectRecord multiple = multipleDucts();
  const std::optional<Correction> lv = correctionOf(multiple, true);
  ASSERT_TRUE(lv);
  EXPECT_EQ(shown(lv->Length), "343.30");
  EXPECT_EQ(shown(lv->Fc), "35.00");
  EXPECT_EQ(shown(lv->Ec), "0.00");
  // Loaded from a file, the record has no Dm nor Lv of this design.
  EXPECT_FALSE(correctionOf(multiple, false));
  multiple.ProjectModified = 0;
  applyCorrection(multiple, *lv);
  EXPECT_EQ(multiple.Lv, lv->Length);
  EXPECT_EQ(multiple.Fcal, lv->Fc);
  EXPECT_EQ(multiple.ProjectModified, 1);
  EXPECT_EQ(shown(*verificaOf(multiple, {}, true).Fc), "35.00");

  // Warmer air tunes higher: a longer duct.
  const std::optional<Correction> warm = correctionOf(multipleDucts(), true, {1, 40});
  ASSERT_TRUE(warm);
  EXPECT_GT(warm->Length, lv->Length);

  for (const Real ns : {1.f, 2.f}) {
    SCOPED_TRACE(ns);
    ProjectRecord p = lengthDuct(ns);
    const std::optional<Correction> c = correctionOf(p, true);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Row, static_cast<std::size_t>(ns));
    // By hand: the last section takes dM D^2.
    const std::vector<Piece> duct = ns == 1 ? std::vector<Piece>{{40, p.SecL[1]}}
                                            : std::vector<Piece>{{40, p.SecL[1]}, {80, p.SecL[2]}};
    const double k = 2363.0 / 50,
                 dm = k / (25.0 * 25) - k / std::pow(expectedTuning(duct, 1, 50, 1, 22.4), 2);
    const double d = duct.back().D;
    EXPECT_NEAR(c->Length, duct.back().L + dm * d * d, 1e-3);
    EXPECT_EQ(shown(c->Fc), "25.00");
    applyCorrection(p, *c);
    EXPECT_EQ(p.SecL[c->Row], c->Length);
    EXPECT_EQ(p.Lt, ns == 1 ? p.SecL[1] : common::toReal(double(p.SecL[1]) + p.SecL[2]));
    EXPECT_EQ(p.Fcal, c->Fc);
    EXPECT_EQ(p.Ecal, c->Ec);
  }

  // A duct that tunes so low that its last section would have to go: none.
  ProjectRecord low = lengthDuct(2);
  low.Fb = 60;
  EXPECT_FALSE(correctionOf(low, true));
  // The Fb duct and the rectangular section have none.
  EXPECT_FALSE(correctionOf(fbDuct({{50, 100}}), true));
  EXPECT_FALSE(correctable(ProjectType::Fb));
  EXPECT_FALSE(correctable(ProjectType::RectangularSection));
}

// A box measured at 24.0 Hz, the length duct of 49 and 151 mm for 25 Hz
// in 50 litres: dM = 47.26 (1 / 25^2 - 1 / 24^2) = -0.0064326, times 80^2
// is 41.17 mm off the wide section.
TEST(AsBuiltTrim, AMeasuredTuning) {
  const ProjectRecord length = lengthDuct(2);
  ASSERT_EQ(shown(length.SecL[2]), "151.00");
  const std::optional<Trim> t = trimOf(length, true, {}, 24);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->Change, 47.26 * (1 / 625.0 - 1 / 576.0) * 6400, 1e-3);
  EXPECT_EQ(shown(t->Change), "-41.17");
  EXPECT_EQ(shown(*t->Length), "109.83");
  EXPECT_EQ(t->Row, 2u);
  EXPECT_EQ(trimText(*t), "accorciare di 41.17 mm");

  // Measured high: longer. At 40 degrees the same box wants more.
  const std::optional<Trim> high = trimOf(length, true, {}, 26);
  ASSERT_TRUE(high);
  EXPECT_EQ(trimText(*high), "allungare di " + shown(high->Change) + " mm");
  EXPECT_GT(trimOf(length, true, {1, 40}, 26)->Change, high->Change);

  // A cut that leaves less than 1 mm: the most that can be cut.
  const std::optional<Trim> deep = trimOf(length, true, {}, 15);
  ASSERT_TRUE(deep);
  EXPECT_FALSE(deep->Length);
  EXPECT_EQ(trimText(*deep), "sezione troppo corta: al massimo 150.00 mm");

  // Each of four ducts; the Fb duct towards its own Fcal; the flared
  // duct's centre, with Lc and Lt.
  const std::optional<Trim> four = trimOf(multipleDucts(), true, {}, 36);
  ASSERT_TRUE(four);
  EXPECT_NEAR(four->Change, 47.26 * (1 / 1225.0 - 1 / 1296.0) * 2500 * 4, 1e-3);
  const ProjectRecord fb = fbDuct({{50, 100}, {80, 60}});
  EXPECT_NEAR(trimOf(fb, true, {}, 30)->Change,
              47.26 * (1 / std::pow(double(fb.Fcal), 2) - 1 / 900.0) * 6400, 1e-3);
  ProjectRecord flared = flaredDuct();
  flared.Lc = 100;
  ASSERT_EQ(designExponential(flared).End, ExponentialEnd::Tuned);
  const std::optional<Trim> centre = trimOf(flared, true, {}, 31);
  ASSERT_TRUE(centre && centre->Length && centre->Lt);
  double centreWidth = flared.AMax;
  for (int i = 1; i <= flared.NPan; ++i) centreWidth -= std::round(flared.PanS[i] * 10) / 10;
  EXPECT_NEAR(centre->Change, 47.26 * (1 / 900.0 - 1 / 961.0) * 4 * 100 * centreWidth / double(Pi),
              1e-3);
  EXPECT_NEAR(*centre->Length, 100 + centre->Change, 1e-4);
  EXPECT_NEAR(*centre->Lt, 300 + centre->Change, 1e-4);
}

}  // namespace
}  // namespace design
