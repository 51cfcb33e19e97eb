// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/air.hpp"

#include "common/real.hpp"
#include "design/procedures/verifica.hpp"
#include "model/as_built.hpp"

namespace design {

namespace {

constexpr double ZeroCelsius = 273.15;        // K
constexpr double SeaLevelPressure = 101325;   // Pa
constexpr double DryAirGasConstant = 287.05;  // J/(kg K)

}  // namespace

Air airAt(double celsius) {
  const double kelvin = ZeroCelsius + celsius;
  // Below absolute zero there is no air: the root of a negative raises.
  common::checkedSqrt(kelvin);
  const double rho = common::checkedDiv(SeaLevelPressure, DryAirGasConstant * kelvin);
  return {model::speedOfSound(celsius), rho};
}

}  // namespace design
