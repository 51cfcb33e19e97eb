// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/line_entry.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"
#include "platform/scripted_console.hpp"

namespace platform {
namespace {

// Runs enterLine against a scripted keyboard and checks the returned text, the cells left on
// Screen and the cursor. Each test queues its keys first, because the entry then runs in one call
// until Enter or the end of the script. Screen and the installed console are global, so they are
// set up before each test and reset after it, while Keys still exists.
class LineEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen = {};
    setConsole(&Keys);
  }
  void TearDown() override {
    setConsole(nullptr);
    Screen = {};
  }
  // Types the script at row, col and returns what the entry gave.
  std::string enterAt(int row, int col, unsigned char attr = 7, std::size_t maxLength = 255) {
    Screen.CursorRow = row;
    Screen.CursorCol = col;
    return enterLine(attr, maxLength);
  }
  ScriptedConsole Keys;
};

TEST_F(LineEntryTest, EditingKeys) {
  struct Case {
    std::vector<std::string> Keys;
    std::string Text;
  };
  const Case cases[] = {
      {{"1", "2", ".", "5", "\r"}, "12.5"},
      {{"\r"}, ""},
      {{"1", "2", "\b", "3", "\r"}, "13"},
      {{"1", "2", "\x7f", "\r"}, "1"},
      {{"1", "2", dos::Left, dos::Left, dos::Left, "9", "\r"}, "9"},
      {{"\b", "\b", "7", "\r"}, "7"},
      {{"a", "b", "c", "\x1b", "x", "\r"}, "x"},
      {{"4", dos::Up, dos::F1, dos::Del, dos::Right, "\t", "\x01", "0", "\r"}, "40"},
      {{" ", "2", " ", "m", "m", "\r"}, " 2 mm"},
      {{"\x9c", "\x85", "\r"}, "\x9c\x85"},
  };
  for (const Case& c : cases) {
    // The screen must be blank again for each case. The script is not reset here; it is empty
    // because each case uses up its own keys.
    SetUp();
    // Each string is queued as one key, so the two bytes of dos::Left arrive together; keys()
    // would split them.
    for (const std::string& key : c.Keys) Keys.key(key);
    EXPECT_EQ(enterAt(5, 34), c.Text);
    // What is left on the screen is exactly the accepted text.
    std::string shown;
    // Ten columns are more than the longest text here, so a character left behind the entry would
    // show, and the padding length cannot go below zero.
    for (int col = 34; col < 44; ++col) shown += static_cast<char>(Screen.charAt(5, col));
    EXPECT_EQ(shown, c.Text + std::string(10 - c.Text.size(), ' '));
    EXPECT_EQ(Screen.CursorCol, 34 + static_cast<int>(c.Text.size()));
    EXPECT_EQ(Keys.keysLeft(), 0u);
  }
}

TEST_F(LineEntryTest, ANumbersCommaIsItsDecimalPoint) {
  Keys.keys("12,5\r");
  Screen.CursorRow = 5;
  Screen.CursorCol = 34;
  EXPECT_EQ(enterLine(7, MaxLineEntry, DecimalComma::IsPoint), "12.5");
  EXPECT_EQ(rowText(5).substr(33, 5), "12.5 ");
  // Elsewhere a comma is a comma.
  Keys.keys("12,5\r");
  EXPECT_EQ(enterAt(6, 34), "12,5");
}

TEST_F(LineEntryTest, EchoesInTheGivenAttributeAndShowsTheCursorMeanwhile) {
  Keys.keys("ab").key(dos::Backspace).keys("\r");
  // The old cell has another attribute, so the check below proves that the deletion wrote the
  // blank in 0x17.
  Screen.at(5, 11) = makeCell('z', 0x4F);
  EXPECT_EQ(enterAt(5, 10, 0x17), "a");
  EXPECT_EQ(Screen.at(5, 10), makeCell('a', 0x17));
  EXPECT_EQ(Screen.at(5, 11), makeCell(' ', 0x17));  // deleted in the entry's colours
  // LastPresented is the copy from the last key wait, when "a" stood alone and Enter was still to
  // come.
  EXPECT_TRUE(Keys.LastPresented.CursorVisible);
  EXPECT_EQ(Keys.LastPresented.CursorCol, 11);
  EXPECT_FALSE(Screen.CursorVisible);
  EXPECT_EQ(Keys.Presents, Keys.Polls);  // each key wait showed the screen
}

TEST_F(LineEntryTest, AtMost255Characters) {
  Keys.keys(std::string(300, '7')).keys("\r");
  Screen.CursorRow = 2;
  Screen.CursorCol = 1;
  EXPECT_EQ(enterLine(7), std::string(255, '7'));
  // The entry starts at cell 80, so its 255th character is in cell 334: 334 / 80 gives row 5, and
  // remainder 14 gives column 15.
  EXPECT_EQ(Screen.charAt(5, 15), '7');  // 255th: row 2 + 3 rows + 15
  EXPECT_EQ(Screen.charAt(5, 16), ' ');
}

TEST_F(LineEntryTest, LongEntryRunsOnToTheNextRowAndBackspaceFollowsIt) {
  // "abc" fills columns 78 to 80 and "de" goes to row 6; the three deletions go back over the row
  // end and free column 80.
  Keys.keys("abcde").key(dos::Backspace).key(dos::Backspace).key(dos::Backspace).keys("\r");
  EXPECT_EQ(enterAt(5, 78), "ab");
  EXPECT_EQ(rowText(5).substr(77), "ab ");
  EXPECT_EQ(rowText(6).substr(0, 3), "   ");
  EXPECT_EQ(Screen.CursorRow, 5);
  EXPECT_EQ(Screen.CursorCol, 80);

  Keys.keys("xyz\r");
  EXPECT_EQ(enterAt(7, 80), "xyz");
  EXPECT_EQ(rowText(7).substr(79), "x");
  EXPECT_EQ(rowText(8).substr(0, 3), "yz ");
  EXPECT_EQ(Screen.CursorRow, 8);
  EXPECT_EQ(Screen.CursorCol, 3);
}

TEST_F(LineEntryTest, NeverWritesBeyondTheLastCell) {
  Keys.keys("abc\r");
  // Two cells are left, so "c" is dropped. The cursor then has no cell to stand on and is put in
  // column 81.
  EXPECT_EQ(enterAt(25, 79), "ab");
  EXPECT_EQ(rowText(25).substr(78), "ab");
  EXPECT_EQ(Screen.CursorRow, 25);
  EXPECT_EQ(Screen.CursorCol, 81);

  Keys.keys("q\r");
  EXPECT_EQ(enterAt(25, 81), "");  // the cursor already stood behind the screen
}

TEST_F(LineEntryTest, EscClearsEverythingAlsoAcrossRows) {
  // Four characters fit on row 3 and two go to row 4, so Esc must erase back over the row end.
  Keys.keys("abcdef\x1b\r");
  EXPECT_EQ(enterAt(3, 77), "");
  EXPECT_EQ(rowText(3).substr(76), "    ");
  EXPECT_EQ(rowText(4).substr(0, 3), "   ");
  EXPECT_EQ(Screen.CursorRow, 3);
  EXPECT_EQ(Screen.CursorCol, 77);
}

TEST_F(LineEntryTest, ACursorShownBeforeStaysShownAndExhaustionRestoresIt) {
  Screen.CursorVisible = true;
  Keys.keys("1\r");
  enterAt(1, 1);
  EXPECT_TRUE(Screen.CursorVisible);
  Screen.CursorVisible = false;
  // Without an Enter the third key wait throws, and the cursor must be hidden again while the
  // exception leaves enterLine.
  Keys.keys("12");
  EXPECT_THROW(enterAt(1, 1), ScriptExhausted);
  EXPECT_FALSE(Screen.CursorVisible);
}

}  // namespace
}  // namespace platform
