// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/as_built.hpp"

// The air the box and the duct work in, at a temperature: the speed of
// sound and the density of dry air at sea-level pressure. The tuning
// constant's air is 22.4 degrees, where c is 344.6 m/s.
namespace design {

inline constexpr double TuningAirTemperature = model::DesignTemperature;  // degrees C

struct Air {
  double C;    // speed of sound, m/s
  double Rho;  // density, kg/m3
};

// c = 344.6 sqrt((273.15 + t) / 295.55), rho = 101325 / (287.05 (273.15 + t)).
// A temperature at or below absolute zero raises the numbered error of the
// square root or of the division.
Air airAt(double celsius);

}  // namespace design
