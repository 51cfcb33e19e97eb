// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/picture.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "common/leading_number.hpp"

namespace common {
namespace {

// Checks the text and numbers that the picture formatter, its rounding helper and the
// leading-number reader give for literal inputs. Most tests walk a table of rows, call the
// function once or twice per row and compare with the value written beside the input; the extreme
// inputs are checked one by one. The tests share no state, so they can run in any order. Failed
// table rows print their input and do not stop the loop.
struct PictureCase {
  const char* Picture;
  Real Value;
  Underscore Rule;
  // Compared byte for byte, padding included; \xF8 is a single code page 437 byte.
  const char* Expected;
};

TEST(Picture, FormatsThroughTheField) {
  constexpr auto P = Underscore::Plain;
  constexpr auto L = Underscore::Literal;
  // The field's width decides between padding and "%". 9999.995 rounds up at its third decimal,
  // the carry runs through all the nines and gives 10000.00, eight characters for seven places.
  // ".##" has no place before the point, so 0.5 drops its zero and fits, while 1.5 needs four
  // characters for three places.
  const PictureCase cases[] = {
      {"####.##", 12.5f, P, "  12.50"},
      {"####.##", 0.5f, P, "   0.50"},
      {"####.##", -9.375f, P, "  -9.38"},  // half away from zero
      {"####.##", 4.6875f, P, "   4.69"},
      {"####.##", 12345.678f, P, "%12345.68"},
      {"####.##", 9999.994f, P, "9999.99"},
      {"####.##", 9999.995f, P, "%10000.00"},  // the rounding itself overflows
      {"####.##", -999.99f, P, "-999.99"},     // the sign takes the first "#"
      {"####.##", -1000.0f, P, "%-1000.00"},
      {"####.##", 0.0f, P, "   0.00"},
      {"####.##", -0.004f, P, "   0.00"},  // no sign in front of a rounded zero
      {"####.##", 1.005f, P, "   1.01"},   // the value as held, not its binary expansion
      {"####.##", 2.675f, P, "   2.68"},
      {"Pannello  n_.##", 3.0f, L, "Pannello  n. 3"},
      {"Altezza pannelli [mm]:####    Lung_. Spess_.", 120.4f, L,
       "Altezza pannelli [mm]: 120    Lung. Spess."},
      {"Er = ###.## %", 0.5f, P, "Er =   0.50 %"},  // text after the field as it is
      {"Dmax = ####.# mm", 153.35f, P, "Dmax =  153.4 mm"},
      {"Sezione N\xF8 ##", 7.0f, P, "Sezione N\xF8  7"},
      {"##", 123.0f, P, "%123"},
      {" Numero strati             = ####.###       ", 5.6f, P,
       " Numero strati             =    5.600       "},
      {"#####.## and ##.#", 1.0f, P, "    1.00 and ##.#"},  // one field only
      {"a_b ##", 2.0f, P, "a_b  2"},                        // "_" is plain without the rule
      {".##", 0.5f, P, ".50"},
      {".##", 1.5f, P, "%1.50"},
      {"##.", 12.4f, P, "12."},
      {"no field", 1.0f, P, "no field"},
      {"####.##", FLT_MAX, P, "%340282346638528859811704183484516925440.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatPicture(c.Picture, c.Value, c.Rule), c.Expected)
        << c.Picture << " with " << c.Value;
}

TEST(Picture, NonFiniteValuesNeverCrash) {
  // INF would fit the seven places; a value that is not finite takes the "%" whatever its length.
  EXPECT_EQ(formatPicture("####.##", INFINITY), "%INF");
  EXPECT_EQ(formatPicture("x ##", NAN), "x %NaN");
}

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    const char* Text;
    double Value;
  };
  // A second sign or a second point ends the reading: "--5" stops before any digit and gives 0,
  // "12-3" keeps 12.
  const Case cases[] = {{"12.5", 12.5}, {"1.2.3", 1.2},    {"", 0.0},     {"abc", 0.0},
                        {"-", 0.0},     {".", 0.0},        {"-.5", -0.5}, {".05", 0.05},
                        {"7.", 7.0},    {"  42 Hz", 42.0}, {"+3", 3.0},   {"12-3", 12.0},
                        {"--5", 0.0},   {"5e3", 5000.0},   {"-0", -0.0},  {"\t8", 8.0},
                        {"x12", 0.0},   {"0012.50", 12.5}};
  for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(LeadingNumber, HugeAndTinyTexts) {
  EXPECT_TRUE(std::isinf(leadingNumber(std::string(400, '9'))));
  // Out of range for a double as well, but the first significant digit lies 400 places behind the
  // point, which tells an underflow from an overflow.
  EXPECT_EQ(leadingNumber("0." + std::string(400, '0') + "1"), 0.0);
  // An exponent carries them back into range, or out of it.
  EXPECT_EQ(leadingNumber("0." + std::string(400, '0') + "1e402"), 10.0);
  EXPECT_TRUE(std::isinf(leadingNumber("1e400")));
  // The exponent stops growing once it reaches 100000, so its twenty digits cannot overflow the
  // counter.
  EXPECT_TRUE(std::isinf(leadingNumber("-1e99999999999999999999")));
  EXPECT_EQ(leadingNumber("1e-400"), 0.0);
  // The exact value is just under 10, and 10 is the nearest double.
  EXPECT_EQ(leadingNumber(std::string(400, '9') + "e-399"), 1e1);
}

// The whole number text at the start, exponent included; an exponent without
// its digits is not part of the number.
TEST(LeadingNumber, ReadsAnExponent) {
  struct Case {
    const char* Text;
    double Value;
  };
  // The mantissa needs a digit of its own before an exponent is looked at, so ".e5" is 0.
  const Case cases[] = {{"5e1", 50.0},  {"1.5E+2", 150.0}, {"4.7e-3", 4.7e-3}, {"5e", 5.0},
                        {"5e+", 5.0},   {"5E-", 5.0},      {" -2e2 mm", -200}, {".5e1", 5.0},
                        {"5.e1", 50.0}, {"e5", 0.0},       {".e5", 0.0},       {"1e40", 1e40},
                        {"5ee1", 5.0},  {"5e1.5", 50.0},   {"5e+-1", 5.0},     {"1e0", 1.0},
                        {"7e005", 7e5}, {"+1e1", 10.0}};
  for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(Picture, ShownValueIsTheNumberTheFieldShows) {
  struct Case {
    Real Value;
    int Decimals;
    Real Shown;
  };
  // 123.45f is held slightly below 123.45, yet shows 123.5 because rounding starts from its
  // shortest decimal text.
  const Case cases[] = {
      {1.005f, 2, 1.01f}, {-2.5f, 0, -3}, {123.44f, 1, 123.4f}, {123.45f, 1, 123.5f}, {0.04f, 1, 0},
      {99.96f, 1, 100},   {7, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownValue(c.Value, c.Decimals), c.Shown) << c.Value << " with " << c.Decimals;
    // The same digits the picture prints.
    const std::string picture = c.Decimals == 0 ? "####" : "####." + std::string(c.Decimals, '#');
    // Rounding an already rounded value must change nothing: 1.005 and 1.01 both print 1.01.
    EXPECT_EQ(formatPicture(picture, c.Value), formatPicture(picture, c.Shown)) << c.Value;
  }
}

}  // namespace
}  // namespace common
