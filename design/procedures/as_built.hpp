// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/procedure_table.hpp"
#include "model/as_built.hpp"
#include "record/project.hpp"

// The duct of a design as it will be cut and mounted, in the builder's air:
// its tuning with the end corrections at its real ends, the corrections
// that bring it to the tuning wanted, and the trim of a box whose tuning
// was measured. The design's own chain and its figures stay as they are;
// this is what the verifica tells beside them.
namespace design {

using common::Real;

// How the builder mounts the duct and the air it plays in, kept for the
// run. Ends is a model::DuctEnds, 1 to 4.
inline constexpr Real DefaultTemperature = 22.4f;  // the design's air, degrees C
inline constexpr Real LowestTemperature = -20, HighestTemperature = 50;
struct Conditions {
  int Ends = model::FirstEnds;
  Real Temperature = DefaultTemperature;
};
// The design's own: ends as designed, 22.4 degrees.
bool designConditions(const Conditions& c);
// The temperature as typed (the 32-bit real of 22.4 stands for 22.4).
double celsiusOf(const Conditions& c);
model::EndCoefficients endsOf(const Conditions& c);
// c, m/s.
double speedOfSoundIn(const Conditions& c);
// "Condizioni: estremità 2, 30 °C", code page 437, in the language in force.
std::string conditionsLine(const Conditions& c);

// The flared duct as its stack of panels builds it, from one mouth to the
// other: each step of the stack half on either side of the straight
// centre, which is as long as the last panel and as wide as AMax less every
// thickness; a step of panel k as wide as AMax less the thicknesses of
// panels 1 to k and as long as panel k outlasts panel k + 1, the mouths'
// width AMax for what the duct outlasts panel 1. Steps of no length are
// left out; each rectangle of height `as` is taken as the circle of its
// area. nullopt without a panel or a height, or for a stack thicker than
// its mouths or of panels longer than the duct.
struct StackedDuct {
  std::vector<model::Section> Sections;
  std::size_t Centre = 0;
};
std::optional<StackedDuct> stackedDuct(Real lt, Real as, Real aMax, Real pi,
                                       std::span<const ShownPanel> panels);

// The tuning of `count` equal ducts, each of `sections`, in a box of vb
// litres; nullopt for no duct, a section of negative length or a box of
// no volume.
std::optional<Real> builtTuning(std::span<const model::Section> sections, int count, double vb,
                                const Conditions& c);
// The duct of a design's figures as built.
std::optional<Real> builtTuning(const DuctFigures& d, double vb, const Conditions& c);
// The stack of panels as built.
std::optional<Real> stackTuning(Real vb, Real lt, Real as, Real aMax, Real pi,
                                std::span<const ShownPanel> panels, const Conditions& c = {});
// The first pipe resonance of the duct as built; nullopt for a duct of no
// length.
std::optional<Real> builtPipeResonance(const DuctFigures& d, const Conditions& c);

// The corrections. The flared duct's centre is searched again, so that its
// stack as built tunes within EMax: halving steps on AMin between 1 and
// AMax, from the middle, at most MaxCorrectionSteps stacks, the first
// within EMax taken. The multiple ducts' Lv and the length duct's last
// section are worked out in closed form: L + dM D^2 (times the count of
// ducts), dM = K / Fb^2 - M. A corrected length below 1 mm is no
// correction.
inline constexpr int MaxCorrectionSteps = 40;
inline constexpr Real ShortestSection = 1;  // mm
struct Correction {
  record::ProjectType Type = record::ProjectType::None;
  Real Fc = 0, Ec = 0;
  std::optional<double> Section;  // mm2: the narrowest section as corrected
  // The flared duct: the centre's width, the panels' thickness and their count.
  Real AMin = 0, SPan = 0;
  int Panels = 0;
  // The others: the row (from 1) of the section changed and its new
  // length (each of the multiple ducts: Lv), and the length duct's Lt.
  std::size_t Row = 0;
  Real Length = 0, Lt = 0;
  int Evaluations = 0;  // stacks tried
};
// Whether the procedure has a correction.
bool correctable(record::ProjectType type);
// nullopt where nothing brings the duct to its tuning, or the record does
// not give the duct.
std::optional<Correction> correctionOf(const record::ProjectRecord& p, bool computedHere,
                                       const Conditions& c = {});
// The record takes the correction, Fcal and Ecal its Fc and Ec, marked
// computed as its procedure (the record's own ProjectType,
// ProjectPresent and ProjectModified, as markComputed sets Project's): the
// flared duct AMin, DMin, SPan and its panel table (whose error comes
// through for a table longer than the record's rows); the multiple ducts
// Lv; the length duct its last section and Lt, the sum of its sections.
void applyCorrection(record::ProjectRecord& p, const Correction& c);

// A box built and measured to tune at Fm: the change of one section that
// brings it to Fb (the Fb duct's to its Fcal), dM = K / Fb^2 - K / Fm^2,
// dL = dM D^2 (times the count of ducts): the last section of a table,
// each of the multiple ducts, the flared duct's straight centre (every
// panel, Lc and Lt change by dL). A cut that leaves less than 1 mm has no
// new length; MostCut is the cut that leaves 1 mm.
inline constexpr Real LowestMeasured = 1, HighestMeasured = 1000;
struct Trim {
  record::ProjectType Type = record::ProjectType::None;
  Real Fm = 0;
  Real Change = 0;  // mm; above 0 lengthens
  std::size_t Row = 0;
  std::optional<Real> Length;  // the section's new length: Lv, Lc, or the row's
  std::optional<Real> Lt;      // the flared duct's
  Real MostCut = 0;
};
// nullopt where the record does not give the duct.
std::optional<Trim> trimOf(const record::ProjectRecord& p, bool computedHere, const Conditions& c,
                           Real fm);

}  // namespace design
