// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/real.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "common/error_testing.hpp"

namespace common {
namespace {

// Runs each failing call in its own lambda and yields the error number it raised, to be compared
// with an Err value.
constexpr auto errorOf = [](auto&& f) { return errorNumberOf(f); };

TEST(Real, StoresRoundedToNearest32BitReal) {
  // The double 0.1 is a different number from 0.1f, so this holds only if the result was really
  // narrowed.
  EXPECT_EQ(toReal(0.1), 0.1f);
  EXPECT_EQ(toReal(-2.5), -2.5f);
  EXPECT_EQ(toReal(FLT_MAX), FLT_MAX);
  // Just above FLT_MAX but below the rounding threshold still fits.
  EXPECT_EQ(toReal(0x1.fffffefp127), FLT_MAX);
}

TEST(Real, ValuesThatDoNotFitRaiseOverflow) {
  EXPECT_EQ(errorOf([] { toReal(1e39); }), Err::Overflow);
  EXPECT_EQ(errorOf([] { toReal(-1e39); }), Err::Overflow);
  // The limit itself must already raise: as a tie it would round up to infinity.
  EXPECT_EQ(errorOf([] { toReal(0x1.ffffffp127); }), Err::Overflow);
  EXPECT_EQ(errorOf([] { toReal(std::numeric_limits<double>::infinity()); }), Err::Overflow);
  EXPECT_EQ(errorOf([] { toReal(std::nan("")); }), Err::Overflow);
}

TEST(Real, CountsRoundHalfToEven) {
  struct Case {
    double In;
    int Out;
  };
  // The first entry names Case because the list's element type is deduced from it; bare braces
  // give nothing to deduce from.
  for (const Case c : {Case{2.5, 2},
                       {3.5, 4},
                       {0.5, 0},
                       {1.5, 2},
                       {-2.5, -2},
                       {-1.5, -2},
                       {2.4999, 2},
                       {2.5001, 3},
                       {16.0, 16},
                       {1000.0, 1000},
                       {32767.0, 32767},
                       {-32768.0, -32768}})
    EXPECT_EQ(roundCount(c.In), c.Out) << c.In;
  // Halfway between the odd 32767 and the even 32768, so it rounds out of range.
  EXPECT_EQ(errorOf([] { roundCount(32767.5); }), Err::Overflow);
  EXPECT_EQ(errorOf([] { roundCount(1e9); }), Err::Overflow);
  EXPECT_EQ(errorOf([] { roundCount(std::nan("")); }), Err::Overflow);
}

TEST(Real, CheckedArithmeticRaisesNumberedErrors) {
  EXPECT_EQ(checkedSqrt(2.25), 1.5);
  // Zero is accepted here, while checkedLog refuses it.
  EXPECT_EQ(checkedSqrt(0.0), 0.0);
  EXPECT_EQ(errorOf([] { checkedSqrt(-1e-30); }), Err::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { checkedSqrt(std::nan("")); }), Err::IllegalFunctionCall);
  // exp already rounds its result, so the logarithm is compared within a few units in the last
  // place, not exactly.
  EXPECT_DOUBLE_EQ(checkedLog(std::exp(2.0)), 2.0);
  EXPECT_EQ(errorOf([] { checkedLog(0.0); }), Err::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { checkedLog(-3.0); }), Err::IllegalFunctionCall);
  EXPECT_EQ(checkedDiv(1.0, 4.0), 0.25);
  EXPECT_EQ(errorOf([] { checkedDiv(1.0, 0.0); }), Err::DivisionByZero);
  // Negative zero compares equal to 0.0, so this raises too instead of giving NaN.
  EXPECT_EQ(errorOf([] { checkedDiv(0.0, -0.0); }), Err::DivisionByZero);
}

TEST(Real, NumberedErrorCarriesItsNumber) {
  // Built directly, without being raised, to check that the number and the text agree.
  const NumberedError e(Err::DiskFull);
  EXPECT_EQ(e.number(), 61);
  EXPECT_STREQ(e.what(), "numbered error 61");
}

}  // namespace
}  // namespace common
