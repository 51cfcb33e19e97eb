// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "record/project.hpp"

// The flared duct of rectangular cross-section: the width of its straight
// central part that tunes the box, found by halving steps on a chain of
// 2 mm slices, and the panels that, stacked, build its flared walls. The
// functions work on the record they are given and draw nothing; the screen
// follows the search through ExponentialWatch.
namespace design {

using common::Real;

// How a design ends.
enum class ExponentialEnd {
  Tuned,       // |Ecal| <= EMax
  TooShort,    // a straight duct 1 mm wide and Lt long tunes at or above Fb
  TooLong,     // a straight duct AMax wide and Lt long tunes at or below Fb
  Impossible,  // the central diameter came within 1 mm of the mouth's
  CentreGone,  // the central diameter was driven to 0 or below
  Stalled,     // a step no longer moves the central diameter, the error still too large
  Stopped,     // the user stopped the search
};

// What "accordo impossibile" is followed by on the status line for an end
// that is no tuning ("" for the guard alone).
std::string_view impossibleReason(ExponentialEnd end);

// The flares need Lt - Lc of at least this much: below it the chain has no
// slice and no first section, or a negative count.
inline constexpr Real ShortestFlares = 2;  // mm
bool flaresLongEnough(Real lt, Real lc);

// The progress lines of a step, as they stand before it is evaluated.
struct ExponentialProgress {
  int Step;        // "Passo"
  Real Fcal;       // "Frequenza.."
  Real Increment;  // "Incremento."
  Real AMin;       // "Larg. min.."
  Real Ecal;       // "Errore  [%]"
  friend bool operator==(const ExponentialProgress&, const ExponentialProgress&) = default;
};

// Before the search: SPan raised so that there are never more than 20
// panels, AMin 1, the two diameters, and the two straight ducts that bound
// the tuning. The reason the design cannot be tuned, or nullopt.
std::optional<ExponentialEnd> prepareExponential(record::ProjectRecord& p);

// Show is called with each step's progress lines before the step, also
// before the guard that may end the search there; StopRequested after each
// evaluation (true ends the search at once). Either may be empty.
struct ExponentialWatch {
  std::function<void(const ExponentialProgress&)> Show;
  std::function<bool()> StopRequested;
};

struct ExponentialOutcome {
  ExponentialEnd End = ExponentialEnd::Tuned;
  int Steps = 0;                           // chains evaluated
  std::vector<ExponentialProgress> Shown;  // every step's progress lines, in order
};

// The search, once prepareExponential found the design feasible. The record
// keeps the values of the last step on every end: DMin, AMin, AMax, Fcal,
// Ecal and the chain in SecD, SecL and SecF.
ExponentialOutcome searchExponential(record::ProjectRecord& p, const ExponentialWatch& watch = {});

// The panel table of a tuned duct: NPan, PanL and PanS from AMin, AMax,
// SPan, Lt and Lc.
void panelTable(record::ProjectRecord& p);

// A panel as the panel window shows it: its length in whole mm, its
// thickness in tenths of a mm. The builder cuts these, so the duct as built
// and its drawings are taken from them.
struct ShownPanel {
  Real Length;     // mm
  Real Thickness;  // mm
  friend bool operator==(const ShownPanel&, const ShownPanel&) = default;
};
// Panels 1 to NPan of the record's table, as shown.
std::vector<ShownPanel> panelsAsShown(const record::ProjectRecord& p);

// How many panels of thickness sPan build the flare from aMax down to a
// centre aMin wide (0 for none; a span of 0 or less counts as none).
double panelCount(Real aMin, Real aMax, Real sPan);
// The panel table that a centre aMin wide gives, panel 1 first, by the
// rules panelTable applies, for any number of panels, not only those the
// record has rows for; each panel as the window shows it when `asShown`,
// else as worked out. Empty when no panel comes out or the flares have no
// length.
std::vector<ShownPanel> panelsOf(Real aMin, Real aMax, Real sPan, Real lt, Real lc,
                                 bool asShown = true);

// The tuning the design's model gives the smooth width law of the record:
// the chain of its central diameter DMin and its mouth's DMax, evaluated on
// a copy of the record. For a design as the search left it, its Fcal; once
// the stack has been corrected (the record's Fcal is then the stack's), the
// law's own. nullopt for values that make no chain.
std::optional<Real> lawTuning(const record::ProjectRecord& p);

// The whole design without a screen: prepared, searched and, when tuned,
// turned into panels.
ExponentialOutcome designExponential(record::ProjectRecord& p, const ExponentialWatch& watch = {});

}  // namespace design
