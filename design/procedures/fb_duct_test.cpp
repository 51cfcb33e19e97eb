// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/fb_duct.hpp"

#include <gtest/gtest.h>

#include <array>

namespace design {
namespace {

constexpr TableCell D(int row) {
  return {row, false};
}
constexpr TableCell L(int row) {
  return {row, true};
}

TEST(SectionTable, NextCellByTheKeyThatEndedTheEntry) {
  struct Case {
    int Rows;
    TableCell From;
    TableKey Key;
    std::optional<TableCell> To;  // nullopt: the table is finished
  };
  using K = TableKey;
  const Case cases[] = {
      // From a diameter.
      {3, D(1), K::Enter, std::nullopt},
      {3, D(1), K::Up, D(3)},
      {3, D(2), K::Up, D(1)},
      {3, D(3), K::Down, D(1)},
      {3, D(1), K::Down, D(2)},
      {3, D(2), K::BackTab, L(1)},
      {3, D(1), K::BackTab, L(3)},
      {3, D(2), K::Tab, L(2)},
      {3, D(3), K::Other, L(3)},
      // From a length.
      {3, L(3), K::Enter, std::nullopt},
      {3, L(1), K::Up, L(3)},
      {3, L(3), K::Down, L(1)},
      {3, L(3), K::Tab, D(1)},
      {3, L(1), K::Tab, D(2)},
      {3, L(2), K::BackTab, D(2)},
      {3, L(2), K::Other, D(3)},
      {3, L(3), K::Other, std::nullopt},
      // One row: up and down stay on it.
      {1, D(1), K::Up, D(1)},
      {1, D(1), K::Down, D(1)},
      {1, L(1), K::Up, L(1)},
      {1, L(1), K::Tab, D(1)},
      {1, D(1), K::BackTab, L(1)},
      {16, L(16), K::Down, L(1)},
      {16, D(1), K::Up, D(16)},
  };
  for (const Case& c : cases) {
    const std::optional<TableCell> to = nextCell(c.From, c.Key, c.Rows);
    EXPECT_EQ(to, c.To) << c.Rows << " rows, from row " << c.From.Row
                        << (c.From.Length ? " length" : " diameter") << ", key "
                        << static_cast<int>(c.Key);
  }
}

TEST(SectionTable, FirstRowNotFilledIn) {
  std::array<Real, 5> d{0, 50, 80, 60, 0};
  std::array<Real, 5> l{0, 100, 60, 0, 0};
  EXPECT_EQ(firstEmptySection(2, d, l), 0);
  EXPECT_EQ(firstEmptySection(3, d, l), 3);  // a length still 0
  EXPECT_EQ(firstEmptySection(4, d, l), 3);  // the scan stops at the first
  d[1] = 0;
  EXPECT_EQ(firstEmptySection(1, d, l), 1);  // a diameter still 0
  // Index 0 is no section.
  d[1] = 50;
  l[0] = d[0] = 0;
  EXPECT_EQ(firstEmptySection(2, d, l), 0);
}

}  // namespace
}  // namespace design
