// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/verifica.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/picture.hpp"
#include "common/real.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "model/tuning.hpp"
#include "record/project.hpp"

namespace design {
namespace {

const Real Pi = common::toReal(4 * std::atan(1.0));
constexpr Woofer Woofer170{170, 5};

// A value as "####.##" shows it, blank for none.
std::string shown(const std::optional<Real>& v) {
  if (!v) return "";
  const std::string text = common::formatPicture("####.##", *v);
  return text.substr(text.find_first_not_of(' '));
}

using Flared = FlaredInputs;
constexpr Flared Standard = WorkedExample;

record::ProjectRecord flared(const Flared& in) {
  record::ProjectRecord p;
  loadFlared(p, in);
  EXPECT_EQ(designExponential(p).End, ExponentialEnd::Tuned);
  p.ProjectType = 5;
  return p;
}

// Every line's value as the window shows it, by name; an empty row left
// out.
std::vector<std::string> shownLines(const Verifica& v) {
  std::vector<std::string> out;
  for (const VerificaLine& l : verificaLines(v))
    if (!l.Label.empty())
      out.push_back(std::string(l.Name) + " " + (l.Value ? shown(l.Value) : ""));
  return out;
}

// The worked examples of the four procedures that tune, with a woofer of
// 170 mm and 5 mm: every line as the window shows it.
TEST(VerificaTest, WorkedExamples) {
  record::ProjectRecord fb;  // 50 x 100 then 80 x 60 mm in 50 litres
  fb.Pi = Pi;
  fb.ProjectType = 3;
  fb.Vb = 50;
  fb.NsFb = 2;
  fb.SecD[1] = 50, fb.SecL[1] = 100, fb.SecD[2] = 80, fb.SecL[2] = 60;
  fb.Fcal = model::chainTuning(fb.Vb, fb.NsFb, fb.SecD, fb.SecL, fb.SecF);

  record::ProjectRecord length;  // the search's result for 30 litres at 30 Hz
  length.Pi = Pi;
  length.ProjectType = 4;
  length.Vb = 30, length.Fb = 30, length.NsLen = 2, length.Lt = 300;
  length.DMin = 50, length.DMax = 100;
  length.SecL[1] = 134.94f, length.SecL[2] = 165.06f;
  length.Fcal = 30.01f;

  record::ProjectRecord single = length;  // one 50 mm duct for 50 litres at 30 Hz
  single.NsLen = 1, single.Vb = 50;
  single.SecL[1] = model::singleDuctLength(30, 50, 50);
  single.Fcal = 30.01f;

  record::ProjectRecord multiple;  // four of 50 mm for one of 100 mm
  multiple.Pi = Pi;
  multiple.ProjectType = 1;
  multiple.Vb = 50, multiple.Fb = 35, multiple.Dt = 100, multiple.Dm = 50;
  multiple.Nc = 4, multiple.Lv = 300.63f;

  struct Case {
    const char* What;
    record::ProjectRecord P;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"calcolo Fb",
       fb,
       {"Fd 26.68", "Sv 19.63", "Va 9.69", "Va/c 2.81", "verdict ", "F1 800.46", "Fc 27.35"}},
      {"calcolo lunghezza, two sections",
       length,
       {"Fd 30.01", "Sv 19.63", "Va 10.90", "Va/c 3.16", "verdict ", "F1 473.68", "Fc 30.76",
        "Ec 2.54"}},
      {"calcolo lunghezza, one section",
       single,
       {"Fd 30.01", "Sv 19.63", "Va 10.90", "Va/c 3.16", "verdict ", "F1 1313.04", "Fc 30.01",
        "Ec 0.02"}},
      {"condotti multipli",
       multiple,
       {"Fd 35.00", "Sv 78.54", "Va 3.18", "Va/c 0.92", "verdict ", "F1 502.14", "Fc 37.11",
        "Ec 6.04"}},
      {"condotto esponenziale",
       flared(Standard),
       {"Fd 30.00", "Sv 41.50", "Va 5.15", "Va/c 1.50", "verdict ", "F1 395.51", "Fc 33.71",
        "Ec 12.36", "Vd 6.00", "Fn 35.93"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const Verifica v = verificaOf(c.P, Woofer170, true);
    EXPECT_EQ(shownLines(v), c.Lines);
    EXPECT_EQ(v.Verdict, AirVerdict::Acceptable);
    EXPECT_EQ(verificaLines(v)[4].Label, "velocit\x85 accettabile");
  }
}

// What the record or the woofer cannot give stays blank, its label kept;
// with Va/c blank there is no verdict line at all.
TEST(VerificaTest, BlankLines) {
  record::ProjectRecord multiple;
  multiple.Pi = Pi;
  multiple.ProjectType = 1;
  multiple.Vb = 50, multiple.Fb = 35, multiple.Dm = 50, multiple.Nc = 4, multiple.Lv = 300.63f;
  // After a load the multiple-duct window leaves Dm and Lv blank.
  EXPECT_EQ(shownLines(verificaOf(multiple, Woofer170, false)),
            (std::vector<std::string>{"Fd 35.00", "Sv ", "Va ", "Va/c ", "F1 ", "Fc ", "Ec "}));

  for (const Woofer w : {Woofer{0, 5}, Woofer{170, 0}, Woofer{}}) {
    SCOPED_TRACE(::testing::Message() << "Dd " << w.Dd << " Xmax " << w.Xmax);
    EXPECT_EQ(shownLines(verificaOf(multiple, w, true)),
              (std::vector<std::string>{"Fd 35.00", "Sv 78.54", "Va ", "Va/c ", "F1 502.14",
                                        "Fc 37.11", "Ec 6.04"}));
  }

  // A duct no longer than its end correction makes: one section whose
  // closed-form length came out negative.
  record::ProjectRecord single;
  single.Pi = Pi;
  single.ProjectType = 4;
  single.NsLen = 1, single.DMin = 100, single.Fcal = 200;
  single.SecL[1] = model::singleDuctLength(200, 1000, 100);
  ASSERT_LT(single.SecL[1], 0);
  EXPECT_FALSE(verificaOf(single, Woofer170, true).F1);
  EXPECT_FALSE(verificaOf(single, Woofer170, true).Fc);

  // A section table not filled in holds no narrowest section.
  record::ProjectRecord fb;
  fb.Pi = Pi;
  fb.ProjectType = 3;
  fb.NsFb = 2, fb.SecD[1] = 50, fb.SecL[1] = 100, fb.Fcal = 30;
  const Verifica empty = verificaOf(fb, Woofer170, true);
  EXPECT_FALSE(empty.Sv);
  EXPECT_FALSE(empty.Va);
  EXPECT_FALSE(empty.F1);
  EXPECT_FALSE(empty.Fc);
  EXPECT_FALSE(verificaOf(fb, Woofer170, true, {}, 30).Trimmed);

  // The rectangular section tunes nothing.
  record::ProjectRecord rectangle;
  rectangle.ProjectType = 2;
  const Verifica none = verificaOf(rectangle, Woofer170, true);
  EXPECT_FALSE(none.Fd);
  EXPECT_FALSE(none.AsBuilt);
  EXPECT_FALSE(none.Tunes);
}

// The verdict follows Va/c as shown: 4.996 shows as 5.00 and is already a
// risk of hiss. Xmax scales Va/c, so a fine sweep crosses both limits.
TEST(VerificaTest, VerdictFollowsTheShownFigure) {
  record::ProjectRecord p;
  p.Pi = Pi;
  p.ProjectType = 4;
  p.NsLen = 1, p.DMin = 50, p.SecL[1] = 100, p.Fcal = 100;
  int hiss = 0, narrow = 0;
  for (int i = 1; i <= 8000; ++i) {
    const Woofer w{50, common::toReal(i * 0.01)};
    const Verifica v = verificaOf(p, w, true);
    ASSERT_TRUE(v.VaPct && v.Verdict);
    const double figure = std::stod(shown(v.VaPct));
    const AirVerdict expected = figure < 5    ? AirVerdict::Acceptable
                                : figure < 10 ? AirVerdict::Hiss
                                              : AirVerdict::TooNarrow;
    ASSERT_EQ(*v.Verdict, expected) << "Va/c " << *v.VaPct;
    hiss += expected == AirVerdict::Hiss;
    narrow += expected == AirVerdict::TooNarrow;
  }
  EXPECT_GT(hiss, 0);
  EXPECT_GT(narrow, 0);
  EXPECT_EQ(verdictText(AirVerdict::Hiss), "rischio di soffio nel condotto");
  EXPECT_EQ(verdictText(AirVerdict::TooNarrow), "condotto troppo stretto: soffio e compressione");
}

// The panels worked out for any centre are those that panelTable puts in
// the record, as the window shows them.
TEST(VerificaTest, PanelsAsTheTableMakesThem) {
  for (const Flared in :
       {Standard, Flared{50, 30, 300, 100, 100, 200, 10, 1},
        Flared{50, 16, 300, 1, 100, 200, 10, 1}, Flared{50, 30, 300, 298, 100, 200, 10, 1}}) {
    SCOPED_TRACE(::testing::Message() << "Fb " << in.Fb << " Lc " << in.Lc);
    const record::ProjectRecord p = flared(in);
    EXPECT_EQ(panelsOf(p.AMin, p.AMax, p.SPan, p.Lt, p.Lc), panelsAsShown(p));
  }
}

// One panel: the stack as built is the three sections a builder would type
// into "calcolo Fb...", half of the mouth's width, the centre, the other
// half; its two ends alike, it tunes as their chain at the design's air.
TEST(VerificaTest, OnePanelIsAThreeSectionDuct) {
  const ShownPanel panel{120, 50};
  constexpr Real Vb = 50, Lt = 300, As = 100, AMax = 80;
  record::ProjectRecord fb;
  fb.SecD[1] = fb.SecD[3] = model::equivalentDiameter(As, 80, Pi);
  fb.SecL[1] = fb.SecL[3] = 90;
  fb.SecD[2] = model::equivalentDiameter(As, 30, Pi);
  fb.SecL[2] = 120;
  const Real threeSections = model::chainTuning(Vb, 3, fb.SecD, fb.SecL, fb.SecF);
  EXPECT_EQ(shown(stackTuning(Vb, Lt, As, AMax, Pi, {&panel, 1})), shown(threeSections));
  EXPECT_NEAR(*stackTuning(Vb, Lt, As, AMax, Pi, {&panel, 1}), threeSections, 2e-5);

  // A design of one panel: its centre as the window shows the panel (1 mm
  // long, 6.4 mm thick), the mouth's width for the rest of the duct.
  const record::ProjectRecord one = flared({50, 30, 300, 1, 100, 60, 100, 1});
  ASSERT_EQ(one.NPan, 1);
  const std::vector<ShownPanel> shownPanels = panelsAsShown(one);
  EXPECT_EQ(shownPanels, (std::vector<ShownPanel>{{1, 6.4f}}));
  const std::optional<StackedDuct> stack = stackedDuct(300, 100, 60, Pi, shownPanels);
  ASSERT_TRUE(stack);
  ASSERT_EQ(stack->Sections.size(), 3u);
  EXPECT_EQ(stack->Centre, 1u);
  const double mouth = model::equivalentDiameter(100, 60, Pi);
  const double centre = model::equivalentDiameter(100, common::toReal(60.0 - 6.4f), Pi);
  EXPECT_EQ(stack->Sections[0].D, mouth);
  EXPECT_EQ(stack->Sections[0].L, 149.5);
  EXPECT_EQ(stack->Sections[1].D, centre);
  EXPECT_EQ(stack->Sections[1].L, 1);
  EXPECT_EQ(stack->Sections[2].L, 149.5);

  // A panel as long as the duct leaves the mouths' steps out: one
  // section, its own ends.
  const ShownPanel whole{300, 50};
  const std::vector<Real> straight = {0, model::equivalentDiameter(As, 30, Pi)};
  std::vector<Real> tunings(2);
  const Real one300 = model::chainTuning(Vb, 1, straight, std::vector<Real>{0, 300}, tunings);
  EXPECT_EQ(shown(stackTuning(Vb, Lt, As, AMax, Pi, {&whole, 1})), shown(one300));

  // Nothing to build from.
  EXPECT_FALSE(stackTuning(Vb, Lt, As, AMax, Pi, {}));
  const ShownPanel tooThick{120, 80};
  EXPECT_FALSE(stackTuning(Vb, Lt, As, AMax, Pi, {&tooThick, 1}));
}

// The tuning of the width law itself as built: Lc and both flares,
// integrated finely, and the end corrections at the two mouths.
double smoothLawTuning(const record::ProjectRecord& p) {
  const double flare = (double(p.Lt) - p.Lc) / 2, aMin = p.AMin;
  const double base = double(p.AMax) - aMin + 1;
  constexpr int Steps = 200000;
  double flares = 0;  // the integral of dx / w(x) over one flare
  for (int i = 0; i < Steps; ++i) {
    const double x = (i + 0.5) * flare / Steps;
    flares += flare / Steps / ((aMin - 1) + std::pow(base, x / flare));
  }
  const double mouth = std::sqrt(4 * double(p.As) * p.AMax / Pi);
  const double m = 2 * 0.425 / mouth + Pi / (4 * double(p.As)) * (p.Lc / aMin + 2 * flares);
  return std::sqrt(model::ChainConstant / p.Vb / m);
}

// Thinner panels, beyond the table's 20 and its 50 rows, bring the stack
// down towards the width law's own tuning as built, about 32.22 Hz.
TEST(VerificaTest, ThinPanelsTendToTheWidthLaw) {
  const record::ProjectRecord p = flared(Standard);
  const double smooth = smoothLawTuning(p);
  EXPECT_NEAR(smooth, 32.22, 0.005);
  double previous = 1e9;
  for (const Real span : {10.f, 5.f, 2.f, 1.f, 0.5f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f}) {
    SCOPED_TRACE(::testing::Message() << "SPan " << span);
    const std::optional<Real> fc = stackTuning(p.Vb, p.Lt, p.As, p.AMax, Pi,
                                               panelsOf(p.AMin, p.AMax, span, p.Lt, p.Lc, false));
    ASSERT_TRUE(fc);
    EXPECT_LT(*fc, previous);
    EXPECT_GT(*fc, smooth);
    previous = *fc;
  }
  EXPECT_NEAR(previous, smooth, 0.005);
  // As shown, lengths in whole mm, down to the tenth the window shows.
  const std::optional<Real> tenth =
      stackTuning(p.Vb, p.Lt, p.As, p.AMax, Pi, panelsOf(p.AMin, p.AMax, 0.1f, p.Lt, p.Lc));
  ASSERT_TRUE(tenth);
  EXPECT_NEAR(*tenth, smooth, 0.02);
}

// The correction finds a centre whose stack, as the window will show it,
// tunes within EMax, and the record takes it whole.
TEST(VerificaTest, CorrectionAndTheRecord) {
  for (const Flared in :
       {Standard, Flared{50, 20, 300, 1, 100, 200, 10, 1},
        Flared{50, 30, 300, 298, 100, 200, 10, 1}, Flared{50, 30, 300, 1, 100, 60, 100, 1}}) {
    SCOPED_TRACE(::testing::Message() << "Fb " << in.Fb << " Lc " << in.Lc << " AMax " << in.AMax);
    record::ProjectRecord p = flared(in);
    const std::optional<Correction> c = correctionOf(p, true);
    ASSERT_TRUE(c);
    EXPECT_LE(std::fabs(c->Ec), p.EMax);
    EXPECT_GT(c->AMin, 1);
    EXPECT_LT(c->AMin, p.AMax);
    EXPECT_LE(c->Evaluations, MaxCorrectionSteps);
    const Real span = p.NPan >= 2 ? p.PanS[1] : p.SPan;
    EXPECT_EQ(c->SPan, span);

    p.ProjectType = 0;
    p.ProjectModified = 0;
    applyCorrection(p, *c);
    EXPECT_EQ(p.AMin, c->AMin);
    EXPECT_EQ(p.DMin, model::equivalentDiameter(p.As, c->AMin, Pi));
    EXPECT_EQ(p.Fcal, c->Fc);
    EXPECT_EQ(p.Ecal, c->Ec);
    EXPECT_EQ(p.ProjectType, 5);
    EXPECT_EQ(p.ProjectModified, 1);
    // The verifica of the corrected record finds its stack tuned as the
    // correction said.
    const Verifica v = verificaOf(p, {}, true);
    EXPECT_EQ(v.Fc, c->Fc);
    EXPECT_EQ(v.Fd, c->Fc);
  }

  const record::ProjectRecord standard = flared(Standard);
  const Correction c = *correctionOf(standard, true);
  EXPECT_EQ(shown(c.AMin), "28.98");
  EXPECT_EQ(c.Panels, 18);
  EXPECT_EQ(shown(c.Fc), "30.05");
  EXPECT_EQ(shown(c.Ec), "0.15");
  std::vector<std::string> names;
  for (const VerificaLine& l : correctionLines({c, {}, {}, {}}))
    names.push_back(std::string(l.Name));
  EXPECT_EQ(names, (std::vector<std::string>{"AMin", "NPan", "Fc", "Ec", "verdict"}));
  EXPECT_EQ(correctionLines({c, {}, {}, {}}).back().Label, SpeedNotChecked);
}

// A correction that would choke the duct is refused: for 18.5 Hz the stack
// as built tunes 24.09 Hz, and every centre within 1 % of 18.5 Hz is 2.1 to
// 3.3 mm wide, the air at 11.7 to 18.1 % of c. For 15 Hz no centre is
// narrow enough at all.
TEST(VerificaTest, ACorrectionThatWouldChokeTheDuct) {
  const record::ProjectRecord p = flared({50, 18.5f, 300, 1, 100, 200, 10, 1});
  const Verifica v = verificaOf(p, Woofer170, true);
  EXPECT_EQ(shownLines(v)[3], "Va/c 3.29");
  EXPECT_EQ(shown(v.Fc), "24.09");
  EXPECT_EQ(shown(v.Ec), "30.22");
  const std::optional<CheckedCorrection> c = checkCorrection(p, true, Woofer170);
  ASSERT_TRUE(c);
  EXPECT_GE(c->Fix.AMin, 2.1);
  EXPECT_LE(c->Fix.AMin, 3.3);
  ASSERT_TRUE(c->VaPct);
  EXPECT_GE(*c->VaPct, 11.7);
  EXPECT_LE(*c->VaPct, 18.1);
  EXPECT_TRUE(c->refused());
  EXPECT_EQ(refusalText(record::ProjectType::Exponential),
            "correzione rifiutata: condotto troppo stretto, allungare il condotto");
  EXPECT_EQ(refusalText(record::ProjectType::MultipleDucts),
            "correzione rifiutata: condotto troppo stretto");
  // Without the woofer nothing is refused, and the window says why.
  const std::optional<CheckedCorrection> unknown = checkCorrection(p, true, {});
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->refused());

  EXPECT_FALSE(checkCorrection(flared({50, 15, 300, 1, 100, 200, 10, 1}), true, Woofer170));
}

// A loaded table of thin panels: the centres that would need more panels
// than the record has rows for are passed over, never raised on. With 3.4
// mm panels the halving meets such a centre on its way to one that fits;
// with 3 mm ones every centre that fits tunes too high.
TEST(VerificaTest, CorrectionKeepsToTheRecordsRows) {
  record::ProjectRecord p = flared(Standard);
  EXPECT_GT(panelCount(25.875f, p.AMax, 3.4f), record::PanelRows);
  p.PanS[1] = 3.4f;
  const std::optional<Correction> c = correctionOf(p, true);
  ASSERT_TRUE(c);
  EXPECT_LE(std::fabs(c->Ec), p.EMax);
  EXPECT_LE(panelCount(c->AMin, p.AMax, c->SPan), record::PanelRows);
  applyCorrection(p, *c);
  EXPECT_LE(p.NPan, record::PanelRows);

  p = flared(Standard);
  p.PanS[1] = 3;
  EXPECT_FALSE(correctionOf(p, true));
}

// A centre of 1.3 mm for 8 Hz: the stack tunes high even as the centre
// closes, and no correction is found.
TEST(VerificaTest, NoCorrection) {
  const record::ProjectRecord p = flared({50, 8, 300, 1, 100, 200, 10, 1});
  ASSERT_EQ(p.NPan, 20);
  EXPECT_FALSE(correctionOf(p, true));
}

}  // namespace
}  // namespace design
