// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

#include "calculator/search_guard.hpp"
#include "common/real.hpp"
#include "model/tuning.hpp"

// The calculation of hourglass: the optimal straight duct of the woofer and
// the search of the hourglass duct (a straight middle section between two
// conical flares) that tunes the box. Pure functions of their inputs; what a
// pass shows goes to a callback, so the screen only draws.
namespace hourglass {

using common::Real;

// Fixed at program start, every one a 32-bit real.
using Constants = model::CalculatorConstants;
inline const Constants& constants() {
  return model::calculatorConstants();
}

inline constexpr Real Tol = 0.5f;                // tolerance of the tuning, %
inline constexpr Real ShortestOptimal = 25;      // mm
inline constexpr Real StartAngle = 4;            // degrees
inline constexpr int MaxSlices = 2000;           // the profile's room: a duct of at most 2000 mm
inline constexpr int MaxOptimalRaises = 100000;  // 1 mm raises of Dopt: 100 m is no duct
inline constexpr long MaxPasses = 1000000;

// Slice diameters, slice i the i-th millimetre from one mouth; index 0 unused.
using Profile = std::array<Real, MaxSlices + 1>;

struct FirstGroup {
  Real Fb;  // Hz
  Real Vb;  // litres
  Real Dw;  // woofer diameter, mm
  Real Xw;  // woofer excursion, mm
};

// The straight duct that suits the woofer: Dopt from its size and excursion,
// raised 1 mm at a time until the duct Lopt that tunes the box with it is at
// least 25 mm long.
struct OptimalDuct {
  bool Found;  // false: no such duct within the bound, or the arithmetic failed
  Real Dopt, Lopt;
  int Raises;
};
OptimalDuct optimalDuct(const FirstGroup& in);

struct Design {
  Real Fb, Vb, Dopt;
  Real Lmax, Lc;  // whole millimetres, 2 <= Lmax - Lc, Lmax <= 2000, Lc >= 0
  Real Hr;        // height of the rectangular duct, > 0
};

// What one pass shows: "Dia max" at its start, Facc, Er; a beep when the
// tuning is below the band; "Dmax" when the tuning is within the tolerance.
struct Pass {
  Real Angle, Dmin, Dmax, Facc, Er, Step;
  bool Below;   // tuning under the band: beep, Dmin grows by Step
  bool Within;  // tuning within the tolerance
};
using PassSink = std::function<void(const Pass&)>;
// Asked before every pass: true stops the search (Esc typed meanwhile).
using StopAsked = std::function<bool()>;

using Stop = calculator::SearchStop;

struct Result {
  Stop Stopped;
  int ErrorNumber;             // the numbered error of an ArithmeticFailure, else 0
  calculator::Failure Failed;  // what an ArithmeticFailure was computing
  long Passes;
  // Values of the last pass (of the result when Found).
  Real Angle, Dmin, Dmax, Facc, Er;
  // Only when Found.
  Real Wmin, Wmax;  // widths of the rectangular duct of height Hr
  Real ConeLength;  // (Lmax - Lc) / 2
  Real AreaRatio;   // area of Dopt over area of Dmin
};

// The search: Dmin from Dopt and the angle from 4 degrees, Dmin moved by 5,
// 2 or 0.05 mm until the tuning is within the tolerance, then the angle
// raised by one degree while the mouths stay narrower than Dopt. Works in
// place on `prof`; calls onPass (when set) once per pass, and stopAsked (when
// set) before each.
Result search(const Design& design, Profile& prof, const PassSink& onPass = {},
              long maxPasses = MaxPasses, const StopAsked& stopAsked = {});

// Half the width of the band around Fb: Tol % of it, worked out in double
// and rounded once.
Real bandHalfWidth(Real fb);

// Lengths are handled in whole millimetres: a typed length is rounded to the
// nearest, a half to the even neighbour. Values beyond any duct are left as
// they are (the caller refuses them).
Real wholeMillimetres(Real length);

}  // namespace hourglass
