// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/air.hpp"
#include "design/procedures/verifica.hpp"

// The box at power: the builder's woofer driven with a sine of P watts into
// its Re, in the box of Vb with the duct as built, from 10 to 200 Hz. The
// lumped model of the vented box (Thiele 1971, Small 1973): the driver's
// moving mass, compliance and losses, its motor without the coil's
// inductance, the box's compliance with a leakage of QL 7, the duct's air
// mass from its tuning as built. What it gives: the air speed in the duct's
// narrowest section, the cone's excursion and the sound pressure at 1 m in
// half space, at each frequency of the grid, and the figures a builder
// decides by. Worked out in double in SI units; every figure stored as a
// 32-bit real. No screen.
namespace design {

using common::Real;

// The design at power, in the units the forms and the verifica use.
struct PowerInputs {
  Real Fs = 0;                              // Hz: the driver's resonance
  Real Qes = 0;                             // electrical Q
  Real Qms = 0;                             // mechanical Q
  Real Vas = 0;                             // dm3: the air of the suspension's compliance
  Real Re = 0;                              // ohm: the coil's resistance
  Real Dd = 0;                              // mm: effective cone diameter
  Real Xmax = 0;                            // mm: linear excursion, one way
  Real Vb = 0;                              // dm3: the box
  Real Fc = 0;                              // Hz: the duct's tuning as built
  Real Sv = 0;                              // cm2: the duct's narrowest section, all ducts together
  Real Temperature = TuningAirTemperature;  // degrees C of the air
  Real P = 0;                               // W: the sine's power into Re
};

// The grid: f = 10 x 20^(k / 240) Hz for k = 0 to 240, 10 to 200 Hz.
inline constexpr int PowerGridPoints = 241;
inline constexpr double PowerGridLow = 10, PowerGridHigh = 200;  // Hz

// One frequency of the grid; every value is a peak.
struct PowerPoint {
  Real F;    // Hz
  Real X;    // mm: the cone's excursion
  Real V;    // m/s: the air speed in the narrowest section
  Real Spl;  // dB at 1 m in half space, re 20 uPa
};

struct AtPower {
  std::array<PowerPoint, PowerGridPoints> Curve;
  Real C;              // m/s: the speed of sound in the air given
  Real Vp;             // m/s: the largest air speed
  Real Fv;             // Hz: where it is
  Real VpPct;          // % of c
  AirVerdict Verdict;  // the verifica's verdict on VpPct
  // From the tuning up, where the box holds the cone: its largest
  // excursion and the power at which it reaches Xmax there. None when the
  // tuning is above the grid.
  std::optional<Real> Xp;  // mm
  std::optional<Real> Px;  // W
  Real P5;                 // W: the power at which Vp reaches 5 % of c
  Real P10;                // W: the power at which Vp reaches 10 % of c
  // The first frequency of the grid, going down from 200 Hz, more than
  // 3 dB below the sound at 200 Hz; none when the grid holds none.
  std::optional<Real> F3;
  // Below the tuning the cone passes Xmax: it needs a high-pass filter.
  bool Unbraked = false;
};

// The note shown when Unbraked (code page 437).
inline constexpr std::string_view UnbrakedNote =
    "sotto Fc il cono non \x8a frenato: filtro passa-alto consigliato";

// The design at power. A value that breaks a formula (a zero where the
// model divides by it) raises its numbered error; the forms' limits keep
// every value positive.
AtPower atPower(const PowerInputs& in);

// The driver's figures the woofer's parameters form asks, and the power;
// 0 is not known.
struct Driver {
  Real Fs = 0;   // Hz
  Real Qes = 0;  //
  Real Qms = 0;  //
  Real Vas = 0;  // dm3
  Real Re = 0;   // ohm
  Real P = 0;    // W
};
// Each figure's short name and the limits its field takes.
struct DriverField {
  std::string_view Name;
  Real Driver::*Value;
  Real Min, Max;
};
inline constexpr std::array<DriverField, 6> DriverFields = {{
    {"Fs", &Driver::Fs, 1, 500},
    {"Qes", &Driver::Qes, 0.05f, 5},
    {"Qms", &Driver::Qms, 0.5f, 50},
    {"Vas", &Driver::Vas, 0.1f, 5000},
    {"Re", &Driver::Re, 0.5f, 100},
    {"P", &Driver::P, 0.1f, 5000},
}};
// Every figure within its field's limits.
bool driverKnown(const Driver& d);

// The design at power of a verifica: its Fc as built and its Sv under its
// conditions, the box of vb dm3, the woofer's Dd and Xmax and the driver.
// None where the verifica gives no Fc or Sv, or the woofer or the driver
// is not known.
std::optional<PowerInputs> powerInputsOf(const Verifica& v, Real vb, const Woofer& woofer,
                                         const Driver& driver);

// The window's lines of the design at power, in the verifica's shape: the
// power, Vp, Fv, Vp/c and the verdict, Xp, Px, P5, P10, F3, and the note
// below Fc where it applies.
std::vector<VerificaLine> powerLines(const AtPower& r, Real p);

}  // namespace design
