// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>

#include "common/real.hpp"

// The section table of the Fb calculation, apart from the screen: where the
// cursor goes from a cell, by the key that ended its entry, and the check
// that every row was filled in.
namespace design {

using common::Real;

// The keys that end a cell's entry (Esc, which abandons the table, is the
// caller's). Other stands for any further key that might end an entry.
enum class TableKey { Enter, Up, Down, Tab, BackTab, Other };

struct TableCell {
  int Row;      // 1..rows
  bool Length;  // false: the diameter
  friend bool operator==(const TableCell&, const TableCell&) = default;
};

// The cell that follows `cell` of a table of `rows` rows; nullopt when the
// key finishes the table. Moves past the first or the last row wrap round.
std::optional<TableCell> nextCell(TableCell cell, TableKey key, int rows);

// The first of the rows 1..rows whose diameter or length is 0, or 0 when
// every row has both.
int firstEmptySection(int rows, std::span<const Real> secD, std::span<const Real> secL);

}  // namespace design
