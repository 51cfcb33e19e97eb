// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/procedures/as_built.hpp"
#include "design/procedures/at_power.hpp"
#include "design/procedures/verifica.hpp"
#include "record/project.hpp"
#include "tunedport/command_output.hpp"

// The verifica of a design on the command line: --woofer DD:XMAX, the
// conditions --ends N and --temperature C, a tuning measured --measured FM,
// and --correct.
namespace tunedport {

// "170:5": the cone's diameter and the excursion, mm, each above 0.
// Raises ValueError.
design::Woofer readWoofer(std::string_view text);
// The conditions' and the measure's values, in the forms' limits: the ends
// a whole number 1 to 4, the temperature -20 to 50, the tuning measured 1
// to 1000 Hz. Each raises ValueError naming its option.
int readEnds(std::string_view text);
Real readTemperature(std::string_view text);
Real readMeasured(std::string_view text);

// What the verifica is asked for: the woofer, the conditions, a tuning
// measured; given at all when any of them is.
struct VerificaAsked {
  design::Woofer Woofer;
  design::Conditions Air;
  std::optional<Real> Measured;
  bool Given = false;
};

// Why the options cannot be had for the kind: the verifica's own (--ends,
// --temperature, --measured) for a kind without one, --correct for a kind
// without a correction; the usage message, or nullopt.
std::optional<std::string> verificaUsage(record::ProjectType type, bool conditionsOrMeasure,
                                         bool correct);

// The VERIFICA window's lines as text (UTF-8, a heading first, then the
// conditions where they are not the design's, the trim's lines with the
// window's) and as the JSON object "verifica": each value as the window
// shows it, null where it shows none, the verdict's text, "conditions"
// {ends, temperature, c}, "trim" {fm, change, length, (lt for the flared
// duct), text} where a tuning was measured, and under "exact" the same
// values as numbers.
std::string verificaText(const design::Verifica& v);
Json verificaJson(const design::Verifica& v);
// The same object through the writer, as it goes.
void writeVerifica(JsonWriter& w, const design::Verifica& v);

// "Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6": every figure of the woofer's
// parameters, each once, in the form's limits; --power P, 0.1 to 5000 W.
// Each raises ValueError naming its option.
design::Driver readDriver(std::string_view text);
Real readPower(std::string_view text);

// The design at power as text (UTF-8: a heading, then the lines of "A
// POTENZA") and as the JSON object "power": vp fv vp_c verdict xp px p5 p10
// f3 note, each as the window shows it (null where it shows none), "exact"
// the same by the one rule for numbers, and, where asked, "curve": the 241
// points {f, x, v, spl}.
std::string powerText(const design::AtPower& r, Real p);
Json powerJson(const design::AtPower& r, bool curve);
// The same object through the writer, as it goes.
void writePower(JsonWriter& w, const design::AtPower& r, bool curve);
// The grid as CSV: f_hz,excursion_mm,air_speed_m_s,spl_db, a row a point.
std::string curvesCsv(const design::AtPower& r);

// The design corrected for its duct as built, in the conditions asked,
// into the record; the reason when no correction brings it to its tuning,
// or when the correction would choke the duct with the woofer asked.
std::optional<std::string> correctDuct(record::ProjectRecord& p, bool computedHere,
                                       const VerificaAsked& asked);

}  // namespace tunedport
