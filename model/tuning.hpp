// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "common/real.hpp"

// The port tuning model: the tuning of a vented box whose duct is a chain of
// cylindrical sections, the length of a single duct for a wanted tuning, the
// tuning error the searches drive down, and the rectangle/circle conversions.
// It takes plain values, writes only its results and catches nothing: a
// broken precondition ends in a numbered error.
namespace model {

using common::Real;

// tunedport's constants. The calculators use one constant, c^2 / 16 / pi with
// c = 344 m/s (about 2354.22), for both the chain and the single duct.
inline constexpr double ChainConstant = 2363.0;
inline constexpr double SingleDuctConstant = 2362.0;  // 2362, not 2363: kept as designed
inline constexpr double EndCorrection = 1.7 / 2;      // times the diameter of the section
inline constexpr int MaxSections = 1000;              // room of the section lists (index 0 unused)

// Tuning (Hz) of a chain of `count` sections in a box of `vb` litres. The
// lists are indexed 1..count (index 0 is not used); secF[i] receives the
// tuning of the chain cut after section i. The count is a real rounded half
// to even. A count below 1 or beyond the lists raises the subscript error.
Real chainTuning(Real vb, Real count, std::span<const Real> secD, std::span<const Real> secL,
                 std::span<Real> secF, double tuningConstant = ChainConstant);

// The same chain over slices of one length with the diameters prof[1..slices]
// (the calculators' 1 mm slices). Lequiv is the length that a straight duct
// of the last slice's diameter would need, besides its end correction, to
// tune like the whole profile.
struct SliceTuning {
  Real Facc;
  Real Lequiv;
};
SliceTuning sliceChainTuning(Real vb, int slices, std::span<const Real> prof, Real sliceLength,
                             double tuningConstant);

// The closed form of the chain, in double: sqrt(K / M) with
// M = 0.85 / D[1] + sum of L[i] / D[i]^2. It checks the stepwise chain.
double chainTuningClosedForm(double vb, int count, std::span<const Real> secD,
                             std::span<const Real> secL, double tuningConstant = ChainConstant);

// Length (mm) of one cylindrical duct of diameter d that tunes vb litres to
// fb. Not clamped: a tuning that needs less than the end correction gives a
// negative length.
Real singleDuctLength(Real fb, Real vb, Real d, double constant = SingleDuctConstant);

// Signed error of fcal against fb, in %: positive when the duct tunes high.
Real tuningErrorPct(Real fcal, Real fb);

// The calculators' constants, each a 32-bit real: pi = 4 atan(1); the
// tuning constant K = c^2 / 16 / pi with c = 344 m/s (about 2354.22), for
// both the chain and the single duct; and 180 / pi, which turns degrees
// into radians when it divides them.
struct CalculatorConstants {
  Real Pi;
  Real K;
  Real DegreeFactor;
};
const CalculatorConstants& calculatorConstants();

// The diameter of the straight duct that suits a woofer of diameter dw and
// excursion xw (mm) at the tuning fb: 0.56 dw sqrt(xw / sqrt(fb)).
Real optimalDiameter(Real fb, Real dw, Real xw);

// Diameter of the circle whose area equals the h x w rectangle, and the
// width of the rectangle of height h whose area equals the circle of
// diameter d. pi is the program's own 32-bit pi.
Real equivalentDiameter(Real h, Real w, Real pi);
Real widthForDiameter(Real d, Real h, Real pi);

}  // namespace model
