// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircoil/coil.hpp"

#include <cmath>
#include <cstdio>

#include "common/numbered_error.hpp"

namespace aircoil {
namespace {

using common::checkedDiv;
using common::toReal;

// Finds the number of turns whose computed inductance matches the wanted one, then works out the
// finished coil from it. Each trial rebuilds the winding's depth and mean radius from the turn
// count, since both grow with it, and the comparison with the target narrows the bracket.
// Arithmetic that fails throws out of the sequence and is turned into fields of the returned Coil,
// so a caller must look at Stopped before using the results.
constexpr double Wheeler = 0.315;  // uH with lengths in cm (0.8 / 2.54)
constexpr double Tolerance = 0.001;
constexpr double LengthFactor = 6.28;
constexpr double CopperResistance = 0.02275;  // ohm mm^2 / m
constexpr double CurrentWire = 0.7;           // mm: the current is (Dwire / 0.7)^2 A
constexpr double Load = 8;                    // ohm

}  // namespace

Coil designCoil(const Inputs& in, int maxTrials) {
  Coil c{};
  // Set ahead of the arithmetic it names, because the catch block copies it to tell which stage
  // threw.
  Failure doing = Failure::Wire;
  try {
    const Real d = toReal(0.1 * in.Dwire);  // the wire in cm
    doing = Failure::Target;
    const Real luh = toReal(1000.0 * in.Lmh);
    doing = Failure::Wire;
    c.Turns = StartTurns;
    c.TurnsLo = LowestTurns;
    c.TurnsHi = HighestTurns;
    // Taken on the quotient before it is stored: 3 cm over a 1 mm wire (d a
    // little above 0.1 as a 32-bit real) is 29 turns, not 30.
    c.TurnsPerLayer = toReal(std::floor(checkedDiv(in.Hs, d)));
    const double dd = double(d) * d;
    doing = Failure::Winding;
    for (;;) {
      if (c.Trials == maxTrials) {
        c.Stopped = luh <= c.Lcalc ? Stop::UnderHalfTurn : Stop::Over3000Turns;
        return c;
      }
      ++c.Trials;
      // Each turn takes a square of side d, so turns * dd / Hs is the depth, and half of it is
      // added to the former's radius. For 168.08 turns of 1 mm wire on a 4 by 3 cm former: A = 2 +
      // 1.6808 / 6 = 2.280, C = 0.560.
      c.A = toReal(in.Ds / 2.0 + checkedDiv(c.Turns * dd, 2.0 * in.Hs));
      c.C = toReal(2.0 * c.A - in.Ds);
      c.Lcalc = toReal(checkedDiv(Wheeler * c.A * c.A * c.Turns * c.Turns,
                                  6.0 * c.A + 9.0 * in.Hs + 10.0 * c.C));
      // The margin is relative. With a zero or negative target it is not above zero, so the search
      // runs to its bound.
      if (std::fabs(double(c.Lcalc) - luh) < Tolerance * luh) break;
      if (luh <= c.Lcalc) {  // too many turns
        c.TurnsHi = c.Turns;
        // The first trial is not the middle of the bracket: 350 turns too many give (350 + 0.5) /
        // 2 = 175.25 next.
        c.Turns = toReal((double(c.Turns) + c.TurnsLo) / 2);
      } else {
        c.TurnsLo = c.Turns;
        c.Turns = toReal((double(c.TurnsHi) + c.Turns) / 2);
      }
    }
    doing = Failure::Dimensions;
    c.RoundedTurns = toReal(std::floor(double(c.Turns) + 0.5));
    c.Layers = toReal(checkedDiv(double(d) * c.RoundedTurns, in.Hs));
    c.WireLength = toReal(LengthFactor * c.A * c.Turns / 100);
    doing = Failure::Resistance;
    c.Resistance = toReal(checkedDiv(CopperResistance, double(in.Dwire) * in.Dwire) * c.WireLength);
    doing = Failure::Dimensions;
    c.OuterDiameter = toReal(2.0 * c.C + in.Ds);
    doing = Failure::Current;
    c.Imax = toReal(std::pow(in.Dwire / CurrentWire, 2));
    c.Power = toReal(double(c.Imax) * c.Imax * Load);
    c.Stopped = Stop::Converged;
  } catch (const common::NumberedError& e) {
    c.Stopped = Stop::ArithmeticFailure;
    c.ErrorNumber = e.number();
    c.Failed = doing;
  }
  return c;
}

std::string plainNumber(Real whole) {
  const double v = whole;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(v));
  std::string text(1, v < 0 ? '-' : ' ');
  text.append(digits).append(1, ' ');
  return text;
}

}  // namespace aircoil
