// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/as_built.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "model/tuning.hpp"
#include "platform/language.hpp"

namespace design {

namespace {

using common::toReal;
using record::ProjectRecord;
using record::ProjectType;

// The temperature field's decimals: a 32-bit real holds them to far less
// than this, so the rounding gives back the decimal typed.
constexpr double TypedDecimals = 1e4;

// "22.4", "-20", "0.5": at most two decimals, as the field shows them,
// without the zeros behind.
std::string temperatureText(double celsius) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", celsius);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

double massOf(std::span<const model::Section> sections, int count, const Conditions& c) {
  return model::ductMass(sections, endsOf(c)) / count;
}

bool buildable(std::span<const model::Section> sections, int count) {
  if (sections.empty() || count < 1) return false;
  return std::all_of(sections.begin(), sections.end(),
                     [](const model::Section& s) { return s.D > 0 && s.L >= 0; });
}

// ---- The flared duct: its centre searched again for the stack as built.

std::optional<Correction> correctExponential(const ProjectRecord& p, const Conditions& air) {
  // The thickness the builder has: that of the table when it has full
  // panels, else the one entered.
  const Real span = p.NPan >= 2 ? p.PanS[1] : p.SPan;
  double narrow = 1, wide = p.AMax;
  if (wide <= narrow || p.Fb <= 0) return std::nullopt;
  Correction c;
  c.Type = ProjectType::Exponential;
  c.SPan = span;
  for (int step = 0; step < MaxCorrectionSteps; ++step) {
    const Real aMin = toReal((narrow + wide) / 2);
    // The halves have shrunk below what a 32-bit width tells apart.
    if (aMin <= narrow || aMin >= wide) break;
    // A centre so narrow that the record has no rows for its panels is no
    // design: a wider one needs fewer.
    const double panels = panelCount(aMin, p.AMax, span);
    if (panels > record::PanelRows) {
      narrow = aMin;
      continue;
    }
    const std::optional<Real> fc =
        stackTuning(p.Vb, p.Lt, p.As, p.AMax, p.Pi, panelsOf(aMin, p.AMax, span, p.Lt, p.Lc), air);
    ++c.Evaluations;
    if (fc) {
      const Real ec = model::tuningErrorPct(*fc, p.Fb);
      if (std::fabs(ec) <= p.EMax) {
        c.AMin = aMin;
        c.Panels = static_cast<int>(panels);
        c.Fc = *fc;
        c.Ec = ec;
        c.Section = double(p.As) * aMin;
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

// ---- The multiple ducts and the length duct: one section's length in
// closed form.

std::optional<Correction> correctLength(const ProjectRecord& p, const DuctFigures& d,
                                        const Conditions& air) {
  if (!d.Wanted || *d.Wanted <= 0 || !buildable(d.Built, d.Count)) return std::nullopt;
  const double k = model::tuningConstant(celsiusOf(air), p.Vb);
  const double dm = model::massOfTuning(k, *d.Wanted) - massOf(d.Built, d.Count, air);
  std::vector<model::Section> corrected = d.Built;
  model::Section& s = corrected[d.Changed];
  s.L += dm * s.D * s.D * d.Count;
  if (s.L < ShortestSection) return std::nullopt;
  Correction c;
  c.Type = static_cast<ProjectType>(p.ProjectType);
  c.Row = d.Changed + 1;
  c.Length = toReal(s.L);
  s.L = c.Length;  // as the record will hold it
  double total = 0;
  for (const model::Section& section : corrected) total += section.L;
  c.Lt = toReal(total);
  const std::optional<Real> fc = builtTuning(corrected, d.Count, p.Vb, air);
  if (!fc) return std::nullopt;
  c.Fc = *fc;
  c.Ec = model::tuningErrorPct(*fc, *d.Wanted);
  c.Section = d.Section;
  return c;
}

}  // namespace

bool designConditions(const Conditions& c) {
  return c.Ends == model::FirstEnds && c.Temperature == DefaultTemperature;
}

double celsiusOf(const Conditions& c) {
  return std::round(double(c.Temperature) * TypedDecimals) / TypedDecimals;
}

model::EndCoefficients endsOf(const Conditions& c) {
  return model::endCoefficients(static_cast<model::DuctEnds>(c.Ends));
}

double speedOfSoundIn(const Conditions& c) {
  return model::speedOfSound(celsiusOf(c));
}

std::string conditionsLine(const Conditions& c) {
  return platform::fill(platform::tr("Condizioni: estremità %s, %s °C"),
                        {std::to_string(c.Ends), temperatureText(celsiusOf(c))});
}

std::optional<StackedDuct> stackedDuct(Real lt, Real as, Real aMax, Real pi,
                                       std::span<const ShownPanel> panels) {
  if (panels.empty() || as <= 0) return std::nullopt;
  const std::size_t n = panels.size();
  // The thicknesses of panels 1 to k, for k = 0 to n.
  std::vector<double> stacked(n + 1, 0.0);
  for (std::size_t k = 1; k <= n; ++k) stacked[k] = stacked[k - 1] + panels[k - 1].Thickness;
  auto lengthOf = [&](std::size_t k) { return k == 0 ? double(lt) : double(panels[k - 1].Length); };
  auto diameter = [&](double width) {
    return double(model::equivalentDiameter(as, toReal(width), pi));
  };

  // Outwards from the centre: each step's width and its length, both sides
  // together.
  const double centreWidth = aMax - stacked[n];
  if (centreWidth <= 0 || lengthOf(n) < 0) return std::nullopt;
  std::vector<model::Section> outwards;
  for (std::size_t k = n; k-- > 0;) {
    const double length = lengthOf(k) - lengthOf(k + 1);
    if (length == 0) continue;
    if (length < 0) return std::nullopt;
    outwards.push_back({diameter(aMax - stacked[k]), length / 2});
  }
  StackedDuct duct;
  duct.Sections.assign(outwards.rbegin(), outwards.rend());
  duct.Centre = duct.Sections.size();
  duct.Sections.push_back({diameter(centreWidth), lengthOf(n)});
  duct.Sections.insert(duct.Sections.end(), outwards.begin(), outwards.end());
  return duct;
}

std::optional<Real> builtTuning(std::span<const model::Section> sections, int count, double vb,
                                const Conditions& c) {
  if (!buildable(sections, count) || vb <= 0) return std::nullopt;
  const double m = massOf(sections, count, c);
  if (m <= 0) return std::nullopt;
  return toReal(model::tuningOfMass(model::tuningConstant(celsiusOf(c), vb), m));
}

std::optional<Real> builtTuning(const DuctFigures& d, double vb, const Conditions& c) {
  return builtTuning(d.Built, d.Count, vb, c);
}

std::optional<Real> stackTuning(Real vb, Real lt, Real as, Real aMax, Real pi,
                                std::span<const ShownPanel> panels, const Conditions& c) {
  const std::optional<StackedDuct> stack = stackedDuct(lt, as, aMax, pi, panels);
  if (!stack) return std::nullopt;
  return builtTuning(stack->Sections, 1, vb, c);
}

std::optional<Real> builtPipeResonance(const DuctFigures& d, const Conditions& c) {
  if (!buildable(d.Built, d.Count)) return std::nullopt;
  double length = 0;
  for (const model::Section& s : d.Built) length += s.L;
  if (length <= 0) return std::nullopt;
  return toReal(model::firstPipeResonance(d.Built, endsOf(c), celsiusOf(c)));
}

bool correctable(ProjectType type) {
  return type == ProjectType::Exponential || type == ProjectType::MultipleDucts ||
         type == ProjectType::Length;
}

std::optional<Correction> correctionOf(const ProjectRecord& p, bool computedHere,
                                       const Conditions& c) {
  const auto type = static_cast<ProjectType>(p.ProjectType);
  if (!correctable(type)) return std::nullopt;
  if (type == ProjectType::Exponential) return correctExponential(p, c);
  return correctLength(p, procedureOf(type)->Duct(p, computedHere), c);
}

void applyCorrection(ProjectRecord& p, const Correction& c) {
  switch (c.Type) {
    case ProjectType::Exponential:
      p.AMin = c.AMin;
      p.DMin = model::equivalentDiameter(p.As, c.AMin, p.Pi);
      p.SPan = c.SPan;
      panelTable(p);
      break;
    case ProjectType::MultipleDucts:
      p.Lv = c.Length;
      break;
    case ProjectType::Length:
      p.SecL[c.Row] = c.Length;
      p.Lt = c.Lt;
      break;
    default:
      return;
  }
  p.Fcal = c.Fc;
  p.Ecal = c.Ec;
  record::markComputed(p, c.Type);
}

std::optional<Trim> trimOf(const ProjectRecord& p, bool computedHere, const Conditions& c,
                           Real fm) {
  const Procedure* procedure = procedureOf(p.ProjectType);
  if (procedure == nullptr || procedure->Duct == nullptr || fm <= 0) return std::nullopt;
  const DuctFigures d = procedure->Duct(p, computedHere);
  // The Fb duct wants no tuning of its own: its box is brought to the
  // tuning its design worked out.
  const Real target = d.Wanted ? *d.Wanted : d.F;
  if (target <= 0 || !buildable(d.Built, d.Count)) return std::nullopt;
  const double k = model::tuningConstant(celsiusOf(c), p.Vb);
  const double dm = model::massOfTuning(k, target) - model::massOfTuning(k, fm);
  const model::Section& s = d.Built[d.Changed];
  Trim t;
  t.Type = procedure->Type;
  t.Fm = fm;
  t.Row = d.Changed + 1;
  t.Change = toReal(dm * s.D * s.D * d.Count);
  t.MostCut = toReal(std::max(s.L - ShortestSection, 0.0));
  if (s.L + t.Change < ShortestSection) return t;
  if (t.Type == ProjectType::Exponential) {
    t.Length = toReal(double(p.Lc) + t.Change);
    t.Lt = toReal(double(p.Lt) + t.Change);
  } else {
    t.Length = toReal(s.L + t.Change);
  }
  return t;
}

}  // namespace design
