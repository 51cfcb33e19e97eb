// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "common/real.hpp"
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

// The speed of sound behind the tuning constant, m/s.
inline constexpr double SpeedOfSound = 344.6;

enum class AirVerdict {
  Acceptable,  // Va/c below 5 %
  Hiss,        // 5 % to below 10 %
  TooNarrow,   // 10 % and more
};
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
// "verdict" and no value.
struct VerificaLine {
  std::string_view Label;
  std::string_view Name;
  std::optional<Real> Value;
};
std::vector<VerificaLine> verificaLines(const Verifica& v);

// The verifica of the record's design (by ProjectType). multipleShown: the
// multiple-duct window shows Dm and Lv (false after a load, when the file
// held neither).
Verifica verificaOf(const record::ProjectRecord& p, const Woofer& woofer, bool multipleShown);

// The flared duct corrected for the stack as built: the AMin whose stepped
// duct tunes within EMax of Fb, with the tuning of that stack.
struct Correction {
  Real AMin;
  Real Fc;
  Real Ec;
};
// nullopt when no AMin between 1 and AMax brings the stack within EMax.
std::optional<Correction> correctExponential(const record::ProjectRecord& p);
// The record takes the correction: AMin, DMin, the panel table, Fcal and
// Ecal of the stack; marked computed as a flared duct.
void applyCorrection(record::ProjectRecord& p, const Correction& c);

}  // namespace design
