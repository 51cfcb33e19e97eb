// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/at_power.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "design/procedures/air.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "design/procedures/verifica.hpp"
#include "model/as_built.hpp"

namespace design {
namespace {

// The lumped model of the vented box worked out again here, in its own
// words, from the textbook: the driver's mechanical circuit with the motor's
// resistance reflected into it and the box and duct seen through the cone's
// area; the duct's volume velocity from the current divider of its mass
// and the box's compliance and leakage.
struct Reference {
  std::vector<double> F, X, V, Spl;  // Hz, mm, m/s, dB
  double C, Vp, Fv, VpPct, P5, P10;
  std::optional<double> Xp, Px, F3;
  bool Unbraked = false;
};

Reference reference(const PowerInputs& in) {
  using std::complex;
  const double pi = std::acos(-1.0);
  const double kelvin = 273.15 + double(in.Temperature);
  const double c = 344.6 * std::sqrt(kelvin / 295.55);
  const double rho = 101325 / (287.05 * kelvin);
  const double area = pi * std::pow(in.Dd * 1e-3, 2) / 4;
  const double ws = 2 * pi * in.Fs;
  const double compliance = in.Vas * 1e-3 / (rho * c * c * area * area);
  const double mass = 1 / (ws * ws * compliance);
  const double losses = ws * mass / in.Qms;
  const double bl = std::sqrt(ws * mass * in.Re / in.Qes);
  const double cab = in.Vb * 1e-3 / (rho * c * c);
  const double wc = 2 * pi * in.Fc;
  const double map = 1 / (wc * wc * cab);
  const double ral = 7 / (wc * cab);
  const double volts = std::sqrt(2 * in.P * in.Re);

  Reference r{};
  r.C = c;
  for (int k = 0; k <= 240; ++k) {
    const double f = 10 * std::pow(20.0, k / 240.0);
    const complex<double> s(0, 2 * pi * f);
    // Box and duct in parallel, the leakage beside them.
    const complex<double> yBox = s * cab, yDuct = 1.0 / (s * map), yLeak = 1 / ral;
    const complex<double> zab = 1.0 / (yBox + yDuct + yLeak);
    const complex<double> zm = s * mass + losses + 1.0 / (s * compliance);
    const complex<double> u = bl * volts / in.Re / (zm + bl * bl / in.Re + area * area * zab);
    const complex<double> ud = area * u;
    // The share of the cone's volume velocity that goes through the duct,
    // out of the box (the sign: the duct moves against the cone below Fc).
    const complex<double> up = -ud * zab * yDuct;
    r.F.push_back(f);
    r.X.push_back(std::abs(u) / (2 * pi * f) * 1e3);
    r.V.push_back(std::abs(up) / (in.Sv * 1e-4));
    r.Spl.push_back(20 * std::log10(rho * f * std::abs(ud + up) / std::sqrt(2.0) / 20e-6));
  }
  r.Vp = -1;
  for (std::size_t k = 0; k < r.F.size(); ++k) {
    if (r.V[k] > r.Vp) r.Vp = r.V[k], r.Fv = r.F[k];
    if (r.F[k] >= in.Fc && (!r.Xp || r.X[k] > *r.Xp)) r.Xp = r.X[k];
    if (r.F[k] < in.Fc && r.X[k] > in.Xmax) r.Unbraked = true;
  }
  r.VpPct = 100 * r.Vp / c;
  if (r.Xp) r.Px = in.P * std::pow(in.Xmax / *r.Xp, 2);
  r.P5 = in.P * std::pow(0.05 * c / r.Vp, 2);
  r.P10 = in.P * std::pow(0.10 * c / r.Vp, 2);
  for (std::size_t k = r.F.size(); k-- > 0;)
    if (r.Spl[k] < r.Spl.back() - 3) {
      r.F3 = r.F[k];
      break;
    }
  return r;
}

void expectNear(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, std::fabs(want) * 1e-3) << what;
}
void expectNear(const std::optional<Real>& got, const std::optional<double>& want,
                const std::string& what) {
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (want) expectNear(*got, *want, what);
}

// The woofer of the worked example: an ordinary 8-inch.
constexpr PowerInputs EightInch = {.Fs = 30,
                                   .Qes = 0.40f,
                                   .Qms = 4.0f,
                                   .Vas = 50,
                                   .Re = 6.0f,
                                   .Dd = 170,
                                   .Xmax = 5,
                                   .Vb = 50,
                                   .Fc = 33.71f,
                                   .Sv = 41.50f,
                                   .P = 100};

struct Case {
  const char* Name;
  PowerInputs In;
};
PowerInputs with(PowerInputs in, auto change) {
  change(in);
  return in;
}
const Case Cases[] = {
    // The flared duct of the worked example, as built at 22.4 degrees.
    {"worked flared duct", EightInch},
    // A 4-inch in 10 litres, a 40 mm duct.
    {"small box", {60, 0.5f, 3.0f, 8, 5.6f, 100, 4, 10, 55, 12.57f, 22.4f, 40}},
    // A 15-inch of low Q in 200 litres, at 0 degrees.
    {"large box, low Q", {22, 0.25f, 6.0f, 250, 5.5f, 330, 9, 200, 25, 200, 0, 500}},
    // A high-Q 5-inch in 30 litres, at 35 degrees.
    {"high Q", {40, 0.8f, 8.0f, 30, 7.2f, 130, 3, 30, 45, 20, 35, 30}},
    // Four ducts of 50 mm for one of 100 mm (50 litres at 35 Hz), each
    // with its own ends: 37.11 Hz as built, 78.54 cm2 all together.
    {"multiple ducts", with(EightInch, [](PowerInputs& p) { p.Fc = 37.11f, p.Sv = 78.54f; })},
    // Tuned low in a metre cube: the sound holds to 10 Hz, no F3 on the
    // grid, and the cone is held everywhere.
    {"no F3", {4, 0.5f, 4, 800, 6, 300, 10, 1000, 4.5f, 100, 22.4f, 10}},
    // A tuning above the grid: no frequency where the box holds the cone.
    {"tuned above 200 Hz", {120, 0.4f, 4, 2, 6, 80, 3, 2, 250, 5, 22.4f, 10}},
};

TEST(AtPowerTest, EveryFigureAndPointAgainstTheReference) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const AtPower got = atPower(c.In);
    const Reference want = reference(c.In);
    expectNear(got.C, want.C, "c");
    expectNear(got.Vp, want.Vp, "Vp");
    expectNear(got.Fv, want.Fv, "Fv");
    expectNear(got.VpPct, want.VpPct, "Vp/c");
    expectNear(got.Xp, want.Xp, "Xp");
    expectNear(got.Px, want.Px, "Px");
    expectNear(got.P5, want.P5, "P5");
    expectNear(got.P10, want.P10, "P10");
    expectNear(got.F3, want.F3, "F3");
    EXPECT_EQ(got.Unbraked, want.Unbraked);
    for (int k = 0; k < PowerGridPoints; ++k) {
      const std::string at = "point " + std::to_string(k);
      expectNear(got.Curve[k].F, want.F[k], at + " f");
      expectNear(got.Curve[k].X, want.X[k], at + " x");
      expectNear(got.Curve[k].V, want.V[k], at + " v");
      expectNear(got.Curve[k].Spl, want.Spl[k], at + " SPL");
    }
  }
}

// A figure as published: to half a unit of its last digit, or to 0.1 %.
void expectPublished(double got, double figure, int decimals, const std::string& what) {
  const double tolerance = std::max(0.5 * std::pow(10.0, -decimals), std::fabs(figure) * 1e-3);
  EXPECT_NEAR(got, figure, tolerance) << what;
}

// The worked case's published figures, and what the verifica's verdict and
// the note make of them: at 100 W the duct that the rule of thumb passes
// at 5.15 m/s blows at 10.15 % of c, and the cone needs a filter below Fc.
TEST(AtPowerTest, WorkedCase) {
  const AtPower r = atPower(EightInch);
  EXPECT_EQ(r.Curve.front().F, 10.0f);
  EXPECT_EQ(r.Curve.back().F, 200.0f);
  ASSERT_TRUE(r.Px && r.F3);
  expectPublished(r.Vp, 34.96, 2, "Vp");
  expectPublished(r.Fv, 31.9, 1, "Fv");
  expectPublished(r.VpPct, 10.15, 2, "Vp/c");
  expectPublished(*r.Px, 30.9, 1, "Px");
  expectPublished(r.P5, 24.3, 1, "P5");
  // 97.15: the published 97.1 is 0.06 % from it.
  expectPublished(r.P10, 97.1, 1, "P10");
  expectPublished(*r.F3, 30.8, 1, "F3");
  EXPECT_EQ(r.Verdict, AirVerdict::TooNarrow);
  EXPECT_TRUE(r.Unbraked);
  EXPECT_EQ(UnbrakedNote, "sotto Fc il cono non \x8a frenato: filtro passa-alto consigliato");
  // As the windows show them.
  EXPECT_EQ(common::formatPicture("####.##", r.Vp), "  34.96");
  EXPECT_EQ(common::formatPicture("####.##", *r.Px), "  30.85");
  EXPECT_EQ(common::formatPicture("####.##", r.P10), "  97.15");
}

// The verdict at power is the verifica's, on the figure shown: P10 is the
// power at which Vp/c reaches 10 %, so just above it the duct is too
// narrow and just below it hisses; and likewise at P5.
TEST(AtPowerTest, VerdictAtTheLimitsOfTheVerifica) {
  const AtPower at100 = atPower(EightInch);
  for (const auto& [power, verdict] :
       {std::pair{at100.P10 * 1.001f, AirVerdict::TooNarrow},
        std::pair{at100.P10 * 0.999f, AirVerdict::Hiss},
        std::pair{at100.P5 * 1.001f, AirVerdict::Hiss},
        // 4.9975 % shows as 5.00: a risk of hiss, as in the verifica.
        std::pair{at100.P5 * 0.999f, AirVerdict::Hiss},
        std::pair{at100.P5 * 0.997f, AirVerdict::Acceptable}}) {
    PowerInputs in = EightInch;
    in.P = power;
    const AtPower r = atPower(in);
    EXPECT_EQ(r.Verdict, verdict) << "P " << power << ": Vp/c " << r.VpPct;
    EXPECT_EQ(r.Verdict, verdictOf(r.VpPct));
  }
}

// The air of the conditions against the tables of dry air at 1 atm.
TEST(AtPowerTest, AirAtItsTemperature) {
  struct Row {
    double Celsius, C, Rho;
  };
  for (const Row& row : {Row{-20, 318.9, 1.3943}, Row{0, 331.3, 1.2922}, Row{20, 343.2, 1.2041},
                         Row{50, 360.2, 1.0923}}) {
    const Air air = airAt(row.Celsius);
    EXPECT_NEAR(air.C, row.C, row.C * 1e-3) << row.Celsius;
    EXPECT_NEAR(air.Rho, row.Rho, row.Rho * 1e-3) << row.Celsius;
  }
  // The tuning constant's own air.
  EXPECT_EQ(airAt(TuningAirTemperature).C, model::DesignSpeedOfSound);
  EXPECT_EQ(atPower(EightInch).C, Real(model::DesignSpeedOfSound));
}

// A value that breaks the model raises its numbered error; no figure is
// made of a division by zero.
TEST(AtPowerTest, ValuesThatBreakTheModel) {
  using common::Err::DivisionByZero;
  const struct {
    const char* Name;
    PowerInputs In;
    int Error;
  } cases[] = {
      {"no section", with(EightInch, [](PowerInputs& p) { p.Sv = 0; }), DivisionByZero},
      {"no Qes", with(EightInch, [](PowerInputs& p) { p.Qes = 0; }), DivisionByZero},
      {"no tuning", with(EightInch, [](PowerInputs& p) { p.Fc = 0; }), DivisionByZero},
      {"no power", with(EightInch, [](PowerInputs& p) { p.P = 0; }),
       common::Err::IllegalFunctionCall},
      {"below absolute zero", with(EightInch, [](PowerInputs& p) { p.Temperature = -300; }),
       common::Err::IllegalFunctionCall},
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::errorNumberOf([&] { atPower(c.In); }), c.Error) << c.Name;
}

// A value as "####.##" shows it, without the blanks in front.
std::string shownValue(Real v) {
  const std::string text = common::formatPicture("####.##", v);
  return text.substr(text.find_first_not_of(' '));
}

// The worked flared duct as the VERIFICA builds it, with the eight-inch
// woofer at 100 W: its Fc and Sv go into the model, and the window's lines
// show the worked figures (Vp 34.96 m/s at 31.9 Hz, Px 30.9 W, P5 24.3 W,
// P10 97.1 W, F3 30.8 Hz).
TEST(AtPowerTest, TheVerificasDuctAtPower) {
  record::ProjectRecord p;
  loadFlared(p, WorkedExample);
  ASSERT_EQ(designExponential(p).End, ExponentialEnd::Tuned);
  p.ProjectType = 5;
  const Woofer woofer{170, 5};
  const Driver driver{30, 0.40f, 4.0f, 50, 6.0f, 100};
  const Verifica v = verificaOf(p, woofer, true);
  const std::optional<PowerInputs> in = powerInputsOf(v, p.Vb, woofer, driver);
  ASSERT_TRUE(in);
  EXPECT_EQ(shownValue(in->Fc), "33.71");
  EXPECT_EQ(shownValue(in->Sv), "41.50");
  std::vector<std::string> lines;
  for (const VerificaLine& l : powerLines(atPower(*in), driver.P))
    lines.push_back(std::string(l.Name) + " " + (l.Value ? shownValue(*l.Value) : l.Label));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"P 100.00", "Vp 34.96", "Fv 31.93", "Vp/c 10.15",
                                      "verdict condotto troppo stretto: soffio e compressione",
                                      "Xp 9.00", "Px 30.85", "P5 24.28", "P10 97.13", "F3 30.75",
                                      std::string("note ") + std::string(UnbrakedNote)}));

  // Each figure of the driver outside its field's limits, or a woofer not
  // known, gives no design at power.
  for (const DriverField& f : DriverFields) {
    for (const Real outside : {f.Min * 0.99f, f.Max * 1.01f}) {
      Driver d = driver;
      d.*f.Value = outside;
      EXPECT_FALSE(powerInputsOf(v, p.Vb, woofer, d)) << f.Name << " " << outside;
    }
  }
  EXPECT_FALSE(powerInputsOf(v, p.Vb, Woofer{170, 0}, driver));
  EXPECT_FALSE(powerInputsOf(v, p.Vb, Woofer{0, 5}, driver));
  EXPECT_FALSE(powerInputsOf(Verifica{}, p.Vb, woofer, driver));
}

}  // namespace
}  // namespace design
