// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/length_duct.hpp"

#include <array>
#include <cmath>

#include "model/tuning.hpp"

namespace design {

using common::toReal;

namespace {

// Lists indexed from 1, as the model takes them.
using Sections = std::array<Real, 3>;

Real sign(Real x) {
  return x > 0 ? Real(1) : x < 0 ? Real(-1) : Real(0);
}

}  // namespace

Real twoSectionTuning(const LengthInput& in, Real l1, Real l2) {
  const Sections d{0, in.DMin, in.DMax};
  const Sections l{0, l1, l2};
  Sections f{};
  return model::chainTuning(in.Vb, 2, d, l, f);
}

SingleLength singleSectionLength(const LengthInput& in) {
  SingleLength s{};
  s.L1 = model::singleDuctLength(in.Fb, in.Vb, in.DMin);
  // What the duct so found tunes to. A negative length (a tuning that needs
  // less than the end correction) still leaves a positive effective length:
  // the closed form's own.
  const Sections d{0, in.DMin, 0};
  const Sections l{0, s.L1, 0};
  Sections f{};
  s.Fcal = model::chainTuning(in.Vb, 1, d, l, f);
  s.Ecal = model::tuningErrorPct(s.Fcal, in.Fb);
  return s;
}

Feasibility checkFeasibility(const LengthInput& in) {
  Feasibility f{LengthCheck::Feasible, toReal(double(in.Lt) - 1), 1, 0};
  f.Fcal = twoSectionTuning(in, f.L1, f.L2);
  if (f.Fcal >= in.Fb) {
    f.Check = LengthCheck::TooShort;
    return f;
  }
  f.L1 = 1;
  f.L2 = toReal(double(in.Lt) - 1);
  f.Fcal = twoSectionTuning(in, f.L1, f.L2);
  if (f.Fcal <= in.Fb) f.Check = LengthCheck::TooLong;
  return f;
}

LengthSearch::LengthSearch(const LengthInput& in) : In(in), Increment(in.Lt) {
  Current.L1 = toReal(double(in.Lt) - 1);
  Current.L2 = 1;
}

const LengthStep& LengthSearch::evaluate() {
  Current.Fcal = twoSectionTuning(In, Current.L1, Current.L2);
  Current.Ecal = model::tuningErrorPct(Current.Fcal, In.Fb);
  ++Current.Step;
  return Current;
}

LengthStatus LengthSearch::advance() {
  Increment = toReal(double(Increment) / 2);
  const Real d = toReal(double(sign(In.Fb - Current.Fcal)) * Increment);
  if (!(std::fabs(Current.Ecal) > In.EMax)) return LengthStatus::Found;
  const Real l1 = toReal(double(Current.L1) - d);
  // Long before the increment itself is 0 it is too small to move the
  // narrow length in 32 bits: from here on every step would be the same.
  if (l1 == Current.L1) return LengthStatus::Unreachable;
  Current.L1 = l1;
  Current.L2 = toReal(double(Current.L2) + d);
  Current.Increment = d;
  return LengthStatus::Running;
}

LengthResult searchLength(const LengthInput& in) {
  LengthResult r;
  const Feasibility f = checkFeasibility(in);
  r.Check = f.Check;
  if (f.Check != LengthCheck::Feasible) {
    r.Last.L1 = f.L1;
    r.Last.L2 = f.L2;
    r.Last.Fcal = f.Fcal;
    return r;
  }
  LengthSearch s(in);
  do {
    r.Progress.push_back(s.evaluate());
  } while ((r.Status = s.advance()) == LengthStatus::Running);
  r.Last = s.current();
  return r;
}

}  // namespace design
