// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/as_built.hpp"

#include <cmath>

#include "common/real.hpp"
#include "model/tuning.hpp"

namespace model {

using common::checkedDiv;
using common::checkedSqrt;

EndCoefficients endCoefficients(DuctEnds ends) {
  switch (ends) {
    case DuctEnds::AsDesigned:
      break;
    case DuctEnds::Flanged:
      return {FlangedEndCoefficient, FlangedEndCoefficient};
    case DuctEnds::FlangedAndFree:
      return {FlangedEndCoefficient, FreeEndCoefficient};
    case DuctEnds::Free:
      return {FreeEndCoefficient, FreeEndCoefficient};
  }
  // AsDesigned breaks out of the switch to here, and so would a value outside the enumerators.
  return {DesignEndCoefficient, DesignEndCoefficient};
}

double speedOfSound(double celsius) {
  return DesignSpeedOfSound *
         checkedSqrt(checkedDiv(CelsiusZero + celsius, CelsiusZero + DesignTemperature));
}

double tuningConstant(double celsius, double vb) {
  const double ratio = speedOfSound(celsius) / DesignSpeedOfSound;
  // The ratio is squared because F^2 = K / M and F rises in proportion to c.
  return checkedDiv(ChainConstant * ratio * ratio, vb);
}

double ductMass(std::span<const Section> sections, EndCoefficients ends) {
  // front() and back() are undefined on an empty span, so this test must come first.
  if (sections.empty()) return 0;
  // A lone section is both front and back and takes both corrections: 50 mm wide, 100 long, 0.425
  // each gives 0.0085 + 0.0085 + 0.04 = 0.057.
  double m = checkedDiv(ends.First, sections.front().D) + checkedDiv(ends.Last, sections.back().D);
  for (const Section& s : sections) m += checkedDiv(s.L, s.D * s.D);
  return m;
}

double tuningOfMass(double k, double m) {
  return checkedSqrt(checkedDiv(k, m));
}

double firstPipeResonance(std::span<const Section> sections, EndCoefficients ends, double celsius) {
  if (sections.empty()) return 0;
  // Here the corrections are lengths, so they multiply the diameter that ductMass divides by: 40 x
  // 49 and 80 x 151 at 0.425 give 17 + 34 + 200 = 251 mm.
  double length = ends.First * sections.front().D + ends.Last * sections.back().D;
  for (const Section& s : sections) length += s.L;
  constexpr double MmPerM = 1000;
  return checkedDiv(MmPerM * speedOfSound(celsius), 2 * length);
}

double massOfTuning(double k, double f) {
  // Inverse of tuningOfMass for positive f.
  return checkedDiv(k, f * f);
}

}  // namespace model
