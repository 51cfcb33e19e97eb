// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/rectangular_section.hpp"
#include "design/procedures/rectangular_section_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "common/picture.hpp"

namespace design {
namespace {

const Real Pi = static_cast<Real>(4 * std::atan(1.0));

struct Case {
  Real Dt, Ls, As;                // as typed, 0 to be found
  double WantDt, WantLs, WantAs;  // the completed section
  double WantSt;                  // mm2
  double Within;
};

TEST(CompleteSection, CompletesWhatIsMissing) {
  const Case cases[] = {
      // A diameter alone: a square of the circle's area.
      {80, 0, 0, 80, 70.89816, 70.89816, 5026.548, 5e-4},
      // A diameter and one side: the other side.
      {80, 100, 0, 80, 100, 50.26548, 5026.548, 5e-4},
      {80, 0, 40, 80, 125.6637, 40, 5026.548, 5e-4},
      // No diameter: the rectangle's, or a square's of the one side given.
      {0, 100, 50, 79.78845, 100, 50, 5000, 5e-4},
      {0, 0, 50, 56.41896, 50, 50, 2500, 5e-4},
      {0, 50, 0, 56.41896, 50, 50, 2500, 5e-4},
      // Everything given: nothing is recalculated, the area is the circle's.
      {80, 100, 100, 80, 100, 100, 5026.548, 5e-4},
      // Nothing given: a square of side 0.
      {0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dt << " " << c.Ls << " " << c.As);
    const std::optional<SectionValues> s = completeSection(c.Dt, c.Ls, c.As, Pi);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->Dt, c.WantDt, c.Within);
    EXPECT_NEAR(s->Ls, c.WantLs, c.Within);
    EXPECT_NEAR(s->As, c.WantAs, c.Within);
    EXPECT_NEAR(s->St, c.WantSt, c.Within);
  }
}

TEST(CompleteSection, RefusesANegativeDiameter) {
  EXPECT_FALSE(completeSection(-1, 100, 50, Pi));
}

// The form takes 0 to 9999999 in each field (its range starts at 0, so it
// is not enforced) and no minus sign: the smallest and the largest values
// it lets through give finite values, never an error.
TEST(CompleteSection, FiniteAtTheFormsLimits) {
  const Real big = 9999999, tiny = 0.000001f;
  struct Limit {
    Real Dt, Ls, As;
  };
  const Limit limits[] = {
      {big, 0, 0},    {big, tiny, 0},  {big, 0, tiny},  {big, tiny, big}, {tiny, big, 0},
      {tiny, 0, big}, {tiny, 0, 0},    {0, big, big},   {0, tiny, tiny},  {0, big, 0},
      {0, tiny, 0},   {1000, tiny, 0}, {0, 1000, 1000},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(testing::Message() << l.Dt << " " << l.Ls << " " << l.As);
    const std::optional<SectionValues> s = completeSection(l.Dt, l.Ls, l.As, Pi);
    ASSERT_TRUE(s);
    for (Real v : {s->Dt, s->Ls, s->As, s->St}) {
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_GT(v, 0);
    }
  }
}

TEST(ResultPicture, AValueTooLongForTheWindowInExponentForm) {
  const char* const picture = "Lunghezza dei condotti       [mm] Lv :######.##";
  const std::string label = "Lunghezza dei condotti       [mm] Lv :";
  struct Case {
    Real Value;
    std::string Shown;
  };
  const Case cases[] = {
      {300.63f, "   300.63"},
      {-169.968f, "  -169.97"},
      // Too long for the field: "%" and the whole value, as long as it ends
      // within the room.
      {1000000, "%1000000.00"},
      {12345678.0f, "%12345678.00"},
      // Longer: the value in exponent form, to the end of the room.
      {123456789.0f, "%1.23457E+08"},
      {2.362e10f, "%2.36200E+10"},
      {-7.85398e11f, "%-7.8540E+11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    const std::string line = common::formatPicture(resultPicture(picture, c.Value, 50), c.Value,
                                                   common::Underscore::Literal);
    EXPECT_EQ(line, label + c.Shown);
    EXPECT_LE(line.size(), 50u);
  }
}

}  // namespace
}  // namespace design
