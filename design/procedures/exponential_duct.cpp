// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/exponential_duct.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "model/tuning.hpp"
#include "platform/language.hpp"

namespace design {

namespace {

using common::checkedDiv;
using common::checkedLog;
using common::toReal;

constexpr int MaxPanels = 20;
constexpr double SliceLength = 2;  // mm: each slice stands for a 1 mm slice of either flare
// Not 1: a quotient that is already whole must not gain an empty panel.
constexpr double PanelRoundUp = 0.99999;

Real tune(record::ProjectRecord& p, Real count) {
  return model::chainTuning(p.Vb, count, p.SecD, p.SecL, p.SecF);
}

// A straight duct of diameter d as long as the whole duct.
Real straightDuct(record::ProjectRecord& p, Real d) {
  p.SecD[1] = d;
  p.SecL[1] = p.Lt;
  return tune(p, 1);
}

// The central part first, so that the end correction is taken with its
// diameter; then slice j of 2 mm for the two 1 mm slices j mm away from it.
// B is DMax - DMin minus 1, which keeps the last slice about 2 mm narrower
// than the mouth.
Real flaredDuct(record::ProjectRecord& p, Real flare) {
  const int n = common::roundCount(flare);
  if (n >= static_cast<int>(p.SecD.size())) common::raiseError(common::Err::SubscriptOutOfRange);
  const double b = toReal(double(p.DMax) - p.DMin - 1);
  p.SecD[1] = p.DMin;
  p.SecL[1] = p.Lc;
  for (int j = 2; j <= n; ++j) {
    const auto k = static_cast<std::size_t>(j);
    p.SecD[k] = toReal(double(p.DMin) - 1 + std::pow(b, j / double(flare)));
    p.SecL[k] = toReal(SliceLength);
  }
  return tune(p, toReal(n));
}

int signOf(double x) {
  return (x > 0) - (x < 0);
}

}  // namespace

std::string_view impossibleReason(ExponentialEnd end) {
  switch (end) {
    case ExponentialEnd::TooShort:
      return N_(": condotto troppo corto");
    case ExponentialEnd::TooLong:
      return N_(": condotto troppo lungo");
    case ExponentialEnd::CentreGone:
      return N_(": sezione centrale nulla");
    case ExponentialEnd::Stalled:
      return N_(": errore non riducibile");
    default:
      return "";
  }
}

bool flaresLongEnough(Real lt, Real lc) {
  return double(lt) - double(lc) >= ShortestFlares;
}

std::optional<ExponentialEnd> prepareExponential(record::ProjectRecord& p) {
  if (double(p.AMax) / p.SPan > MaxPanels) p.SPan = toReal(double(p.AMax) / MaxPanels);
  p.AMin = 1;
  p.DMin = model::equivalentDiameter(p.As, 1, p.Pi);
  p.DMax = model::equivalentDiameter(p.As, p.AMax, p.Pi);
  p.Fcal = straightDuct(p, p.DMin);
  if (p.Fcal >= p.Fb) return ExponentialEnd::TooShort;
  p.Fcal = straightDuct(p, p.DMax);
  if (p.Fcal <= p.Fb) return ExponentialEnd::TooLong;
  return std::nullopt;
}

ExponentialOutcome searchExponential(record::ProjectRecord& p, const ExponentialWatch& watch) {
  ExponentialOutcome out;
  const Real tolerance = p.EMax;
  const Real flare = toReal((double(p.Lt) - p.Lc) / 2);
  Real increment = toReal(double(p.DMax) - p.DMin);
  // A halved increment that no longer moves DMin moves it at no later step
  // either: the search would go on for ever.
  bool stalled = false;
  for (;;) {
    const ExponentialProgress shown{out.Steps + 1, p.Fcal, increment, p.AMin, p.Ecal};
    out.Shown.push_back(shown);
    if (watch.Show) watch.Show(shown);

    if (double(p.DMax) - p.DMin <= 1) {
      out.End = ExponentialEnd::Impossible;
      return out;
    }
    if (p.DMin <= 0) {
      out.End = ExponentialEnd::CentreGone;
      return out;
    }
    if (stalled) {
      out.End = ExponentialEnd::Stalled;
      return out;
    }

    p.Fcal = flaredDuct(p, flare);
    p.Ecal = model::tuningErrorPct(p.Fcal, p.Fb);
    p.AMin = model::widthForDiameter(p.DMin, p.As, p.Pi);
    p.AMax = model::widthForDiameter(p.DMax, p.As, p.Pi);
    ++out.Steps;
    if (watch.StopRequested && watch.StopRequested()) {
      out.End = ExponentialEnd::Stopped;
      return out;
    }

    increment = toReal(increment / 2.0);
    if (std::fabs(p.Ecal) <= tolerance) {
      out.End = ExponentialEnd::Tuned;
      return out;
    }
    const Real next = toReal(double(p.DMin) + signOf(double(p.Fb) - p.Fcal) * double(increment));
    stalled = next == p.DMin;
    p.DMin = next;
  }
}

double panelCount(Real aMin, Real aMax, Real sPan) {
  if (sPan <= 0) return 0;
  return std::max(std::floor((double(aMax) - aMin) / sPan + PanelRoundUp), 0.0);
}

std::vector<ShownPanel> panelsOf(Real aMin, Real aMax, Real sPan, Real lt, Real lc, bool asShown) {
  std::vector<ShownPanel> panels;
  const double span = sPan;
  const double rise = double(aMax) - aMin;
  const double count = panelCount(aMin, aMax, sPan);
  if (count < 1 || double(lt) - lc <= 0) return panels;
  const auto n = static_cast<std::size_t>(count);
  const Real rate = toReal(checkedDiv(checkedLog(rise + 1), double(lt) - lc));
  panels.resize(n);
  // Panel i covers the stretch whose width stays within AMax - i SPan: the
  // central part and, on either side, as far as the width law reaches it.
  for (std::size_t i = 1; i < n; ++i)
    panels[i - 1] = {toReal(lc + checkedDiv(checkedLog(rise - double(i) * span + 1), rate)), sPan};
  panels[n - 1] = {lc, toReal(double(aMax) - double(n - 1) * span - aMin)};
  if (asShown)
    for (ShownPanel& s : panels)
      s = {common::shownValue(s.Length, 0), common::shownValue(s.Thickness, 1)};
  return panels;
}

void panelTable(record::ProjectRecord& p) {
  const double span = p.SPan;
  const double rise = double(p.AMax) - p.AMin;
  const double panels = std::floor(checkedDiv(rise, span) + PanelRoundUp);
  if (panels < 0 || panels > record::PanelRows)
    common::raiseError(common::Err::SubscriptOutOfRange);
  const int n = static_cast<int>(panels);
  p.NPan = static_cast<common::Integer>(n);
  // The width law's rate, checked as the panels' lengths need it.
  checkedDiv(checkedLog(rise + 1), double(p.Lt) - p.Lc);
  if (n == 0) {
    // No panel: the last one's place, row 0, takes what is left.
    p.PanS[0] = toReal(double(p.AMax) + span - p.AMin);
    p.PanL[0] = p.Lc;
    return;
  }
  const std::vector<ShownPanel> table = panelsOf(p.AMin, p.AMax, p.SPan, p.Lt, p.Lc, false);
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    p.PanL[k] = table[k - 1].Length;
    p.PanS[k] = table[k - 1].Thickness;
  }
}

std::vector<ShownPanel> panelsAsShown(const record::ProjectRecord& p) {
  std::vector<ShownPanel> shown;
  const int n = std::clamp(int{p.NPan}, 0, record::PanelRows);
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The window's pictures: "####" and "####.#".
    shown.push_back({common::shownValue(p.PanL[k], 0), common::shownValue(p.PanS[k], 1)});
  }
  return shown;
}

ExponentialOutcome designExponential(record::ProjectRecord& p, const ExponentialWatch& watch) {
  if (const std::optional<ExponentialEnd> refused = prepareExponential(p)) {
    ExponentialOutcome out;
    out.End = *refused;
    return out;
  }
  ExponentialOutcome out = searchExponential(p, watch);
  if (out.End == ExponentialEnd::Tuned) panelTable(p);
  return out;
}

std::optional<Real> lawTuning(const record::ProjectRecord& p) {
  if (!flaresLongEnough(p.Lt, p.Lc) || !(p.DMin > 0) || !(double(p.DMax) - p.DMin > 1))
    return std::nullopt;
  record::ProjectRecord chain = p;
  try {
    const Real f = flaredDuct(chain, toReal((double(p.Lt) - p.Lc) / 2));
    if (std::isfinite(f)) return f;
  } catch (const common::NumberedError&) {
    // Values a project file may hold that the model cannot take.
  }
  return std::nullopt;
}

}  // namespace design
