// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/multiple_ducts.hpp"

#include <algorithm>
#include <cmath>

#include "model/tuning.hpp"

namespace design {

using common::checkedDiv;
using common::checkedSqrt;
using common::toReal;

namespace {

// A quotient this little above a whole number is taken for that number.
constexpr double CountTolerance = 0.00001;

Real circleArea(Real d, Real pi) {
  const double r = double(d) / 2;
  return toReal(r * r * pi);
}

}  // namespace

MultipleDuctsValues multipleDuctsOf(Real vb, Real fb, Real dt, Real dm, Real pi) {
  MultipleDuctsValues m;
  m.StMulti = circleArea(dt, pi);
  m.Sc = circleArea(dm, pi);
  // The quotient of the two areas, worked out from the diameters: once it
  // passes a hundred or so, the rounding of the 32-bit areas is larger than
  // the tolerance, and 10 mm ducts in place of a 1000 mm one came out as
  // 10001 instead of 10000.
  const double ratio = checkedDiv(dt, dm);
  const double count = std::floor(ratio * ratio + (1 - CountTolerance));
  // However much larger the small ducts are, one of them is still a duct.
  m.Nc = toReal(std::max(count, 1.0));
  m.Sr = toReal(double(m.Sc) * m.Nc);
  m.De = toReal(checkedSqrt(checkedDiv(double(m.Sr) * 4, pi)));
  // The single-duct length of the equivalent diameter: one end correction,
  // taken with De, not one per duct.
  m.Lv = model::singleDuctLength(fb, vb, m.De);
  return m;
}

}  // namespace design
