// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/verifica.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "design/procedures/procedure_table.hpp"
#include "model/tuning.hpp"

namespace design {

namespace {

using common::toReal;

constexpr std::string_view LabelFd = "Accordo del condotto              [Hz] Fd  :";
constexpr std::string_view LabelSv = "Sezione minima del condotto      [cm\xfd] Sv  :";
constexpr std::string_view LabelVa = "Velocit\x85 massima dell'aria       [m/s] Va  :";
constexpr std::string_view LabelVaPct = "Velocit\x85 rispetto al suono         [%] Va/c:";
constexpr std::string_view LabelF1 = "Prima risonanza del condotto      [Hz] F1  :";
constexpr std::string_view LabelFc = "Accordo del condotto costruito    [Hz] Fc  :";
constexpr std::string_view LabelEc = "Errore del condotto costruito      [%] Ec  :";
constexpr std::string_view LabelVd = "Volume occupato dal condotto     [dmc] Vd  :";
constexpr std::string_view LabelFn = "Accordo se Vb include il condotto [Hz] Fn  :";
constexpr std::string_view LabelAMin = "Larghezza minima corretta         [mm] AMin:";

double circleArea(double d, double pi) {
  return pi * d * d / 4;
}

// The air speed the cone drives through the narrowest section at the
// tuning, where the cone's excursion is largest for a given output.
void airSpeed(Verifica& v, const DuctFigures& d, const Woofer& w, double pi) {
  if (!d.Section || *d.Section <= 0) return;
  v.Sv = toReal(*d.Section / 100);
  if (w.Dd <= 0 || w.Xmax <= 0) return;
  const Real sd = toReal(circleArea(w.Dd, pi));
  v.Va = toReal(2 * pi * d.F * sd * w.Xmax / (1000 * *d.Section));
  v.VaPct = toReal(100 * double(*v.Va) / SpeedOfSound);
  v.Verdict = verdictOf(*v.VaPct);
}

// The first half-wave resonance of the air column, its ends corrected.
void pipeResonance(Verifica& v, const DuctFigures& d) {
  if (!d.Length || *d.Length <= 0) return;
  const double effective = *d.Length + model::EndCorrection * d.EndDiameter;
  v.F1 = toReal(1000 * SpeedOfSound / (2 * effective));
}

void asBuilt(Verifica& v, const record::ProjectRecord& p) {
  v.AsBuilt = true;
  const std::vector<ShownPanel> panels = panelsAsShown(p);
  v.Fc = steppedTuning(p.Vb, p.Lt, p.As, p.AMax, p.Pi, panels);
  if (v.Fc && p.Fb > 0) v.Ec = model::tuningErrorPct(*v.Fc, p.Fb);
  v.Vd = toReal(double(p.Lt) * p.As * p.AMax / 1e6);
  // A gross volume entered as Vb: the duct takes its envelope out of it.
  const double net = double(p.Vb) - *v.Vd;
  if (net > 0) v.Fn = steppedTuning(toReal(net), p.Lt, p.As, p.AMax, p.Pi, panels);
}

}  // namespace

AirVerdict verdictOf(Real pct) {
  const Real shown = common::shownValue(pct, 2);
  return shown < HissFrom        ? AirVerdict::Acceptable
         : shown < TooNarrowFrom ? AirVerdict::Hiss
                                 : AirVerdict::TooNarrow;
}

std::string_view verdictText(AirVerdict verdict) {
  switch (verdict) {
    case AirVerdict::Acceptable:
      return "velocit\x85 accettabile";
    case AirVerdict::Hiss:
      return "rischio di soffio nel condotto";
    case AirVerdict::TooNarrow:
      return "condotto troppo stretto: soffio e compressione";
  }
  return "";
}

std::vector<VerificaLine> verificaLines(const Verifica& v) {
  std::vector<VerificaLine> lines = {{LabelFd, "Fd", v.Fd},
                                     {LabelSv, "Sv", v.Sv},
                                     {LabelVa, "Va", v.Va},
                                     {LabelVaPct, "Va/c", v.VaPct}};
  if (v.Verdict) lines.push_back({verdictText(*v.Verdict), "verdict", std::nullopt});
  lines.push_back({LabelF1, "F1", v.F1});
  if (v.AsBuilt) {
    lines.push_back({LabelFc, "Fc", v.Fc});
    lines.push_back({LabelEc, "Ec", v.Ec});
    lines.push_back({LabelVd, "Vd", v.Vd});
    lines.push_back({LabelFn, "Fn", v.Fn});
  }
  return lines;
}

std::string noCorrection() {
  return impossible(": correzione non trovata").Message;
}

std::vector<VerificaLine> correctionLines(const Correction& c) {
  return {{LabelFc, "Fc", c.Fc}, {LabelEc, "Ec", c.Ec}, {LabelAMin, "AMin", c.AMin}};
}

Verifica verificaOf(const record::ProjectRecord& p, const Woofer& woofer, bool computedHere) {
  Verifica v;
  const Procedure* procedure = procedureOf(p.ProjectType);
  // The rectangular section tunes nothing.
  if (procedure == nullptr || procedure->Duct == nullptr) return v;
  const DuctFigures d = procedure->Duct(p, computedHere);
  v.Fd = d.F;
  airSpeed(v, d, woofer, p.Pi);
  pipeResonance(v, d);
  if (procedure->AsBuilt) asBuilt(v, p);
  return v;
}

std::optional<Real> steppedTuning(Real vb, Real lt, Real as, Real aMax, Real pi,
                                  std::span<const ShownPanel> panels) {
  if (panels.empty() || vb <= 0 || as <= 0) return std::nullopt;
  const std::size_t n = panels.size();
  // The thicknesses of panels 1 to k, for k = 0 to n.
  std::vector<double> stacked(n + 1, 0.0);
  for (std::size_t k = 1; k <= n; ++k) stacked[k] = stacked[k - 1] + panels[k - 1].Thickness;
  auto lengthOf = [&](std::size_t k) { return k == 0 ? double(lt) : double(panels[k - 1].Length); };

  std::vector<Real> secD(1, 0), secL(1, 0);
  auto add = [&](double width, double length) {
    if (length == 0) return true;
    if (width <= 0 || length < 0) return false;
    secD.push_back(model::equivalentDiameter(as, toReal(width), pi));
    secL.push_back(toReal(length));
    return true;
  };
  // The centre first, so that the chain's end correction is its own, as in
  // the design's chain; then outwards, step by step.
  if (!add(aMax - stacked[n], lengthOf(n))) return std::nullopt;
  for (std::size_t k = n; k-- > 0;)
    if (!add(aMax - stacked[k], lengthOf(k) - lengthOf(k + 1))) return std::nullopt;
  if (secD.size() < 2) return std::nullopt;
  std::vector<Real> secF(secD.size(), 0);
  return model::chainTuning(vb, toReal(double(secD.size() - 1)), secD, secL, secF);
}

std::optional<Correction> correctExponential(const record::ProjectRecord& p) {
  // The thickness the builder has: that of the table when it has full
  // panels, else the one entered.
  const Real span = p.NPan >= 2 ? p.PanS[1] : p.SPan;
  double narrow = 1, wide = p.AMax;
  if (wide <= narrow || p.Fb <= 0) return std::nullopt;
  Correction c{0, 0, 0, span, 0};
  for (int step = 0; step < MaxCorrectionSteps; ++step) {
    const Real aMin = toReal((narrow + wide) / 2);
    // The halves have shrunk below what a 32-bit width tells apart.
    if (aMin <= narrow || aMin >= wide) break;
    // A centre so narrow that the record has no rows for its panels is no
    // design: a wider one needs fewer.
    if (panelCount(aMin, p.AMax, span) > record::PanelRows) {
      narrow = aMin;
      continue;
    }
    const std::vector<ShownPanel> panels = panelsOf(aMin, p.AMax, span, p.Lt, p.Lc);
    const std::optional<Real> fc = steppedTuning(p.Vb, p.Lt, p.As, p.AMax, p.Pi, panels);
    ++c.Evaluations;
    if (fc) {
      const Real ec = model::tuningErrorPct(*fc, p.Fb);
      if (std::fabs(ec) <= p.EMax) {
        c.AMin = aMin;
        c.Fc = *fc;
        c.Ec = ec;
        return c;
      }
    }
    // A wider centre tunes higher; no stack at all is a centre as wide as
    // the mouths.
    if (!fc || *fc > p.Fb)
      wide = aMin;
    else
      narrow = aMin;
  }
  return std::nullopt;
}

void applyCorrection(record::ProjectRecord& p, const Correction& c) {
  p.AMin = c.AMin;
  p.DMin = model::equivalentDiameter(p.As, c.AMin, p.Pi);
  p.SPan = c.SPan;
  panelTable(p);
  p.Fcal = c.Fc;
  p.Ecal = c.Ec;
  record::markComputed(p, record::ProjectType::Exponential);
}

}  // namespace design
