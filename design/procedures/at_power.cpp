// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/at_power.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/language.hpp"

namespace design {

namespace {

using common::checkedDiv;
using common::checkedSqrt;
using common::toReal;
using Complex = std::complex<double>;

constexpr double Pi = std::numbers::pi;
constexpr double LeakageQ = 7;               // QL of an ordinary box
constexpr double ReferencePressure = 20e-6;  // Pa
constexpr double Fall = 3;                   // dB below the sound at 200 Hz

// The lumped elements of driver and box, SI units; impedances mechanical
// (driver) and acoustic (box).
struct Elements {
  double Sd, Cms, Mms, Rms, Bl, Re;
  double Cab, Map, Ral;
  double Eg;  // peak voltage of the sine
  double Rho;
};

// Works the box and driver out from their catalogue figures. Lengths arrive in mm and volumes in
// litres, hence the divisions by 1000. Each element feeds the next: Sd gives Cms, Cms gives Mms,
// and Mms gives Rms and Bl, so the order must stay.
Elements elementsOf(const PowerInputs& in, const Air& air) {
  Elements e{};
  const double rc2 = air.Rho * air.C * air.C;
  const double dd = in.Dd / 1000.0;
  e.Sd = Pi * dd * dd / 4;
  e.Cms = checkedDiv(in.Vas / 1000.0, rc2 * e.Sd * e.Sd);
  const double ws = 2 * Pi * in.Fs;
  e.Mms = checkedDiv(1, ws * ws * e.Cms);
  e.Rms = checkedDiv(ws * e.Mms, in.Qms);
  e.Re = in.Re;
  e.Bl = checkedSqrt(checkedDiv(ws * e.Mms * in.Re, in.Qes));
  e.Cab = in.Vb / 1000.0 / rc2;
  const double wc = 2 * Pi * in.Fc;
  // The duct's air mass is not measured from the duct: it is the mass that resonates with Cab at
  // in.Fc.
  e.Map = checkedDiv(1, wc * wc * e.Cab);
  e.Ral = checkedDiv(LeakageQ, wc * e.Cab);
  // P is the power in Re alone: 50 W in 8 ohm gives sqrt(800) = 28.3 V peak, which is 20 V rms.
  e.Eg = checkedSqrt(2 * double(in.P) * in.Re);
  e.Rho = air.Rho;
  return e;
}

// The exact values at one frequency, before they are stored.
struct Response {
  double X;  // m
  double V;  // m/s
  double Spl;
};

// Solves the circuit for a sine of f Hz, which must be above 0. The cone's velocity u comes first,
// with the box's load zab reflected through Sd squared; the duct's flow follows from it. X and V
// are peak values, Spl an rms level.
Response responseAt(const Elements& e, double f, double sv) {
  const Complex s(0, 2 * Pi * f);
  const Complex zab = 1.0 / (s * e.Cab + 1.0 / (s * e.Map) + 1.0 / e.Ral);
  const Complex zm = s * e.Mms + e.Rms + 1.0 / (s * e.Cms);
  const Complex u = (e.Bl * e.Eg / e.Re) / (zm + e.Bl * e.Bl / e.Re + e.Sd * e.Sd * zab);
  const Complex ud = e.Sd * u;
  // The minus sign makes the duct cancel the cone far below Fc and help it above. At Fc itself
  // only Ral is left of zab, so the duct moves LeakageQ = 7 times the cone's flow.
  const Complex up = -ud * zab / (s * e.Map);
  // Sound at 1 m into half space; the root of 2 turns peak into rms.
  const double pressure = e.Rho * 2 * Pi * f * std::abs(ud + up) / (2 * Pi * std::sqrt(2.0));
  return {std::abs(u) / (2 * Pi * f), checkedDiv(std::abs(up), sv),
          20 * common::checkedLog(pressure / ReferencePressure) / std::numbers::ln10};
}

}  // namespace

AtPower atPower(const PowerInputs& in) {
  const Air air = airAt(in.Temperature);
  const Elements e = elementsOf(in, air);
  const double sv = in.Sv / 1e4;

  AtPower r{};
  r.C = toReal(air.C);
  // Below any real value: the first grid point sets Fv, and xp still negative after the loop means
  // no point reached Fc.
  double vp = -1, xp = -1;
  std::array<double, PowerGridPoints> spl{};
  for (int k = 0; k < PowerGridPoints; ++k) {
    // Equal ratios between neighbours, from PowerGridLow to PowerGridHigh, both ends included.
    const double f =
        PowerGridLow * std::pow(PowerGridHigh / PowerGridLow, k / double(PowerGridPoints - 1));
    const Response at = responseAt(e, f, sv);
    r.Curve[k] = {toReal(f), toReal(at.X * 1000), toReal(at.V), toReal(at.Spl)};
    spl[k] = at.Spl;
    if (at.V > vp) vp = at.V, r.Fv = r.Curve[k].F;
    // Xp counts the excursion from Fc upwards only; below Fc, going past Xmax just raises the
    // flag.
    if (f >= in.Fc) {
      xp = std::max(xp, at.X);
    } else if (at.X * 1000 > in.Xmax) {
      r.Unbraked = true;
    }
  }
  const double spl200 = spl[PowerGridPoints - 1];
  r.Vp = toReal(vp);
  r.VpPct = toReal(100 * vp / air.C);
  // Judged on the stored percentage, so verdict and shown figure agree.
  r.Verdict = verdictOf(r.VpPct);
  if (xp >= 0) {
    r.Xp = toReal(xp * 1000);
    // Excursion too grows as the root of the power: 4 mm at 50 W with an Xmax of 6 mm gives 50 *
    // 1.5^2 = 112.5 W.
    const double ratio = checkedDiv(in.Xmax / 1000.0, xp);
    r.Px = toReal(in.P * ratio * ratio);
  }
  // The air speed grows as the square root of the power.
  const double at5 = checkedDiv(HissFrom / 100 * air.C, vp);
  const double at10 = checkedDiv(TooNarrowFrom / 100 * air.C, vp);
  r.P5 = toReal(in.P * at5 * at5);
  r.P10 = toReal(in.P * at10 * at10);
  // Searched downwards from the top, so F3 is the highest grid point already more than 3 dB down,
  // not an interpolated crossing. If no point is that low, F3 stays as initialised.
  for (int k = PowerGridPoints - 1; k >= 0; --k)
    if (spl[k] < spl200 - Fall) {
      r.F3 = r.Curve[k].F;
      break;
    }
  return r;
}

// Both limits of a field are accepted; one field outside its range makes the whole driver unknown.
bool driverKnown(const Driver& d) {
  return std::all_of(DriverFields.begin(), DriverFields.end(), [&d](const DriverField& f) {
    return d.*f.Value >= f.Min && d.*f.Value <= f.Max;
  });
}

std::optional<PowerInputs> powerInputsOf(const Verifica& v, Real vb, const Woofer& woofer,
                                         const Driver& driver) {
  if (!v.Fc || !v.Sv || woofer.Dd <= 0 || woofer.Xmax <= 0 || !driverKnown(driver))
    return std::nullopt;
  // Fc, Sv and the temperature come from the same verifica, so the tuning and the air belong
  // together.
  return PowerInputs{.Fs = driver.Fs,
                     .Qes = driver.Qes,
                     .Qms = driver.Qms,
                     .Vas = driver.Vas,
                     .Re = driver.Re,
                     .Dd = woofer.Dd,
                     .Xmax = woofer.Xmax,
                     .Vb = vb,
                     .Fc = *v.Fc,
                     .Sv = *v.Sv,
                     .Temperature = v.Air.Temperature,
                     .P = driver.P};
}

std::vector<VerificaLine> powerLines(const AtPower& r, Real p) {
  // N_ only marks the literal for extraction; the translation happens here, at each call, in the
  // language in force.
  auto label = [](const char* description, std::string_view unit, std::string_view name) {
    return labelOf(platform::tr(description), unit, name);
  };
  std::vector<VerificaLine> lines = {
      {label(N_("Potenza applicata"), "[W]", "P"), "P", p},
      {label(N_("Velocità massima dell'aria"), "[m/s]", "Vp"), "Vp", r.Vp},
      {label(N_("Frequenza della velocità massima"), "[Hz]", "Fv"), "Fv", r.Fv},
      {label(N_("Velocità rispetto al suono"), "[%]", "Vp/c"), "Vp/c", r.VpPct},
      {shownVerdict(r.Verdict), "verdict", std::nullopt},
      {label(N_("Escursione massima sopra Fc"), "[mm]", "Xp"), "Xp", r.Xp},
      {label(N_("Potenza all'escursione massima"), "[W]", "Px"), "Px", r.Px},
      // xgettext:no-c-format
      {label(N_("Potenza al 5 % del suono"), "[W]", "P5"), "P5", r.P5},
      // xgettext:no-c-format
      {label(N_("Potenza al 10 % del suono"), "[W]", "P10"), "P10", r.P10},
      {label(N_("Frequenza a -3 dB"), "[Hz]", "F3"), "F3", r.F3},
  };
  // The words of UnbrakedNote, which the data hold in Italian.
  if (r.Unbraked)
    lines.push_back({platform::tr("sotto Fc il cono non è frenato: filtro passa-alto consigliato"),
                     "note", std::nullopt});
  return lines;
}

}  // namespace design
