// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/as_built.hpp"
#include "record/project.hpp"

// The duct of a design as it will be built and used: the tuning, its
// narrowest section, the speed of the air in it that the woofer drives, its
// first pipe resonance, its tuning as built in the builder's air (and, for
// the flared duct, the stack's envelope), the trim for a tuning measured,
// and the corrections checked for the air speed they bring. Functions of
// the record's values alone: no screen.
namespace design {

using common::Real;

// The woofer's figures the verifica needs; 0 is not known.
struct Woofer {
  Real Dd = 0;    // effective cone diameter, mm
  Real Xmax = 0;  // linear excursion, one way, mm
};
// The largest of each that the woofer's form takes.
inline constexpr Real MostConeDiameter = 1000, MostExcursion = 100;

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
// The verdict's words in Italian, as the data (JSON) hold them.
std::string_view verdictText(AirVerdict verdict);
// The verdict's line as the window shows it, in the language in force.
std::string shownVerdict(AirVerdict verdict);

// Every line of the verifica; a value the record cannot give is empty.
struct Verifica {
  Conditions Air;
  std::optional<Real> Fd;     // Hz: the tuning by the design's chain
  std::optional<Real> Sv;     // cm2: the narrowest section, all ducts together
  std::optional<Real> Va;     // m/s: the largest air speed, at Fd
  std::optional<Real> VaPct;  // % of the speed of sound in the air
  std::optional<AirVerdict> Verdict;
  std::optional<Real> F1;  // Hz: first half-wave resonance, as built
  // The duct as built, for every design that tunes; its error against the
  // tuning wanted where the design wants one.
  bool Tunes = false, Wants = false;
  std::optional<Real> Fc;  // Hz
  std::optional<Real> Ec;  // %
  // The flared duct (ProjectType 5) only.
  bool AsBuilt = false;
  std::optional<Real> Vd;  // dm3: the duct's envelope
  std::optional<Real> Fn;  // Hz: the stack as built in Vb - Vd
  // A tuning measured and what it asks of the duct.
  std::optional<Real> Measured;
  std::optional<Trim> Trimmed;
};

// One line of the VERIFICA window, in the window's order from the row
// below "Progetto :": its label as the window shows it (code page 437, up
// to where the value stands) with its short name ("Fd", "Va/c"), the value
// through its picture or none. A line of text (the conditions, the
// verdict, what the trim asks) has its text as the label and no value; the
// verdict's line, while Va/c is blank, is an empty row (the window keeps
// its shape).
enum class VerificaPart { Conditions, Figures, Trim };
struct VerificaLine {
  std::string Label;
  std::string_view Name;
  std::optional<Real> Value;
  VerificaPart Part = VerificaPart::Figures;
  std::string_view Picture = "####.##";
};
std::vector<VerificaLine> verificaLines(const Verifica& v);
// A label of the window's shape: the description, the unit ending at its
// 38th character, the short name in four places and the colon.
std::string labelOf(std::string description, std::string_view unit, std::string_view name);

// The verifica of the record's design, the duct its procedure makes (by
// ProjectType), in the conditions given and, with a tuning measured, its
// trim. computedHere: the record holds what this run's own calculation
// left; after a load the multiple ducts' Dm and Lv are not the file's. The
// rectangular section (or no design) gives no line a value.
Verifica verificaOf(const record::ProjectRecord& p, const Woofer& woofer, bool computedHere,
                    const Conditions& air = {}, std::optional<Real> measured = std::nullopt);

// What the trim's line says: "allungare di 12.34 mm", "accorciare di
// 3.10 mm", or "sezione troppo corta: al massimo 48.00 mm"; in Italian,
// as the data hold it, and as the window shows it in the language in force.
std::string trimText(const Trim& t);
std::string shownTrimText(const Trim& t);

// What the status line says when no correction is found: "accordo
// impossibile: correzione non trovata" (the command line's Italian), and
// the same in the language in force.
std::string noCorrection();
std::string shownNoCorrection();

// A correction with the air speed it brings: Va at its Fc through its
// narrowest section, Va/c with the conditions' c, and the verdict, where
// the woofer is known. A correction the duct would choke at is refused.
struct CheckedCorrection {
  Correction Fix;
  std::optional<Real> Va, VaPct;
  std::optional<AirVerdict> Verdict;
  bool refused() const { return Verdict == AirVerdict::TooNarrow; }
};
std::optional<CheckedCorrection> checkCorrection(const record::ProjectRecord& p, bool computedHere,
                                                 const Woofer& woofer, const Conditions& air = {});
// "velocità non verificata: mancano Dd e Xmax"
inline constexpr std::string_view SpeedNotChecked = "velocit\x85 non verificata: mancano Dd e Xmax";
// The lines of the corrected design: its new values (and the flared duct's
// panel count), Fc, Ec, then Va, Va/c and the verdict, or SpeedNotChecked.
std::vector<VerificaLine> correctionLines(const CheckedCorrection& c);
// "correzione rifiutata: condotto troppo stretto", and for the flared duct
// what to do instead.
std::string refusalText(record::ProjectType type);
// The same on the status line, in the language in force.
std::string shownRefusal(record::ProjectType type);

}  // namespace design
