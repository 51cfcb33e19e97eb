// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

#include "calculator/search_guard.hpp"
#include "common/real.hpp"
#include "model/tuning.hpp"

// The calculation of taperport: the optimal straight duct of the woofer and
// the search of the conical duct (its diameter growing linearly from the
// narrow end) that tunes the box, with the pyramidal duct of constant height
// that keeps its sections. Pure functions of their inputs; what a pass shows
// goes to a callback, so the screen only draws.
namespace taperport {

using common::Real;

// Fixed at program start, every one a 32-bit real.
using Constants = model::CalculatorConstants;
inline const Constants& constants() {
  return model::calculatorConstants();
}

inline constexpr Real Tol = 0.1f;            // tolerance of the tuning, %
inline constexpr Real ShortestOptimal = 25;  // mm
inline constexpr Real DefaultAngle = 2;      // degrees, for an angle entered as 0
inline constexpr Real AngleStep = 0.5f;      // degrees
inline constexpr int MaxSlices = 2000;       // the profile's room: a duct of at most 2000 mm
inline constexpr long MaxPasses = 1000000;

// Slice diameters, slice i the i-th millimetre from the narrow end; index 0 unused.
using Profile = std::array<Real, MaxSlices + 1>;

// The straight duct that suits the woofer.
struct OptimalDuct {
  enum Verdict {
    Ok,
    TooShort,
    Failed
  } Outcome;  // TooShort: Lopt < 25; Failed: a value did not fit
  Real Dopt, Lopt;
};
OptimalDuct optimalDuct(Real fb, Real vb, Real dw, Real xw);

struct Design {
  Real Fb, Vb, Dopt;
  Real Angle;  // degrees, 0 <= Angle < 90 (an entered 0 already made 2)
  Real Lmax;   // mm, 1 <= Lmax <= 2000; the profile has its whole millimetres
  Real Hr;     // height of the pyramidal duct, > 0
};

// The error and the step of the pass before, shown during the next pass:
// they carry over from one calculation to the next and are 0 at program start.
struct Carry {
  Real Er = 0, Step = 0;
};

// Where a tuning lies against the band Fb +- Tol %: on its edge it still
// moves Dmin; only a tuning strictly inside ends the diameter search.
enum class Move { Up, Down, Inside };
Move bandMove(Real facc, Real fb);

struct Pass {
  Real Angle, Dmin, Dmax, Facc;
  Real Lequiv;              // shown with the pass
  Real ShownEr, ShownStep;  // the previous pass's, shown with this one
  Real Er, Step;            // this pass's (size of the error, % and the diameter step)
  Move Moved;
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
  // Angle and Dmin where the search stood; the rest of its last pass.
  Real Angle, Dmin, Dmax, Facc, Er, Lequiv;
  Real Wmin, Wmax;  // widths of the pyramidal duct at its ends; only when Found
};

// The search: Dmin from 0.75 Dopt, moved by 5, 1 or 0.05 mm until the tuning
// is inside the band, then the angle widened by 0.5 degree while the wide
// end stays narrower than Dopt. Works in place on `prof`; updates `carry`;
// calls onPass (when set) once per pass, and stopAsked (when set) before
// each. A Dmin driven to nothing is put down to the angle (AngleTooWide) when
// a cone opening from a point already tunes above the band: no narrow end
// could then tune the box.
Result search(const Design& design, Profile& prof, Carry& carry, const PassSink& onPass = {},
              long maxPasses = MaxPasses, const StopAsked& stopAsked = {});

// Half the width of the band around Fb: Tol % of it, worked out in double
// and rounded once.
Real bandHalfWidth(Real fb);

}  // namespace taperport
