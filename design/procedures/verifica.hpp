// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "record/project.hpp"

// The duct of a design as it will be built and used: the tuning, its
// narrowest section, the speed of the air in it that the woofer drives, its
// first pipe resonance and, for the flared duct, the tuning of the stepped
// stack of panels that the table builds. Functions of the record's values
// alone: no screen.
namespace design {

using common::Real;

// The woofer's figures the verifica needs; 0 is not known.
struct Woofer {
  Real Dd = 0;    // effective cone diameter, mm
  Real Xmax = 0;  // linear excursion, one way, mm
};
// The largest of each that the woofer's form takes.
inline constexpr Real MostConeDiameter = 1000, MostExcursion = 100;

// The speed of sound behind the tuning constant, m/s.
inline constexpr double SpeedOfSound = 344.6;

enum class AirVerdict {
  Acceptable,  // Va/c below 5 %
  Hiss,        // 5 % to below 10 %
  TooNarrow,   // 10 % and more
};
// Small found noise from about 5 % of c in smooth ducts with rounded ends;
// at twice that the duct also compresses.
inline constexpr double HissFrom = 5, TooNarrowFrom = 10;
// The verdict on an air speed of pct % of c, from the figure as a window
// shows it (two decimals), so that the verdict never contradicts it.
AirVerdict verdictOf(Real pct);
// The verdict's line as the window shows it.
std::string_view verdictText(AirVerdict verdict);

// Every line of the verifica; a value the record cannot give is empty.
struct Verifica {
  std::optional<Real> Fd;     // Hz: the tuning
  std::optional<Real> Sv;     // cm2: the narrowest section, all ducts together
  std::optional<Real> Va;     // m/s: the largest air speed
  std::optional<Real> VaPct;  // % of the speed of sound
  std::optional<AirVerdict> Verdict;
  std::optional<Real> F1;  // Hz: first half-wave resonance
  // The flared duct (ProjectType 5) only.
  bool AsBuilt = false;
  std::optional<Real> Fc;  // Hz: the stepped stack's tuning
  std::optional<Real> Ec;  // %: its error against Fb
  std::optional<Real> Vd;  // dm3: the duct's envelope
  std::optional<Real> Fn;  // Hz: the stepped stack in Vb - Vd
};

// One line of the VERIFICA window, in the window's order: its label as the
// window shows it (code page 437, up to where the value stands) with its
// short name ("Fd", "Va/c"), the value through "####.##" or none; the
// verdict is a line of its own, its text as the label, with the name
// "verdict" and no value. While Va/c is blank there is no verdict line at
// all (the window keeps its row empty).
struct VerificaLine {
  std::string_view Label;
  std::string_view Name;
  std::optional<Real> Value;
};
std::vector<VerificaLine> verificaLines(const Verifica& v);

// The verifica of the record's design, the duct its procedure makes (by
// ProjectType). computedHere: the record holds what this run's own
// calculation left; after a load the multiple ducts' Dm and Lv are not the
// file's. The rectangular section (or no design) gives no line a value.
Verifica verificaOf(const record::ProjectRecord& p, const Woofer& woofer, bool computedHere);

// What the status line says when no correction is found: "accordo
// impossibile: correzione non trovata".
std::string noCorrection();

// The stepped duct that a stack of panels builds, in a box of vb litres: the
// straight centre first (AMax less every thickness, as long as the last
// panel), then outwards one step per panel, panel k's own width (AMax less
// the thicknesses of panels 1 to k) as long as panel k is longer than
// panel k + 1, lt standing for the length of a panel 0 of width AMax.
// Steps of no length are left out; each rectangle of height `as` is taken
// as the circle of its area. nullopt without a panel, a box or a width.
std::optional<Real> steppedTuning(Real vb, Real lt, Real as, Real aMax, Real pi,
                                  std::span<const ShownPanel> panels);

// The flared duct corrected for the stack as built: the AMin whose stepped
// duct tunes within EMax of Fb, with the tuning of that stack and the panel
// thickness its table was made with.
struct Correction {
  Real AMin;
  Real Fc;
  Real Ec;
  Real SPan = 0;
  int Evaluations = 0;  // stacks tried
};
// The lines of the corrected design: Fc, Ec and AMin.
std::vector<VerificaLine> correctionLines(const Correction& c);
// Halving steps on AMin between 1 and AMax, from the middle, at most
// MaxCorrectionSteps stacks; the first within EMax is the correction.
// nullopt when no AMin between 1 and AMax brings the stack within EMax.
inline constexpr int MaxCorrectionSteps = 40;
std::optional<Correction> correctExponential(const record::ProjectRecord& p);
// The record takes the correction: AMin, DMin, SPan, the panel table, Fcal
// and Ecal of the stack; marked computed as a flared duct (the record's own
// ProjectType, ProjectPresent and ProjectModified, as markComputed sets
// Project's). panelTable's error comes through for a table longer than the
// record's rows.
void applyCorrection(record::ProjectRecord& p, const Correction& c);

}  // namespace design
