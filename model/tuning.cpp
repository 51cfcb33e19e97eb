// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tuning.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/numbered_error.hpp"

namespace model {
namespace {

using common::checkedDiv;
using common::checkedSqrt;
using common::toReal;

// The stepwise chain. Each section is tuned with the length carried from the
// sections before it: the chain so far is replaced by the extra length that
// a duct of this section's diameter would need to tune alone like it. K, the
// carried length and every partial tuning are stored as 32-bit reals.
template <class LengthOf, class TuningSink>
Real stepChain(Real kv, int n, std::span<const Real> d, LengthOf lengthOf, TuningSink store,
               Real* lastCarry) {
  // Nothing is carried into the first section, which has just its own length and end correction.
  Real x = 0;
  Real f = 0;
  // With equal diameters of 100 and 1 mm slices, the first leff is 1 + 0 + 85 = 86. The carry is
  // then 86 - 85 = 1, so the second leff is 87, just as for a straight 2 mm duct.
  for (int i = 1; i <= n; ++i) {
    const double di = d[static_cast<std::size_t>(i)];
    const double leff = double(lengthOf(i)) + double(x) + di * EndCorrection;
    f = toReal(checkedSqrt(checkedDiv(double(kv) * di * di, leff)));
    store(i, f);
    // Leaves before d[n + 1] is read, and keeps x as the length carried into the last section,
    // which lastCarry hands back.
    if (i == n) break;
    const double next = d[static_cast<std::size_t>(i) + 1];
    x = toReal(checkedDiv(double(kv) * next * next, double(f) * double(f)) - next * EndCorrection);
  }
  if (lastCarry) *lastCarry = x;
  return f;
}

// Index 0 is unused, so n itself must be a valid index: a list of 2001 entries takes at most 2000
// sections.
void requireRows(int n, std::size_t rows) {
  if (n < 1 || static_cast<std::size_t>(n) >= rows)
    common::raiseError(common::Err::SubscriptOutOfRange);
}

}  // namespace

Real chainTuning(Real vb, Real count, std::span<const Real> secD, std::span<const Real> secL,
                 std::span<Real> secF, double tuningConstant) {
  const int n = common::roundCount(count);
  // The shortest list sets the bound, since the chain reads secD and secL and writes secF at the
  // same index.
  requireRows(n, std::min({secD.size(), secL.size(), secF.size()}));
  const Real k = toReal(checkedDiv(tuningConstant, vb));
  return stepChain(
      k, n, secD, [&](int i) { return secL[static_cast<std::size_t>(i)]; },
      [&](int i, Real f) { secF[static_cast<std::size_t>(i)] = f; }, nullptr);
}

SliceTuning sliceChainTuning(Real vb, int slices, std::span<const Real> prof, Real sliceLength,
                             double tuningConstant) {
  requireRows(slices, prof.size());
  const Real kv = toReal(checkedDiv(tuningConstant, vb));
  Real carry = 0;
  const Real f = stepChain(
      kv, slices, prof, [&](int) { return sliceLength; }, [](int, Real) {}, &carry);
  // The carry stops short of the last slice, so its length is added. For 200 uniform 1 mm slices
  // that is 199 + 1 = 200, up to rounding.
  return {f, toReal(double(sliceLength) + double(carry))};
}

double chainTuningClosedForm(double vb, int count, std::span<const Real> secD,
                             std::span<const Real> secL, double tuningConstant) {
  requireRows(count, std::min(secD.size(), secL.size()));
  // Only the first section's end correction remains: in the stepwise chain each later one is
  // subtracted in the carry and added back in leff. secD[1] exists because requireRows has passed.
  double m = EndCorrection / secD[1];
  for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i)
    m += secL[i] / (double(secD[i]) * secD[i]);
  return checkedSqrt(checkedDiv(checkedDiv(tuningConstant, vb), m));
}

Real singleDuctLength(Real fb, Real vb, Real d, double constant) {
  // The products are formed in double and rounded once at the end. For fb 40, vb 50, d 99.58 and
  // the calculators' K, about 291.8 less 84.6 leaves 207 mm.
  const double dd = d;
  return toReal(checkedDiv(constant * dd * dd, double(fb) * fb * vb) - dd * EndCorrection);
}

Real tuningErrorPct(Real fcal, Real fb) {
  return toReal(checkedDiv(100.0 * (double(fcal) - fb), fb));
}

const CalculatorConstants& calculatorConstants() {
  // Built once, on the first call, and shared by reference afterwards.
  static const CalculatorConstants c = [] {
    constexpr double SpeedOfSound = 344;  // m/s
    CalculatorConstants k{};
    k.Pi = toReal(4 * std::atan(1.0));
    // Pi must be set first: K and DegreeFactor are derived from its rounded 32-bit value, and a
    // double pi could change their last digits.
    k.K = toReal(SpeedOfSound * SpeedOfSound / 16 / k.Pi);
    k.DegreeFactor = toReal(180 / double(k.Pi));
    return k;
  }();
  return c;
}

Real optimalDiameter(Real fb, Real dw, Real xw) {
  constexpr double OptimalFactor = 0.56;
  // For fb 40, dw 200 and xw 5: sqrt(5 / 6.32) is 0.889, times 112 gives 99.58 mm.
  return toReal(OptimalFactor * dw * checkedSqrt(checkedDiv(xw, checkedSqrt(fb))));
}

Real equivalentDiameter(Real h, Real w, Real pi) {
  return toReal(checkedSqrt(checkedDiv(4.0 * h * w, pi)));
}

Real widthForDiameter(Real d, Real h, Real pi) {
  // Inverse of equivalentDiameter up to rounding: d 100 and h 50 give a width of 157.08, which
  // converts back to 100. A zero h is left to checkedDiv.
  const double r = double(d) / 2;
  return toReal(checkedDiv(double(pi) * r * r, h));
}

}  // namespace model
