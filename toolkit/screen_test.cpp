// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/keys.hpp"
#include "platform/speaker.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace toolkit {
namespace {

using platform::Screen;
using test_support::dump;
using test_support::repeat;

// Drives the screen routines directly and checks what they leave in the emulated text screen:
// characters, attribute bytes and cursor. Window calls work on a stack that saves the cells under
// each window, so many cases open, draw, close and then compare the whole screen with an earlier
// copy. Screen, Windows, KeyHints, Input and Config are shared globals, so cases that loop over
// settings run SetUp again before each round. The default setting here is monochrome with sound
// on; a test that needs colour sets ColourDisplay first, because drawing reads it at the moment of
// the call.
class ToolkitScreenTest : public ToolkitTest<> {};

// The low four bits hold the foreground and the next three the background. A foreground of 16 or
// more asks for blinking: 23 on 0 gives 23 + 112 = 135, that is 0x87, colour 7 with the top bit
// set.
TEST_F(ToolkitScreenTest, TextAttributes) {
  EXPECT_EQ(textAttr(0, 7), 0x70);
  EXPECT_EQ(textAttr(7, 0), 0x07);
  EXPECT_EQ(textAttr(8, 0), 0x08);
  EXPECT_EQ(textAttr(14, 1), 0x1E);
  EXPECT_EQ(textAttr(23, 0), 0x87);  // blinking white
  // 20 + 16 * 3 + 112 = 180 = 0xB4: the blink bit, background 3, foreground 4.
  EXPECT_EQ(textAttr(16 + 4, 3), 0xB4);
}

TEST_F(ToolkitScreenTest, InitScreenDrawsTitleBarBackdropSeparatorAndStatusLine) {
  Texts.BannerText = " CANALIX v1.0 ";
  // Must be set before the drawing, since a monochrome display would replace 14 on 1 by 7 on 0.
  record::Config.ColourDisplay = 1;
  initScreen(14, 1, 1);
  EXPECT_EQ(cells(1, 1, 65), repeat("═", 65));
  // The banner has 14 characters and starts at column 80 - 14 = 66, which leaves one cell of the
  // title rule to its right.
  EXPECT_EQ(cells(1, 66, 14), " CANALIX v1.0 ");  // ends in column 79
  EXPECT_EQ(cells(1, 80, 1), "═");
  EXPECT_TRUE(attrs(1, 1, 80, 0x70));
  // The backdrop fills 22 rows from row 2. Row 23 belongs to it although windows end at row 22, so
  // the shadow of the lowest window still falls on the backdrop.
  for (int row = 2; row <= 23; ++row) {
    ASSERT_EQ(cells(row, 1, 1), "▒") << dump();
    ASSERT_TRUE(attrs(row, 1, 80, textAttr(14, 1)));
  }
  EXPECT_TRUE(attrs(24, 1, 80, 0x70));
  EXPECT_EQ(cells(24, 1, 3), "▄▄▄");
  EXPECT_EQ(cells(25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(attrs(25, 1, 80, 0x07));
  // drawBackdrop parks the cursor at row 2, column 1; initScreen moves it here afterwards.
  EXPECT_EQ(Screen.CursorRow, 25);
  EXPECT_EQ(Screen.CursorCol, 1);
  EXPECT_FALSE(Screen.CursorVisible);
  EXPECT_EQ(Windows.CurrentWindow.Fg, 14);
  EXPECT_EQ(Windows.CurrentWindow.Bg, 1);
}

TEST_F(ToolkitScreenTest, BackdropPatternsAndMonochrome) {
  struct Case {
    int Pattern;
    const char* Fill;
  };
  // Patterns outside 0 to 4 use the first fill character, a blank, instead of reading past the
  // string.
  const Case cases[] = {{0, " "}, {1, "▒"}, {2, "∙"}, {3, "·"}, {4, " "}, {5, " "}, {-1, " "}};
  for (const Case& c : cases) {
    drawBackdrop(14, 1, c.Pattern);
    EXPECT_EQ(cells(12, 40, 1), c.Fill) << c.Pattern;
    // Monochrome: white on black whatever was asked.
    EXPECT_EQ(attr(12, 40), 0x07);
    EXPECT_EQ(Screen.CursorRow, 2);
    EXPECT_EQ(Screen.CursorCol, 1);
  }
  EXPECT_EQ(Windows.CurrentWindow.Fg, 7);
  EXPECT_EQ(Windows.CurrentWindow.Bg, 0);
}

// An oversized window is not shifted to fit: it moves to the first row or column and takes the
// full extent. Height 20 at row 10 would end at row 29, past 22, so it becomes row 2 with height
// 21. Rows and columns are fitted independently of each other.
TEST_F(ToolkitScreenTest, WindowsAreFittedToTheWorkArea) {
  struct Case {
    int Top, Left, Height, Width;
    int FitTop, FitLeft, FitHeight, FitWidth;
  };
  const Case cases[] = {
      {5, 10, 6, 20, 5, 10, 6, 20},   // fits as asked
      {1, 10, 6, 20, 2, 10, 6, 20},   // top 1 opens at 2
      {22, 10, 1, 20, 2, 10, 2, 20},  // top below 21; too small for a frame
      {10, 10, 20, 20, 2, 10, 21, 20},
      {5, 60, 6, 30, 5, 1, 6, 79},  // 30 wide at left 60
      {5, 0, 6, 20, 5, 1, 6, 20},
      {5, 79, 6, 20, 5, 1, 6, 20},
      {2, 1, 21, 79, 2, 1, 21, 79},  // the largest window
      // Ending exactly on the last row or column of the work area keeps the
      // place asked for.
      {13, 10, 10, 20, 13, 10, 10, 20},
      {5, 60, 6, 20, 5, 60, 6, 20},
      {12, 50, 11, 30, 12, 50, 11, 30},
      {21, 78, 2, 2, 21, 78, 2, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    openWindow(c.Top, c.Left, c.Height, c.Width, 0, 7, "");
    const WindowRecord& w = Windows.CurrentWindow;
    EXPECT_EQ(w.Top, c.FitTop) << c.Top << "," << c.Left;
    EXPECT_EQ(w.Left, c.FitLeft);
    EXPECT_EQ(w.Height, c.FitHeight);
    EXPECT_EQ(w.Width, c.FitWidth);
    // The frame is where the window is.
    const int bottom = c.FitTop + c.FitHeight - 1, right = c.FitLeft + c.FitWidth - 1;
    EXPECT_EQ(cells(c.FitTop, c.FitLeft, 1), "┌") << dump();
    EXPECT_EQ(cells(c.FitTop, right, 1), "┐");
    EXPECT_EQ(cells(bottom, c.FitLeft, 1), "└");
    EXPECT_EQ(cells(bottom, right, 1), "┘");
    closeWindow();
    // The saved block is one row and one column larger than the window, so closing must bring back
    // the empty screen exactly, whatever place the fitting chose.
    EXPECT_EQ(Screen.Cells, platform::VideoMemory{}.Cells) << dump();
  }
}

TEST_F(ToolkitScreenTest, ThirdWindowAndSurplusCloseDrawNothing) {
  openWindow(3, 5, 10, 30, 0, 7, "A");
  openWindow(5, 10, 10, 30, 0, 7, "B");
  const platform::VideoMemory twoOpen = Screen;
  // A copy, not a reference: CurrentWindow is overwritten by later calls, and a reference would
  // only be compared with itself.
  const WindowRecord second = Windows.CurrentWindow;
  // With the stack full, openWindow returns before it saves or draws anything, so the second
  // window stays current and the next closeWindow closes that one.
  openWindow(8, 20, 5, 20, 0, 7, "C");
  EXPECT_EQ(Screen.Cells, twoOpen.Cells);
  EXPECT_EQ(Windows.OpenWindows, 2);
  EXPECT_EQ(Windows.CurrentWindow.Title, second.Title);
  closeWindow();
  closeWindow();
  EXPECT_EQ(Screen.Cells, platform::VideoMemory{}.Cells);
  EXPECT_EQ(Windows.CurrentWindow.Top, 0);
  EXPECT_EQ(Windows.CurrentWindow.Left, 0);
  // With no window open there is no saved block to restore, so the call must return before it
  // touches the stack index.
  closeWindow();
  EXPECT_EQ(Screen.Cells, platform::VideoMemory{}.Cells);
}

TEST_F(ToolkitScreenTest, MonochromeWindowIsBlackOnWhiteWithoutShadow) {
  drawBackdrop(7, 0, 1);
  const platform::VideoMemory before = Screen;
  openWindow(5, 10, 6, 20, 14, 1, "");
  for (int row = 5; row <= 10; ++row) EXPECT_TRUE(attrs(row, 10, 20, 0x70)) << row;
  // Right of and below the window the backdrop is untouched.
  for (int row = 5; row <= 11; ++row) EXPECT_EQ(Screen.at(row, 30), before.at(row, 30));
  // Row 11 and column 30 are where a colour display would put the shadow.
  for (int col = 10; col <= 30; ++col) EXPECT_EQ(Screen.at(11, col), before.at(11, col));
  EXPECT_EQ(Windows.CurrentWindow.Fg, 0);
  EXPECT_EQ(Windows.CurrentWindow.Bg, 7);
  // The stack keeps 14 on 1, and the black on white is applied to the current copy only.
  // closeWindow therefore has to apply it again when an outer window comes back.
  EXPECT_EQ(Windows.WindowStack[0].Window.Fg, 14);  // the request is kept
}

TEST_F(ToolkitScreenTest, ColourWindowCastsAShadow) {
  record::Config.ColourDisplay = 1;
  drawBackdrop(7, 1, 1);
  openWindow(5, 10, 6, 20, 14, 1, "");
  EXPECT_TRUE(attrs(5, 10, 20, textAttr(14, 1)));
  EXPECT_EQ(attr(5, 30), textAttr(7, 1));  // the shadow starts one row down
  // The window covers rows 5-10 and columns 10-29. The right-hand shadow is as tall as the window
  // but starts one row lower, so it also takes the corner cell at row 11, column 30.
  for (int row = 6; row <= 11; ++row) {
    EXPECT_EQ(attr(row, 30), 0x08) << row;
    EXPECT_EQ(cells(row, 30, 1), "▒");  // the characters stay visible
  }
  EXPECT_EQ(attr(11, 10), textAttr(7, 1));  // ...and one column in
  EXPECT_TRUE(attrs(11, 11, 19, 0x08));
  EXPECT_EQ(cells(11, 11, 19), repeat("▒", 19));
  closeWindow();
  for (int row = 5; row <= 11; ++row) EXPECT_TRUE(attrs(row, 1, 80, textAttr(7, 1))) << row;
}

TEST_F(ToolkitScreenTest, NestedWindowsGiveBackTheirColours) {
  struct Case {
    int ColourDisplay;
    int OuterFg, OuterBg;
  };
  // The second case asks for the same colours on a monochrome display, where the outer window must
  // come back as 0 on 7 and not as the 14 on 1 kept in the stack.
  for (const Case& c : {Case{1, 14, 1}, Case{0, 0, 7}}) {
    SetUp();
    record::Config.ColourDisplay = static_cast<common::Flag>(c.ColourDisplay);
    drawBackdrop(7, 0, 0);
    openWindow(3, 5, 10, 30, 14, 1, "A");
    openWindow(5, 10, 6, 20, 4, 7, "B");
    closeWindow();
    EXPECT_EQ(Windows.CurrentWindow.Title, "A");
    EXPECT_EQ(Windows.CurrentWindow.Fg, c.OuterFg);
    EXPECT_EQ(Windows.CurrentWindow.Bg, c.OuterBg);
    // The current printing colours have to follow the window that becomes current, not keep those
    // of the closed one.
    EXPECT_EQ(Windows.CurrentFg, c.OuterFg);
    closeWindow();
    EXPECT_EQ(Windows.CurrentWindow.Fg, 0);  // the whole screen, 0 on 0
    EXPECT_EQ(Windows.CurrentWindow.Bg, 0);
  }
}

TEST_F(ToolkitScreenTest, TitleIsCentredRoundingHalvesToEven) {
  const std::string title(17, 'T');
  openWindow(5, 10, 6, 30, 0, 7, title);
  // 10 + (30 - 17) / 2 = 16.5 rounds to the even 16; one column further right, 17.5 rounds to 18.
  // Rounding halves up would break the first case, cutting them off the second.
  EXPECT_EQ(cells(5, 15, 19), "─" + title + "─");  // starts at column 16
  closeWindow();
  openWindow(5, 11, 6, 30, 0, 7, title);
  EXPECT_EQ(cells(5, 17, 19), "─" + title + "─");  // starts at column 18
  closeWindow();
  openWindow(5, 10, 6, 30, 0, 7, "OK ?");  // (30 - 4) / 2 = 13 exactly
  EXPECT_EQ(cells(5, 23, 4), "OK ?");
}

TEST_F(ToolkitScreenTest, FrameStyles) {
  struct Case {
    int Style;
    const char* Top;
    const char* Side;
    const char* Bottom;
  };
  // Style 7 is outside 0 to 3 and falls back to the single-line frame.
  const Case cases[] = {
      {0, "┌──┐", "│", "└──┘"}, {1, "╔══╗", "║", "╚══╝"}, {2, "╓──╖", "║", "╙──╜"},
      {3, "╒══╕", "│", "╘══╛"}, {7, "┌──┐", "│", "└──┘"},
  };
  for (const Case& c : cases) {
    // A height and width of 4 leave a 2 by 2 interior, which drawFrame does not fill; only
    // openWindow blanks the area first.
    drawFrame(4, 6, 4, 4, 4, 7, c.Style);
    EXPECT_EQ(cells(4, 6, 4), c.Top) << c.Style;
    EXPECT_EQ(cells(5, 6, 1), c.Side);
    EXPECT_EQ(cells(6, 9, 1), c.Side);
    EXPECT_EQ(cells(7, 6, 4), c.Bottom);
    EXPECT_EQ(attr(7, 6), textAttr(4, 7));
    EXPECT_EQ(cells(5, 7, 2), "  ");  // inside untouched
  }
}

TEST_F(ToolkitScreenTest, PrintInWindowWrapsAtTheRightLimit) {
  openWindow(3, 10, 8, 20, 0, 7, "");  // inside: columns 11-28
  // The piece length is 20 - 1 - 5 = 14, so the 30 characters go out as 14, 14 and 2. Each
  // continuation starts at the same column as the first piece, not at the window's edge.
  printInWindow(1, 5, "abcdefghijklmnopqrstuvwxyz0123", 4, 7);
  EXPECT_EQ(cells(4, 15, 14), "abcdefghijklmn");
  EXPECT_EQ(cells(5, 15, 14), "opqrstuvwxyz01");
  EXPECT_EQ(cells(6, 15, 14), "23            ");
  EXPECT_EQ(attr(4, 15), textAttr(4, 7));
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(cells(row, 29, 1), "│") << dump();
  EXPECT_EQ(Windows.CurrentFg, 0);  // the window colours are current again
  EXPECT_EQ(Windows.CurrentBg, 7);

  // A text that exactly reaches the limit stays on its row.
  printInWindow(6, 1, std::string(18, 'x'), 0, 7);
  // Column 1 plus 18 characters exceeds the limit of 18, so the wrapping loop does run once, with
  // a piece of 20 - 1 - 1 = 18. The empty rest then goes to row 10 and must leave the bottom frame
  // intact.
  EXPECT_EQ(cells(9, 11, 19), std::string(18, 'x') + "│");
  EXPECT_EQ(cells(10, 10, 3), "└──");
}

TEST_F(ToolkitScreenTest, PrintingAtTheCursorAndThroughPictures) {
  openWindow(3, 10, 8, 40, 0, 7, "");
  printNumberInWindow(2, 2, "Sezione N\xf8 ##", 3, 0, 7);
  // Row 0 and column 0 together mean the cursor position, so this text continues right behind the
  // previous number. It depends on nothing else moving the cursor between the two calls.
  printNumberInWindow(0, 0, " diametro [mm] :####.##", 12.5, 4, 7);
  EXPECT_EQ(cells(5, 12, 36), "Sezione N°  3 diametro [mm] :  12.50");
  EXPECT_EQ(attr(5, 40), textAttr(4, 7));
  printNumberInWindow(3, 2, "Vb_#:###", 42, 0, 7);  // "_" prints the next character as it is
  EXPECT_EQ(cells(6, 12, 7), "Vb#: 42");
  printNumberInWindow(4, 2, "##.#", 1234.5f, 0, 7);  // does not fit
  EXPECT_EQ(cells(7, 12, 7), "%1234.5");
  EXPECT_FALSE(Screen.CursorVisible);
}

TEST_F(ToolkitScreenTest, AValueTooLongForItsWindowLeavesNothingBehind) {
  drawBackdrop(7, 0, 1);
  const platform::VideoMemory before = Screen;
  openWindow(3, 10, 8, 20, 0, 7, "");  // columns 10-29, the shadow in column 30
  printNumberInWindow(2, 12, "####.##", 3509127.8f, 0, 7);
  // Printing starts at column 10 + 12 = 22 and may reach column 30, the last one saved, which
  // leaves room for 9 characters.
  EXPECT_EQ(cells(5, 22, 9), "%3509127.");
  EXPECT_EQ(Screen.at(5, 31), before.at(5, 31));
  closeWindow();
  EXPECT_EQ(Screen.Cells, before.Cells);
}

TEST_F(ToolkitScreenTest, PrintAtKeepsInsideTheScreen) {
  printAt(3, 75, "abcdefghij", 7, 0);
  // Only six cells remain from column 75 to 80; the rest is dropped and does not run on into row
  // 4.
  EXPECT_EQ(cells(3, 75, 6), "abcdef");
  EXPECT_EQ(cells(4, 1, 4), "    ");
  const platform::VideoMemory before = Screen;
  // A row outside the screen ends the call before any cell is written, though the cursor is hidden
  // and the current colours are changed by then.
  printAt(26, 1, "x", 7, 0);
  printAt(-1, 5, "x", 7, 0);
  EXPECT_EQ(Screen.Cells, before.Cells);
}

TEST_F(ToolkitScreenTest, KeyHintsDrawOnceAndReplaceEachOther) {
  showKeyHints(0);
  EXPECT_EQ(cells(25, 1, 45), " ↑  precedente  ↓  successivo                ");
  EXPECT_TRUE(attrs(25, 1, 3, 0x70));
  EXPECT_TRUE(attrs(25, 4, 12, 0x07));
  EXPECT_TRUE(attrs(25, 16, 3, 0x70));
  EXPECT_EQ(Screen.CursorCol, 31);
  // Both arrow hints share the same columns, so drawing one kind clears the flag of the other.
  showKeyHints(1);
  EXPECT_EQ(cells(25, 1, 45), " ←  precedente  →  successivo                ");

  showKeyHints(2);
  EXPECT_EQ(cells(25, 46, 17), " Enter  seleziona");
  EXPECT_TRUE(attrs(25, 46, 7, 0x70));
  EXPECT_TRUE(attrs(25, 53, 10, 0x07));
  // A foreign character planted in the label shows whether the next call redraws: it survives only
  // if the flag suppresses the drawing.
  Screen.at(25, 47) = platform::makeCell('X', 0x70);
  showKeyHints(2);  // shown already: not drawn again
  EXPECT_EQ(cells(25, 46, 7), " Xnter ");
  showKeyHints(3);
  // The description is padded with blanks so that both hints are 17 cells wide and neither leaves
  // remains of the other.
  EXPECT_EQ(cells(25, 46, 17), " P  stampa       ");
  EXPECT_TRUE(attrs(25, 46, 3, 0x70));
  EXPECT_TRUE(attrs(25, 49, 14, 0x07));
  showKeyHints(2);
  EXPECT_EQ(cells(25, 46, 17), " Enter  seleziona");

  clearStatusLine();  // forgets them all
  EXPECT_EQ(cells(25, 1, 80), std::string(80, ' '));
  showKeyHints(2);
  EXPECT_EQ(cells(25, 46, 7), " Enter ");
  EXPECT_EQ(Screen.CursorRow, 25);
}

TEST_F(ToolkitScreenTest, EscHint) {
  Input.ExitAllowed = 1;
  showEscHint(1);
  EXPECT_EQ(cells(25, 64, 16), "     ESC  uscita");
  EXPECT_TRUE(attrs(25, 64, 4, 0x07));
  EXPECT_TRUE(attrs(25, 68, 5, 0x70));
  EXPECT_TRUE(attrs(25, 73, 7, 0x07));
  EXPECT_EQ(Screen.CursorCol, 64);

  showEscHint(0);
  EXPECT_EQ(cells(25, 64, 16), std::string(16, ' '));
  // The erased place is black on black, unlike the rest of the status line, which is 7 on 0.
  EXPECT_TRUE(attrs(25, 64, 16, 0x00));
  showEscHint(1);  // erased, so drawn again
  EXPECT_EQ(cells(25, 68, 5), " ESC ");

  clearStatusLine();
  showEscHint(2, 27);
  // The extra key is written as a raw character; code 27 appears as a left arrow in this character
  // set. The label grows to 9 cells and takes the place of the four leading blanks, so the
  // description still starts at column 73.
  EXPECT_EQ(cells(25, 64, 16), " ESC o ←  uscita");
  EXPECT_TRUE(attrs(25, 64, 9, 0x70));
  EXPECT_TRUE(attrs(25, 73, 7, 0x07));

  // With ExitAllowed 0 the place is erased instead.
  Input.ExitAllowed = 0;
  showEscHint(1);
  EXPECT_EQ(cells(25, 64, 16), std::string(16, ' '));
  EXPECT_TRUE(attrs(25, 64, 16, 0x00));
}

TEST_F(ToolkitScreenTest, StatusText) {
  showKeyHints(2);
  statusText(std::string(70, 'a') + std::string(20, 'b'));
  EXPECT_EQ(cells(25, 1, 80), std::string(70, 'a') + std::string(10, 'b'));
  EXPECT_TRUE(attrs(25, 1, 80, 0x07));
  // statusText clears the line first, which also forgets the hints; otherwise a later showKeyHints
  // would take the overwritten hint as still shown.
  EXPECT_FALSE(KeyHints.Select);
}

TEST_F(ToolkitScreenTest, BeepPlaysTwoNotesOnlyWithSound) {
  beep();
  EXPECT_EQ(Console.Tones, platform::parseMusic("o4l24ao4l24g"));
  ASSERT_EQ(Console.Tones.size(), 2u);
  EXPECT_DOUBLE_EQ(Console.Tones[0].Frequency, 1762.5);
  EXPECT_DOUBLE_EQ(Console.Tones[1].Frequency, 1584.6);
  record::Config.SoundOn = 0;
  beep();
  // Only values above zero switch the sound on, so a negative setting is silent too.
  record::Config.SoundOn = -1;
  beep();
  EXPECT_EQ(Console.Tones.size(), 2u);
}

TEST_F(ToolkitScreenTest, StatusMessageBlinksBeepsAndWaitsForAKey) {
  struct Case {
    int SoundOn;
    int Col, ShownAt;
    std::size_t Tones;
  };
  // A start column outside 1 to 78 is replaced by 1, hence 79 and 0 both show the text at the left
  // edge.
  const Case cases[] = {{1, 25, 25, 2}, {0, 25, 25, 0}, {1, 79, 1, 2}, {1, 0, 1, 2}};
  for (const Case& c : cases) {
    SetUp();
    record::Config.SoundOn = static_cast<common::Integer>(c.SoundOn);
    // The key has to be queued before the call, because statusMessage does not return until
    // readKey has one.
    Console.pause(2).keys("x");
    statusMessage(c.Col, "Dati immessi errati !");
    // While it waited the message blinked on row 25.
    const platform::VideoMemory& shown = Console.LastPresented;
    std::string text;
    for (int col = c.ShownAt; col < c.ShownAt + 21; ++col)
      text += static_cast<char>(shown.charAt(25, col));
    EXPECT_EQ(text, "Dati immessi errati !") << c.Col;
    EXPECT_EQ(shown.attrAt(25, c.ShownAt), 0x87);
    EXPECT_EQ(Console.Tones.size(), c.Tones);
    EXPECT_GT(Console.Polls, 100);  // the pause of two seconds was waited out
    EXPECT_EQ(Input.LastKey, "x");
    EXPECT_EQ(cells(25, 1, 80), std::string(80, ' '));
  }
}

TEST_F(ToolkitScreenTest, ClockOnRow24) {
  platform::ScriptedConsole late(10 * 3600 + 59 * 60 + 59.5);  // 10:59:59.5
  platform::setConsole(&late);
  drawBackdrop(7, 0, 0);
  // Set after drawBackdrop, which moves the cursor itself.
  Screen.CursorRow = 12;
  Screen.CursorCol = 33;
  showClock();
  // Only hours and minutes are shown; with the brackets they fill columns 74-80, and column 73
  // still holds the separator.
  EXPECT_EQ(cells(24, 73, 8), "▄[10:59]");
  EXPECT_TRUE(attrs(24, 74, 7, 0x70));
  EXPECT_EQ(Screen.CursorRow, 12);  // the cursor is put back
  EXPECT_EQ(Screen.CursorCol, 33);

  // One second from 10:59:59.5 passes the full minute, so the key wait itself has to redraw the
  // clock.
  late.pause(1).keys("k");
  readKey();
  EXPECT_EQ(cells(24, 74, 7), "[11:00]");
  EXPECT_EQ(late.LastPresented.charAt(24, 79), '0');  // shown before the key came
  EXPECT_EQ(Screen.CursorRow, 12);
  EXPECT_EQ(Screen.CursorCol, 33);
}

}  // namespace
}  // namespace toolkit
