// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/search_guard.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace calculator {
namespace {

using Guard = SearchGuard<int>;

// The pass at which the guard says Repeats, for a sequence of states that
// runs into a cycle; -1 when it never does within the sequence.
long repeatsAt(const std::vector<int>& states, long maxPasses = 1000000) {
  Guard guard(maxPasses);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (guard.check(states[i]) == Guard::Verdict::Repeats) return static_cast<long>(i);
  return -1;
}

// A cycle of a few dozen states at most is caught one period after it
// starts, wherever it starts (Brent's method alone waits for the next power
// of two: a two-state cycle starting after 1000 passes ran up to 1000
// passes more).
TEST(SearchGuard, ShortCycleCaughtWithinTwoPeriods) {
  for (const long lead : {0L, 1L, 7L, 1000L, 5000L}) {
    for (const int period : {1, 2, 3, 17, 64}) {
      std::vector<int> states;
      for (long i = 0; i < lead; ++i) states.push_back(static_cast<int>(-1 - i));
      for (int i = 0; i < 4 * period; ++i) states.push_back(i % period);
      EXPECT_EQ(repeatsAt(states), lead + period) << "lead " << lead << " period " << period;
    }
  }
}

TEST(SearchGuard, LongCycleStillCaughtAndNoRepeatNoStop) {
  std::vector<int> states;
  for (int i = 0; i < 3000; ++i) states.push_back(i % 500);
  const long at = repeatsAt(states);
  EXPECT_GE(at, 500);
  EXPECT_LE(at, 2 * 512 + 500);

  std::vector<int> distinct;
  for (int i = 0; i < 5000; ++i) distinct.push_back(i);
  EXPECT_EQ(repeatsAt(distinct), -1);
}

TEST(SearchGuard, StopsAfterMaxPasses) {
  Guard guard(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(guard.check(i), Guard::Verdict::Go);
  EXPECT_EQ(guard.check(3), Guard::Verdict::TooManyPasses);
  EXPECT_EQ(guard.passes(), 3);
}

}  // namespace
}  // namespace calculator
