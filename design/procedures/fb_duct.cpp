// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/fb_duct.hpp"

namespace design {

namespace {

// Rows count from 1, so with 5 rows, row 1 or anything below it wraps to row 5.
int previous(int row, int rows) {
  return row <= 1 ? rows : row - 1;
}

int following(int row, int rows) {
  return row >= rows ? 1 : row + 1;
}

}  // namespace

std::optional<TableCell> nextCell(TableCell cell, TableKey key, int rows) {
  const int i = cell.Row;
  // Tested before the column is looked at, so Enter finishes the table from a diameter as well as
  // from a length, whatever the row.
  if (key == TableKey::Enter) return std::nullopt;
  if (!cell.Length) {
    switch (key) {
      case TableKey::Up:
        return TableCell{previous(i, rows), false};
      case TableKey::Down:
        return TableCell{following(i, rows), false};
      case TableKey::BackTab:
        return TableCell{previous(i, rows), true};
      default:
        // Tab and Other both go on to the length of the same row.
        return TableCell{i, true};
    }
  }
  switch (key) {
    case TableKey::Up:
      return TableCell{previous(i, rows), true};
    case TableKey::Down:
      return TableCell{following(i, rows), true};
    case TableKey::Tab:
      // Unlike Other, Tab on the last length wraps to the diameter of row 1 and leaves the table
      // open.
      return TableCell{following(i, rows), false};
    case TableKey::BackTab:
      return TableCell{i, false};
    default:
      // Any other key that ends a length moves on like reading the table
      // through, and the last length then ends it.
      if (i >= rows) return std::nullopt;
      return TableCell{i + 1, false};
  }
}

// Element 0 is skipped, so both spans need at least rows + 1 elements.
int firstEmptySection(int rows, std::span<const Real> secD, std::span<const Real> secL) {
  for (int i = 1; i <= rows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (secD[k] == 0 || secL[k] == 0) return i;
  }
  return 0;
}

}  // namespace design
