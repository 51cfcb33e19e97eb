// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/air.hpp"

#include "common/real.hpp"
#include "design/procedures/verifica.hpp"

namespace design {

namespace {

constexpr double ZeroCelsius = 273.15;        // K
constexpr double SeaLevelPressure = 101325;   // Pa
constexpr double DryAirGasConstant = 287.05;  // J/(kg K)

}  // namespace

Air airAt(double celsius) {
  const double kelvin = ZeroCelsius + celsius;
  const double c =
      SpeedOfSound * common::checkedSqrt(kelvin / (ZeroCelsius + TuningAirTemperature));
  const double rho = common::checkedDiv(SeaLevelPressure, DryAirGasConstant * kelvin);
  return {c, rho};
}

}  // namespace design
