// SPDX-License-Identifier: GPL-3.0-or-later
#include "hourglass/search.hpp"

#include <algorithm>
#include <cmath>

#include "calculator/search_guard.hpp"
#include "common/numbered_error.hpp"
#include "model/tuning.hpp"

namespace hourglass {
namespace {

using common::toReal;

// The diameter step from the signed error: a tuning above the band comes
// down in big steps, everything below 1 % (every tuning below the band
// included) moves by 0.05 mm.
constexpr Real LargestStep = 5;

Real stepFor(Real er) {
  if (er >= 10) return LargestStep;
  if (er >= 1) return 2;
  return 0.05f;
}

// The two flares and the straight section between them, 1 mm slices.
void fillProfile(Profile& prof, int lmax, int lc, int lcone, Real dmin, Real t) {
  // The flares are not mirror images: slice lcone is already dmin, while the second flare opens by
  // 2t at its first slice. With lmax 501, lc 200 and lcone 150, prof[1] is dmin + 298t and
  // prof[501] is dmin + 302t.
  for (int i = 1; i <= lcone; ++i) prof[i] = toReal(dmin + 2.0 * (lcone - i) * t);
  for (int i = lcone + 1; i <= lcone + lc; ++i) prof[i] = dmin;
  for (int i = lcone + lc + 1; i <= lmax; ++i) prof[i] = toReal(dmin + 2.0 * (i - lcone - lc) * t);
}

}  // namespace

OptimalDuct optimalDuct(const FirstGroup& in) {
  const double k = constants().K;
  OptimalDuct out{false, 0, 0, 0};
  try {
    out.Dopt = model::optimalDiameter(in.Fb, in.Dw, in.Xw);
    out.Lopt = model::singleDuctLength(in.Fb, in.Vb, out.Dopt, k);
    // Inputs {50, 100, 100, 2} take 84 raises and end at Dopt 113.78, Lopt 25.20. The count bound
    // also ends the loop for a Dopt so large that adding 1 mm is lost in 32-bit rounding.
    while (out.Lopt < ShortestOptimal) {
      if (out.Raises == MaxOptimalRaises) return out;
      out.Dopt = toReal(out.Dopt + 1.0);
      out.Lopt = model::singleDuctLength(in.Fb, in.Vb, out.Dopt, k);
      ++out.Raises;
    }
    out.Found = true;
  } catch (const common::NumberedError&) {
    out.Found = false;
  }
  return out;
}

Real bandHalfWidth(Real fb) {
  return toReal(double(Tol) * fb / 100);
}

Result search(const Design& d, Profile& prof, const PassSink& onPass, long maxPasses,
              const StopAsked& stopAsked) {
  const Constants& k = constants();
  const int lmax = static_cast<int>(d.Lmax);
  const int lc = static_cast<int>(d.Lc);
  // 501 and 200 give 150, so the odd millimetre goes to the second flare.
  const int lcone = (lmax - lc) / 2;  // both whole and lmax - lc >= 2: this is the floor

  Result r{};
  r.Angle = StartAngle;
  r.Dmin = d.Dopt;
  calculator::SearchGuard<calculator::DuctSearchState> guard(maxPasses);
  const long workLimit = calculator::passesWithinLimits(lmax);
  // Every exit goes through here, so the pass count is read from the guard at the moment of
  // stopping.
  const auto stop = [&](Stop why) {
    r.Stopped = why;
    r.Passes = guard.passes();
    return r;
  };

  using calculator::Failure;
  // Kept up to date before each stage, because the catch block copies it into Failed to tell which
  // calculation raised the error.
  Failure doing = Failure::Tuning;
  try {
    const Real tolF = bandHalfWidth(d.Fb);
    const Real flo = toReal(double(d.Fb) - tolF);
    const Real fhi = toReal(double(d.Fb) + tolF);
    for (;;) {
      // The order matters. Dmin and the angle are checked before the guard counts the pass, so
      // these two stops report only passes that ran. The work limit and stopAsked come after it,
      // so their count includes the pass that was refused.
      if (r.Dmin <= 0) return stop(Stop::DminNotPositive);
      if (r.Angle >= 90) return stop(Stop::AngleLimit);
      if (const auto why = calculator::guardStop(guard, {r.Angle, r.Dmin})) return stop(*why);
      if (guard.passes() > workLimit) return stop(Stop::OutOfLimits);
      if (stopAsked && stopAsked()) return stop(Stop::Interrupted);

      Pass p{};
      p.Angle = r.Angle;
      p.Dmin = r.Dmin;
      doing = Failure::Diameter;
      const Real t = toReal(std::tan(double(r.Angle) / k.DegreeFactor));
      // Dmax counts lcone full steps of 2t, one more than prof[1] holds.
      p.Dmax = toReal(r.Dmin + 2.0 * lcone * t);
      fillProfile(prof, lmax, lc, lcone, r.Dmin, t);
      doing = Failure::Tuning;
      p.Facc = model::sliceChainTuning(d.Vb, lmax, prof, 1, k.K).Facc;
      p.Er = model::tuningErrorPct(p.Facc, d.Fb);
      p.Step = stepFor(p.Er);
      // A tuning counts as outside only when the percentage and the limits in Hz agree. If
      // rounding makes them differ at the edge, the pass is taken as within.
      const bool outside = std::fabs(p.Er) >= Tol;
      p.Below = outside && p.Facc < flo;
      const bool above = outside && !p.Below && p.Facc > fhi;
      p.Within = !p.Below && !above;
      // Stored before the callback and before Dmin moves, so an early stop in this pass still
      // returns its values.
      r.Dmax = p.Dmax;
      r.Facc = p.Facc;
      r.Er = p.Er;
      if (onPass) onPass(p);

      doing = Failure::Diameter;
      if (p.Below) {
        // A climb that cannot reach the band within the limits is given up
        // now rather than after all its passes.
        const double spread = std::max(prof[1], prof[lmax]) - double(r.Dmin);
        if (guard.passes() +
                calculator::climbPassesAtLeast(r.Dmin, spread, flo, d.Vb, lmax, k.K, p.Step) >
            workLimit)
          return stop(Stop::OutOfLimits);
        r.Dmin = toReal(r.Dmin + double(p.Step));
        continue;
      }
      if (above) {
        // Assuming the largest step throughout gives the fewest passes a descent could take, so a
        // search that could still finish is not cut here.
        if (guard.passes() +
                calculator::descentPassesAtLeast(r.Dmin, fhi, d.Vb, lmax, k.K, LargestStep) >
            workLimit)
          return stop(Stop::OutOfLimits);
        r.Dmin = toReal(r.Dmin - double(p.Step));
        continue;
      }
      doing = Failure::Widths;
      r.Wmin = model::widthForDiameter(r.Dmin, d.Hr, k.Pi);
      r.Wmax = model::widthForDiameter(r.Dmax, d.Hr, k.Pi);
      // The mouths are still narrower than Dopt, so the flares open by a degree. Dmin is kept, and
      // the next passes tune it again for the new profile.
      if (d.Dopt > r.Dmax) {
        r.Angle = toReal(r.Angle + 1.0);
        continue;
      }
      doing = Failure::AreaRatio;
      r.ConeLength = toReal((double(d.Lmax) - d.Lc) / 2);
      // Dividing by 20 turns a diameter in mm into a radius in cm. The unit cancels in the ratio,
      // which is (Dopt / Dmin) squared: 141 over 132.4 gives about 1.13.
      const double areaOpt = k.Pi * std::pow(d.Dopt / 20.0, 2);
      const double areaMin = k.Pi * std::pow(r.Dmin / 20.0, 2);
      r.AreaRatio = toReal(areaOpt / areaMin);
      return stop(Stop::Found);
    }
  } catch (const common::NumberedError& e) {
    r.ErrorNumber = e.number();
    r.Failed = doing;
    return stop(Stop::ArithmeticFailure);
  }
}

Real wholeMillimetres(Real length) {
  // Written as a negation so that a NaN is also returned unchanged, like any length of 30000 or
  // more either way.
  if (!(std::fabs(length) < 30000)) return length;
  return static_cast<Real>(common::roundCount(length));
}

}  // namespace hourglass
