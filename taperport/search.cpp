// SPDX-License-Identifier: GPL-3.0-or-later
#include "taperport/search.hpp"

#include <cmath>

#include "calculator/search_guard.hpp"
#include "common/numbered_error.hpp"
#include "model/tuning.hpp"

namespace taperport {
namespace {

using common::toReal;

// Sizes the straight duct for a woofer, then looks for a cone that tunes the box to Fb by repeated
// trial. Each pass fills the caller's profile at the current angle and Dmin, asks the slice-chain
// model for the frequency, and lets bandMove decide whether Dmin grows, shrinks or stays. Once the
// tuning is inside the band, the angle widens until the wide end reaches Dopt, and after each
// widening the new cone has to be tuned again. The inputs stay fixed while the Result holds the
// moving angle and diameter, so a stop reports where the search stood.
constexpr double StartFactor = 0.75;

// Writes slices 1 to n and leaves the rest of the profile as it was. Both walls open, so the
// diameter grows by 2t a millimetre: from 100 mm with t = 0.035, slice 300 is 121 mm.
void fillCone(Profile& prof, int n, Real dmin, Real t) {
  for (int i = 1; i <= n; ++i) prof[i] = toReal(dmin + 2.0 * i * t);
}

// Whether the cone opening from a point at this angle already tunes at or
// above the band: then the angle, not the steps, drove Dmin to nothing.
bool angleTooWide(const Design& d, Profile& prof, int n) {
  const Constants& k = constants();
  try {
    fillCone(prof, n, 0, toReal(std::tan(double(d.Angle) / k.DegreeFactor)));
    return bandMove(model::sliceChainTuning(d.Vb, n, prof, 1, k.K).Facc, d.Fb) == Move::Down;
  } catch (const common::NumberedError&) {
    return false;
  }
}

constexpr Real LargestStep = 5;

// The limits belong to the coarser step: an error of exactly 20 % moves by 5 mm and one of exactly
// 2 % by 1 mm.
Real stepFor(Real er) {
  if (er >= 20) return LargestStep;
  if (er >= 2) return 1;
  return 0.05f;
}

}  // namespace

OptimalDuct optimalDuct(Real fb, Real vb, Real dw, Real xw) {
  OptimalDuct o{OptimalDuct::Failed, 0, 0};
  try {
    o.Dopt = model::optimalDiameter(fb, dw, xw);
    o.Lopt = model::singleDuctLength(fb, vb, o.Dopt, constants().K);
    // A duct that is too short still returns its diameter and length, even a negative length.
    o.Outcome = o.Lopt < ShortestOptimal ? OptimalDuct::TooShort : OptimalDuct::Ok;
  } catch (const common::NumberedError&) {
    o.Outcome = OptimalDuct::Failed;
  }
  return o;
}

Real bandHalfWidth(Real fb) {
  return toReal(double(Tol) * fb / 100);
}

Move bandMove(Real facc, Real fb) {
  const Real tolF = bandHalfWidth(fb);
  if (facc <= double(fb) - tolF) return Move::Up;
  if (facc >= double(fb) + tolF) return Move::Down;
  return Move::Inside;
}

Result search(const Design& d, Profile& prof, Carry& carry, const PassSink& onPass, long maxPasses,
              const StopAsked& stopAsked) {
  const Constants& k = constants();
  // Slices are whole millimetres: 300.7 gives 300 of them, although Dmax below is taken over the
  // full 300.7.
  const int n = static_cast<int>(std::floor(d.Lmax));

  Result r{};
  r.Angle = d.Angle;
  calculator::SearchGuard<calculator::DuctSearchState> guard(maxPasses);
  const long workLimit = calculator::passesWithinLimits(n);
  const auto stop = [&](Stop why) {
    r.Stopped = why;
    r.Passes = guard.passes();
    return r;
  };

  using calculator::Failure;
  Failure doing = Failure::Diameter;
  try {
    r.Dmin = toReal(StartFactor * d.Dopt);
    for (;;) {
      // Tested before the cone is built, so a Dmin that a descent took to zero or below never
      // reaches the model as a narrow end. The angle comes from r because d still holds the
      // starting one.
      if (r.Dmin <= 0) {
        Design atAngle = d;
        atAngle.Angle = r.Angle;
        return stop(angleTooWide(atAngle, prof, n) ? Stop::AngleTooWide : Stop::DminNotPositive);
      }
      if (r.Angle >= 90) return stop(Stop::AngleLimit);
      if (const auto why = calculator::guardStop(guard, {r.Angle, r.Dmin})) return stop(*why);
      if (guard.passes() > workLimit) return stop(Stop::OutOfLimits);
      if (stopAsked && stopAsked()) return stop(Stop::Interrupted);

      Pass p{};
      p.Angle = r.Angle;
      p.Dmin = r.Dmin;
      doing = Failure::Diameter;
      const Real t = toReal(std::tan(double(r.Angle) / k.DegreeFactor));
      p.Dmax = toReal(r.Dmin + 2.0 * d.Lmax * t);
      fillCone(prof, n, r.Dmin, t);
      doing = Failure::Tuning;
      const model::SliceTuning tuning = model::sliceChainTuning(d.Vb, n, prof, 1, k.K);
      p.Facc = tuning.Facc;
      p.Lequiv = tuning.Lequiv;
      // Taken from carry before it is overwritten below; the other order would show this pass its
      // own error and step.
      p.ShownEr = carry.Er;
      p.ShownStep = carry.Step;
      p.Er = toReal(std::fabs(100 * (double(p.Facc) - d.Fb) / d.Fb));
      p.Step = stepFor(p.Er);
      p.Moved = bandMove(p.Facc, d.Fb);
      carry = {p.Er, p.Step};
      r.Dmax = p.Dmax;
      r.Facc = p.Facc;
      r.Er = p.Er;
      r.Lequiv = p.Lequiv;
      if (onPass) onPass(p);

      doing = Failure::Diameter;
      if (p.Moved == Move::Up) {
        // A climb that cannot reach the band within the limits is given up
        // now rather than after all its passes; no step of the climb is
        // longer than the largest.
        if (t >= 0 && n >= 1) {
          const double flo = double(d.Fb) - bandHalfWidth(d.Fb);
          const double spread = prof[n] - double(r.Dmin);
          if (guard.passes() +
                  calculator::climbPassesAtLeast(r.Dmin, spread, flo, d.Vb, n, k.K, LargestStep) >
              workLimit)
            return stop(Stop::OutOfLimits);
        }
        r.Dmin = toReal(r.Dmin + double(p.Step));
      } else if (p.Moved == Move::Down) {
        if (t >= 0 && n >= 1) {
          const double fhi = double(d.Fb) + bandHalfWidth(d.Fb);
          if (guard.passes() +
                  calculator::descentPassesAtLeast(r.Dmin, fhi, d.Vb, n, k.K, LargestStep) >
              workLimit)
            return stop(Stop::OutOfLimits);
        }
        r.Dmin = toReal(r.Dmin - double(p.Step));
      } else if (d.Dopt > r.Dmax) {
        // Dmin is kept, so the wider cone is tuned onwards from the diameter that suited the
        // narrower one.
        r.Angle = toReal(r.Angle + double(AngleStep));
      } else {
        // Tells the handler below that a numbered error now comes from the widths, not from the
        // search.
        doing = Failure::Widths;
        r.Wmin = model::widthForDiameter(r.Dmin, d.Hr, k.Pi);
        r.Wmax = model::widthForDiameter(r.Dmax, d.Hr, k.Pi);
        return stop(Stop::Found);
      }
    }
  } catch (const common::NumberedError& e) {
    r.ErrorNumber = e.number();
    r.Failed = doing;
    return stop(Stop::ArithmeticFailure);
  }
}

}  // namespace taperport
