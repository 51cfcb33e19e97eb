// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/video_memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Checks the screen primitives by painting, changing and reading back the one global Screen. As
// the tests share it, the fixture puts it back to its start-up state before and after each of
// them. Several tests paint a pattern first and keep a full copy, then compare against that copy
// to find cells changed by mistake.
class VideoMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen = {}; }
  void TearDown() override { Screen = {}; }

  // Every cell a different character and attribute, so that a misplaced copy shows.
  static void paintDistinct() {
    // Character and attribute together identify the cell. Row 1, column 8 and row 2, column 1 both
    // get character 15, but attributes 25 and 5. Large attribute sums wrap in the cast: row 25,
    // column 80 gives 265, stored as 9.
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col)
        Screen.at(row, col) = makeCell(static_cast<unsigned char>(row * 7 + col),
                                       static_cast<unsigned char>(row + col * 3));
  }
};

TEST_F(VideoMemoryTest, StartsBlankOnLightGreyWithHiddenCursorAtHome) {
  // 0x07 is light grey on black, 0x20 the blank.
  for (Cell cell : Screen.Cells) ASSERT_EQ(cell, 0x0720);
  EXPECT_EQ(Screen.CursorRow, 1);
  EXPECT_EQ(Screen.CursorCol, 1);
  EXPECT_FALSE(Screen.CursorVisible);
}

TEST_F(VideoMemoryTest, CellHoldsCharacterLowAndAttributeHigh) {
  Screen.at(25, 80) = makeCell(0xDB, 0x9E);
  EXPECT_EQ(Screen.Cells.back(), 0x9EDB);
  EXPECT_EQ(Screen.charAt(25, 80), 0xDB);
  EXPECT_EQ(Screen.attrAt(25, 80), 0x9E);
  Screen.at(2, 1) = makeCell('A', 0x1F);
  // Row 2 starts right after the 80 cells of row 1, at index 80; 'A' is 0x41.
  EXPECT_EQ(Screen.Cells[80], 0x1F41);
}

TEST_F(VideoMemoryTest, SaveCopiesRectangleRowAfterRow) {
  paintDistinct();
  std::vector<Cell> buffer(6);
  // The rectangle ends exactly in the corner at 25,80, so an off-by-one in the bounds or the row
  // step would show.
  QSAVE(24, 78, 2, 3, buffer.data());
  EXPECT_EQ(buffer, (std::vector<Cell>{Screen.at(24, 78), Screen.at(24, 79), Screen.at(24, 80),
                                       Screen.at(25, 78), Screen.at(25, 79), Screen.at(25, 80)}));
}

TEST_F(VideoMemoryTest, RestoreAfterFillPutsTheAreaBackExactly) {
  paintDistinct();
  const VideoMemory before = Screen;
  std::vector<Cell> buffer(11 * 31);
  QSAVE(5, 10, 11, 31, buffer.data());
  QFILL(5, 10, 11, 31, ' ', 0x30);
  // The strip covers rows 6 to 15 of column 40, the last column of the filled area, so the restore
  // has to undo both changes.
  QATTR(6, 40, 10, 1, 0x08);
  EXPECT_EQ(Screen.at(5, 10), makeCell(' ', 0x30));
  EXPECT_EQ(Screen.at(15, 40), makeCell(' ', 0x08));
  // Row 16 and column 41 lie just outside the area, which spans rows 5 to 15 and columns 10 to 40.
  EXPECT_EQ(Screen.at(16, 40), before.at(16, 40));
  EXPECT_EQ(Screen.at(5, 41), before.at(5, 41));
  QREST(5, 10, 11, 31, buffer.data());
  EXPECT_EQ(Screen, before);
}

TEST_F(VideoMemoryTest, AttrChangesOnlyAttributesInsideTheRectangle) {
  paintDistinct();
  const VideoMemory before = Screen;
  QATTR(2, 2, 2, 2, 0x70);
  for (int row = 1; row <= 4; ++row)
    for (int col = 1; col <= 4; ++col) {
      bool inside = row >= 2 && row <= 3 && col >= 2 && col <= 3;
      EXPECT_EQ(Screen.charAt(row, col), before.charAt(row, col));
      EXPECT_EQ(Screen.attrAt(row, col), inside ? 0x70 : before.attrAt(row, col));
    }
}

TEST_F(VideoMemoryTest, EmptyRectanglesTouchNothing) {
  paintDistinct();
  const VideoMemory before = Screen;
  // No rows in one call, no columns in the other: either alone makes the rectangle empty.
  QFILL(1, 1, 0, 80, 'x', 0x4F);
  QATTR(1, 1, 25, 0, 0x4F);
  EXPECT_EQ(Screen, before);
}

TEST_F(VideoMemoryTest, RectangleOffTheScreenIsAProgrammingError) {
  Cell buffer[4];
  // Each call breaks a different edge: the first reaches row 26, the second column 81, the third
  // starts at row 0.
  EXPECT_DEBUG_DEATH(QFILL(25, 1, 2, 1, 'x', 7), "");
  EXPECT_DEBUG_DEATH(QSAVE(1, 80, 1, 2, buffer), "");
  EXPECT_DEBUG_DEATH(QATTR(0, 1, 1, 1, 7), "");
}

TEST_F(VideoMemoryTest, WriteTextClipsAtColumn80AndLeavesCursorBehind) {
  writeText(3, 78, "abcdef", 0x1E);
  // The 77 blanks before the text take one byte each in UTF-8, so byte offset 77 is column 78.
  EXPECT_EQ(rowText(3).substr(77), "abc");
  EXPECT_EQ(Screen.attrAt(3, 80), 0x1E);
  EXPECT_EQ(Screen.at(4, 1), BlankCell);
  EXPECT_EQ(Screen.CursorRow, 3);
  EXPECT_EQ(Screen.CursorCol, 81);

  writeText(5, 10, "xy", 7);
  EXPECT_EQ(Screen.CursorCol, 12);
  writeText(Screen.CursorRow, Screen.CursorCol, "z", 7);
  EXPECT_EQ(rowText(5).substr(9, 3), "xyz");
  writeText(3, 81, "lost", 7);  // at the cursor behind the last column: nothing fits
  EXPECT_EQ(Screen.at(4, 1), BlankCell);
}

TEST_F(VideoMemoryTest, ClearScreenFillsAndHomesCursor) {
  writeText(10, 10, "text", 7);
  clearScreen(0x17);
  for (Cell cell : Screen.Cells) ASSERT_EQ(cell, makeCell(' ', 0x17));
  EXPECT_EQ(Screen.CursorRow, 1);
  EXPECT_EQ(Screen.CursorCol, 1);
}

TEST_F(VideoMemoryTest, DumpShowsGlyphsAsUtf8) {
  writeText(1, 1, "\xDA\xC4\xBF \x18\x19\x1A\x1B \x9C\x85", 7);
  // The text gives 11 glyphs, and 69 blanks fill the row to 80.
  EXPECT_EQ(rowText(1), "┌─┐ ↑↓→← £à" + std::string(69, ' '));
  std::string dump = screenDump();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), rowText(1));
}

}  // namespace
}  // namespace platform
