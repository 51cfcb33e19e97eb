// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/rectangular_section.hpp"

#include "common/real.hpp"

namespace design {

using common::checkedDiv;
using common::checkedSqrt;
using common::toReal;

std::optional<SectionValues> completeSection(Real dt, Real ls, Real as, Real pi) {
  if (dt < 0) return std::nullopt;
  SectionValues s{dt, ls, as, 0};
  if (s.Dt > 0) {
    const double r = double(s.Dt) / 2;
    s.St = toReal(double(pi) * r * r);
    // Each division only behind the test that its divisor is above 0.
    if (s.Ls > 0 && s.As == 0) s.As = toReal(checkedDiv(s.St, s.Ls));
    if (s.As > 0 && s.Ls == 0) s.Ls = toReal(checkedDiv(s.St, s.As));
    if (s.As == 0 && s.Ls == 0) {
      s.As = toReal(checkedSqrt(s.St));
      s.Ls = s.As;
    }
    return s;
  }
  // One side alone means a square.
  if (s.As == 0) s.As = s.Ls;
  if (s.Ls == 0) s.Ls = s.As;
  s.St = toReal(double(s.Ls) * s.As);
  s.Dt = toReal(checkedSqrt(checkedDiv(double(s.St) * 4, pi)));
  return s;
}

}  // namespace design
