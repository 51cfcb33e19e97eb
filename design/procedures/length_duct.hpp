// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "common/real.hpp"

// The length of a duct for a wanted tuning: one cylindrical duct in closed
// form, or two sections (narrow DMin first, wide DMax behind it) whose
// lengths add up to Lt, split by halving the shift until the tuning error is
// within EMax. Values in, values out: the screen shows what this returns.
namespace design {

using common::Real;

struct LengthInput {
  Real Vb = 0;    // dm3
  Real Fb = 0;    // Hz, the tuning wanted
  Real Lt = 0;    // mm, total length of the two sections
  Real DMin = 0;  // mm, the narrow section, first in the chain
  Real DMax = 0;  // mm, the wide section
  Real EMax = 0;  // %, the largest error accepted
};

// One section: its length and the tuning it gives (the chain of that one
// duct, 0.02 % above Fb because the closed form uses 2362) and its error.
struct SingleLength {
  Real L1;
  Real Fcal;
  Real Ecal;
};
SingleLength singleSectionLength(const LengthInput& in);

// The two ends of the range of the split, tried before the search: the
// narrow section almost the whole length must tune below Fb, the narrow
// section at 1 mm above it.
enum class LengthCheck {
  Feasible,
  TooShort,  // even Lt - 1 mm of the narrow section tunes at or above Fb
  TooLong,   // even 1 mm of the narrow section tunes at or below Fb
};
struct Feasibility {
  LengthCheck Check;
  Real L1, L2;  // the duct evaluated last
  Real Fcal;    // and its tuning
};
Feasibility checkFeasibility(const LengthInput& in);

// What one step of the search shows.
struct LengthStep {
  int Step = 0;        // from 1
  Real Fcal = 0;       // tuning of this step's duct
  Real Increment = 0;  // the shift that led to this step's lengths; 0 at step 1
  Real L1 = 0, L2 = 0;
  Real Ecal = 0;  // signed error of Fcal against Fb, %
};

enum class LengthStatus {
  Running,
  Found,        // |Ecal| <= EMax: the lengths are those of the last step
  Unreachable,  // the shift no longer changes the narrow length, the error is still too large
};

// The search one step at a time, so that its caller can show each step and
// look at the keyboard in between:
//   LengthSearch s(in);
//   do { show(s.evaluate()); } while (s.advance() == LengthStatus::Running);
// It assumes a feasible input (checkFeasibility).
class LengthSearch {
 public:
  explicit LengthSearch(const LengthInput& in);
  // Tunes the duct of the current lengths: the step to show.
  const LengthStep& evaluate();
  // Halves the increment and shifts the lengths towards Fb, or ends.
  LengthStatus advance();
  const LengthStep& current() const { return Current; }

 private:
  LengthInput In;
  LengthStep Current;
  Real Increment;
};

// The whole search, with every step it shows.
struct LengthResult {
  LengthCheck Check = LengthCheck::Feasible;
  LengthStatus Status = LengthStatus::Running;  // Found or Unreachable when feasible
  LengthStep Last;                              // the step the search ended on
  std::vector<LengthStep> Progress;             // every step, in order
};
LengthResult searchLength(const LengthInput& in);

// The two-section tuning the search drives: narrow section (DMin, l1) first.
Real twoSectionTuning(const LengthInput& in, Real l1, Real l2);

}  // namespace design
