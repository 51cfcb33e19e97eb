// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "common/real.hpp"

namespace calculator {

using common::Real;

// Why a duct search of the calculators ended.
enum class SearchStop {
  Found,
  DminNotPositive,    // the narrowest diameter was driven to nothing
  AngleLimit,         // the flares would open to 90 degrees
  Repeats,            // the search came back to a pass it had made: it would never end
  TooManyPasses,      // the bound of passes without a result
  ArithmeticFailure,  // a value did not fit a 32-bit real (with its error number)
  AngleTooWide,       // the narrowest diameter was driven to nothing because the flare alone
                      // tunes above the band: the angle is the cause
  Interrupted,        // Esc typed during the search
  OutOfLimits,        // the work a search may do would run out before a result
};

// What a search was computing when a value did not fit a 32-bit real: the
// message names it, since an error number means nothing to the user.
enum class Failure {
  None,
  Tuning,     // the tuning of the profile: a tiny volume or an enormous diameter
  Diameter,   // the duct's diameters
  Widths,     // the widths of the rectangular duct: a tiny height
  AreaRatio,  // Dopt over Dmin: a tiny narrowest diameter
};

// Keeps a search from running for ever. The searches of the calculators are
// deterministic: their next pass depends only on a small state (an angle and
// a diameter, a number of turns and its bounds). A state met again means the
// search would go round the same passes for ever, so it is stopped there.
// The usual cycle is short (Dmin stepping back and forth over a band
// narrower than its step), and each of its passes can take a beep: the last
// RecentStates states are kept, so such a cycle is caught one period after
// it starts. Longer ones are caught by Brent's method (one state kept,
// compared with every later one, replaced at each power of two, no memory
// that grows). A search that never repeats itself is still stopped after
// maxPasses.
template <class State>
class SearchGuard {
 public:
  enum class Verdict { Go, Repeats, TooManyPasses };
  static constexpr std::size_t RecentStates = 64;

  explicit SearchGuard(long maxPasses) : MaxPasses(maxPasses) {}

  // Called at the start of every pass with the state that pass works on.
  Verdict check(const State& state) {
    if (HaveSaved && state == Saved) return Verdict::Repeats;
    const std::size_t kept = std::min(static_cast<std::size_t>(Passes), RecentStates);
    for (std::size_t i = 0; i < kept; ++i)
      if (Recent[i] == state) return Verdict::Repeats;
    if (Passes >= MaxPasses) return Verdict::TooManyPasses;
    Recent[static_cast<std::size_t>(Passes) % RecentStates] = state;
    ++Passes;
    if (!HaveSaved || ++SinceSaved == Window) {
      if (HaveSaved) Window *= 2;
      Saved = state;
      HaveSaved = true;
      SinceSaved = 0;
    }
    return Verdict::Go;
  }

  long passes() const { return Passes; }

 private:
  long MaxPasses;
  long Passes = 0;
  std::array<State, RecentStates> Recent{};
  State Saved{};
  bool HaveSaved = false;
  long Window = 1;
  long SinceSaved = 0;
};

// Where a duct search stands: all that decides its next pass.
struct DuctSearchState {
  Real Angle, Dmin;
  friend bool operator==(const DuctSearchState&, const DuctSearchState&) = default;
};

// Checks the pass about to start: the reason to stop, when the guard says so.
inline std::optional<SearchStop> guardStop(SearchGuard<DuctSearchState>& guard,
                                           const DuctSearchState& state) {
  switch (guard.check(state)) {
    case SearchGuard<DuctSearchState>::Verdict::Repeats:
      return SearchStop::Repeats;
    case SearchGuard<DuctSearchState>::Verdict::TooManyPasses:
      return SearchStop::TooManyPasses;
    case SearchGuard<DuctSearchState>::Verdict::Go:
      break;
  }
  return std::nullopt;
}

// The limits of a duct search's time. A pass tunes every slice of the
// profile, so a search costs its passes times its slices, plus a little per
// pass for the progress on the screen (counted as PassOverheadSlices). The
// searches that would go further are all out of any duct builder's reach: a
// diameter climbing for metres in 0.05 mm steps, or swinging for ever over a
// band narrower than its step by the rounding of a 32-bit real.
inline constexpr double MaxSliceWork = 3e8;  // some seven seconds of passes here
// Measured: the progress lines, the clock and the look for Esc of one pass
// take about as long as tuning 150 slices.
inline constexpr int PassOverheadSlices = 150;
inline long passesWithinLimits(int slices) {
  return static_cast<long>(MaxSliceWork / (std::max(slices, 0) + PassOverheadSlices));
}

// The diameter of a straight duct of `slices` 1 mm slices that tunes the
// box of `vb` litres to `f` (tuning constant k): the root of
// f^2 = k / vb * D^2 / (0.85 D + slices).
inline double straightDiameterFor(double f, double vb, int slices, double k) {
  const double kv = k / vb, f2 = f * f;
  return (0.85 * f2 + std::sqrt(0.7225 * f2 * f2 + 4 * kv * f2 * slices)) / (2 * kv);
}

// The passes a climb of the narrowest diameter still needs at the least,
// for a profile whose widest slice is `spread` wider than `dmin` and whose
// tuning is below `flo`: no slice is wider than dmin + spread, so the
// profile tunes no higher than a straight duct of that diameter, and the
// climb goes on at least until that duct reaches the band. Each pass moves
// dmin by at most `step` (and the rounding of a 32-bit real).
inline double climbPassesAtLeast(double dmin, double spread, double flo, double vb, int slices,
                                 double k, double step) {
  // A small margin keeps the rounding of the tuning from counting a pass too many.
  const double reach = straightDiameterFor(flo, vb, slices, k) * (1 - 1e-4) - spread;
  if (!(reach > dmin)) return 0;
  const auto high = static_cast<float>(reach);
  const double ulp = double(std::nextafter(high, HUGE_VALF)) - high;
  return std::floor((reach - dmin) / (step + ulp));
}

// The passes a descent of the narrowest diameter still needs at the least,
// for a profile whose tuning is above `fhi`: no slice is narrower than dmin,
// so the profile tunes no lower than a straight duct of dmin, and the
// descent goes on at least until that duct reaches the band. Each pass moves
// dmin by at most `step` (and the rounding of a 32-bit real).
inline double descentPassesAtLeast(double dmin, double fhi, double vb, int slices, double k,
                                   double step) {
  const double reach = straightDiameterFor(fhi, vb, slices, k) * (1 + 1e-4);
  if (!(dmin > reach)) return 0;
  const auto high = static_cast<float>(dmin);
  const double ulp = double(std::nextafter(high, HUGE_VALF)) - high;
  return std::floor((dmin - reach) / (step + ulp));
}

}  // namespace calculator
