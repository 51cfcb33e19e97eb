// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/line_entry.hpp"

#include <algorithm>

#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "platform/video_memory.hpp"

namespace platform {

namespace {

constexpr int CellCount = ScreenRows * ScreenCols;

// Positions as cell numbers from 0, so that the entry runs on over row ends.
int cellNumber(int row, int col) {
  return (row - 1) * ScreenCols + (col - 1);
}

void putCursor(int number) {
  if (number >= CellCount) {  // behind the last cell of the screen
    Screen.CursorRow = ScreenRows;
    Screen.CursorCol = ScreenCols + 1;
  } else {
    Screen.CursorRow = number / ScreenCols + 1;
    Screen.CursorCol = number % ScreenCols + 1;
  }
}

Cell& cellAt(int number) {
  return Screen.Cells[static_cast<std::size_t>(number)];
}

}  // namespace

std::string enterLine(unsigned char attr, std::size_t maxLength, DecimalComma comma) {
  const int start = cellNumber(Screen.CursorRow, Screen.CursorCol);
  const std::size_t room =
      std::min(maxLength, static_cast<std::size_t>(std::max(0, CellCount - start)));
  // The cursor shows while the user types, and is put back as it was also
  // when a key wait ends by an exception.
  struct CursorShown {
    bool Before = Screen.CursorVisible;
    CursorShown() { Screen.CursorVisible = true; }
    ~CursorShown() { Screen.CursorVisible = Before; }
  } cursorShown;
  std::string text;
  auto erase = [&](std::size_t count) {
    for (; count > 0; --count) {
      text.pop_back();
      cellAt(start + static_cast<int>(text.size())) = makeCell(' ', attr);
    }
  };
  for (;;) {
    putCursor(start + static_cast<int>(text.size()));
    std::string key = pollKey(WaitForever);
    if (comma == DecimalComma::IsPoint && key == ",") key = ".";
    if (key == dos::Enter) break;
    if (key == dos::Backspace || key == "\x7f" || key == dos::Left) {
      if (!text.empty()) erase(1);
    } else if (key == dos::Esc) {
      erase(text.size());
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != '\x7f' &&
               text.size() < room) {
      cellAt(start + static_cast<int>(text.size())) =
          makeCell(static_cast<unsigned char>(key[0]), attr);
      text += key;
    }
  }
  return text;
}

}  // namespace platform
