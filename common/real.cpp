// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/real.hpp"

#include <cmath>
#include <limits>

#include "common/numbered_error.hpp"

namespace common {

Real toReal(double value) {
  // Halfway between FLT_MAX and the next power of two: from here on a
  // conversion rounds to infinity.
  constexpr double Limit = 0x1.ffffffp127;
  // NaN needs its own test: it compares false with every number, so the limit alone would let it
  // through.
  if (std::isnan(value) || std::fabs(value) >= Limit) raiseError(Err::Overflow);
  return static_cast<Real>(value);
}

int roundCount(double value) {
  if (std::isnan(value) || value < -32768.5 || value > 32767.5) raiseError(Err::Overflow);
  const double below = std::floor(value);
  const double rest = value - below;
  double n = below;
  // For -2.5 the floor is -3 and the rest 0.5; fmod gives -1, so the odd floor moves up to -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) n = below + 1.0;
  // Still needed for 32767.5, which passes the first test and then goes to the even 32768;
  // -32768.5 becomes -32768 and fits.
  if (n < -32768.0 || n > 32767.0) raiseError(Err::Overflow);
  return static_cast<int>(n);
}

double checkedSqrt(double x) {
  if (std::isnan(x) || x < 0.0) raiseError(Err::IllegalFunctionCall);
  return std::sqrt(x);
}

double checkedLog(double x) {
  if (std::isnan(x) || x <= 0.0) raiseError(Err::IllegalFunctionCall);
  return std::log(x);
}

double checkedDiv(double a, double b) {
  if (b == 0.0) raiseError(Err::DivisionByZero);
  return a / b;
}

}  // namespace common
