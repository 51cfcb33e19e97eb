// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "common/real.hpp"

// The calculation of aircoil: the turns of an air-core inductor found by
// bisection on Wheeler's multilayer-coil formula, and what follows from
// them. A pure function of the four inputs.
namespace aircoil {

using common::Real;

struct Inputs {
  Real Ds;     // former diameter, cm
  Real Hs;     // former height (length of the winding), cm
  Real Dwire;  // copper wire diameter, mm
  Real Lmh;    // wanted inductance, mH
};

inline constexpr Real StartTurns = 350;
inline constexpr Real LowestTurns = 0.5f;
inline constexpr Real HighestTurns = 3000;
// A bisection between 0.5 and 3000 turns in 32-bit reals has nothing left to
// halve after some 40 trials; a search still going at this bound never ends.
inline constexpr int MaxTrials = 1000;

enum class Stop {
  Converged,
  Over3000Turns,      // even 3000 turns give too little inductance
  UnderHalfTurn,      // even half a turn gives too much
  ArithmeticFailure,  // a value did not fit a 32-bit real or a division by zero (ErrorNumber)
};

// What the calculation was working out when a value did not fit: the
// message names it, since an error number means nothing to the user.
enum class Failure {
  None,
  Target,      // the inductance in uH
  Wire,        // the wire in cm and the turns per layer
  Winding,     // a trial of the bisection (radius, depth, inductance)
  Dimensions,  // layers, wire length, outer diameter
  Resistance,
  Current,  // the current and the power
};

struct Coil {
  Stop Stopped;
  int ErrorNumber;  // the numbered error of an ArithmeticFailure, else 0
  Failure Failed;   // with an ArithmeticFailure
  int Trials;
  // The last trial.
  Real Turns, TurnsLo, TurnsHi;
  Real TurnsPerLayer;  // whole turns that fit along the former
  Real A;              // mean radius of the winding, cm
  Real C;              // depth of the winding, cm
  Real Lcalc;          // inductance of the trial, uH
  // The results, when Converged.
  Real RoundedTurns;   // floor(Turns + 0.5)
  Real Layers;         // from the rounded turns
  Real WireLength;     // m, from the unrounded turns
  Real Resistance;     // ohm
  Real OuterDiameter;  // cm
  Real Imax;           // A
  Real Power;          // W into 8 ohm
};

Coil designCoil(const Inputs& in, int maxTrials = MaxTrials);

// The whole-number turns as the results print them: a blank (a minus sign
// when negative), the digits, a blank.
std::string plainNumber(Real whole);

}  // namespace aircoil
