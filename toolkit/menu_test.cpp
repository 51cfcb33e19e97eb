// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "platform/keys.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace toolkit {
namespace {

namespace dos = platform::dos;
using platform::Screen;
using test_support::dump;

// The main menu of tunedport: 3, 9, 34 columns wide, 12 rows high; entry n on
// screen row 3 + n, its text from column 10, the bar over columns 10-41.
class ToolkitMenuTest : public ToolkitTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    record::Config.ColourDisplay = 1;
    drawBackdrop(7, 1, 1);
    Background = Screen;
  }
  static void fillMainMenu(int projectPresent) {
    const Item entries[] = {
        {"carica...               ", "", 1},
        {"salva...                ", "", projectPresent},
        {"visualizza              ", "v", projectPresent},
        {"nuovo nome...           ", "", projectPresent},
        {"condotti multipli...    ", "m", 1},
        {"sezione rettangolare... ", "r", 1},
        {"calcolo Fb...           ", "f", 1},
        {"calcolo lunghezza...    ", "l", 1},
        {"condotto esponenziale...", "e", 1},
        {"fine lavoro             ", "q", 3},
    };
    for (int i = 0; i < 10; ++i) ItemTable[i] = entries[i];
  }
  int mainMenu(int selected = 1, int projectPresent = 0) {
    fillMainMenu(projectPresent);
    return showMenu(3, 9, 0, 3, "CONDOTTO DI ACCORDO", 9, selected);
  }
  // The entry under the bar of the window whose inside starts at barCol.
  static int barEntry(int top = 3, int barCol = 10, int entries = 10) {
    int found = 0;
    for (int n = 1; n <= entries; ++n)
      if (attr(top + n, barCol) == 0x0F || attr(top + n, barCol) == 0x07) found = found ? -1 : n;
    return found;
  }
  // Rows 1-24 as in `before` (the backdrop unless given).
  bool screenAsBefore(const platform::VideoMemory* before = nullptr) const {
    if (before == nullptr) before = &Background;
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= 80; ++col)
        if (Screen.at(row, col) != before->at(row, col)) return false;
    return true;
  }
  platform::VideoMemory Background;
};

TEST_F(ToolkitMenuTest, DrawsEntriesMarksHotkeysAndTheBar) {
  runScript([&] { mainMenu(); });
  EXPECT_EQ(cells(3, 9, 34), "┌" + test_support::repeat("─", 6) + "CONDOTTO DI ACCORDO" +
                                 test_support::repeat("─", 7) + "┐")
      << dump();
  EXPECT_EQ(cells(4, 10, 32), " √ carica...                    ");
  EXPECT_EQ(cells(6, 10, 32), "   visualizza               (v) ");
  EXPECT_EQ(cells(8, 10, 32), " √ condotti multipli...     (m) ");
  EXPECT_EQ(cells(13, 10, 32), " √ " + ItemTable[9].ItemLabel + " (q) ");
  EXPECT_TRUE(attrs(4, 10, 32, textAttr(15, 0)));  // the bar
  EXPECT_TRUE(attrs(5, 10, 28, textAttr(8, 3)));   // disabled: dark grey
  EXPECT_TRUE(attrs(5, 38, 4, textAttr(0, 3)));    // the rest of the row is the window's
  EXPECT_TRUE(attrs(8, 10, 32, textAttr(0, 3)));
  EXPECT_EQ(cells(25, 1, 62), " ↑  precedente  ↓  successivo                 Enter  seleziona");
  EXPECT_EQ(cells(25, 64, 16), std::string(16, ' '));  // Esc is not allowed here
  EXPECT_EQ(Menu.MenuLevel, 1);
}

TEST_F(ToolkitMenuTest, MonochromeEntries) {
  record::Config.ColourDisplay = 0;
  Console.key(dos::Down);
  runScript([&] { mainMenu(); });
  EXPECT_TRUE(attrs(4, 10, 32, 0x70));
  EXPECT_TRUE(attrs(5, 10, 32, 0x07));  // the bar on a disabled entry
  EXPECT_TRUE(attrs(6, 10, 32, 0x78));  // "visualizza (v)" fills the row
}

TEST_F(ToolkitMenuTest, BarMovesAndWraps) {
  struct Case {
    int Selected;
    std::vector<std::string> Keys;
    int Bar;
  };
  const Case cases[] = {
      {1, {dos::Up}, 10},
      {10, {dos::Down}, 1},
      {5, {dos::Up, dos::Up}, 3},  // the bar rests on disabled entries
      {5, {dos::Home}, 1},
      {5, {dos::End}, 10},
      {3, {}, 1},   // a disabled entry asked for: the first instead
      {0, {}, 1},   // 0 counts as 1
      {12, {}, 1},  // no such entry
      {7, {dos::PgDn, dos::PgUp, "x", dos::Left, dos::F1}, 7},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    runScript([&] { mainMenu(c.Selected); });
    EXPECT_EQ(barEntry(), c.Bar) << c.Selected << " " << c.Keys.size() << "\n" << dump();
    EXPECT_TRUE(Console.Tones.empty());
  }
}

TEST_F(ToolkitMenuTest, DisabledEntriesCannotBeChosen) {
  Console.key(dos::Down).keys("\r").key(dos::Down).keys("v\r");
  runScript([&] { mainMenu(); });
  EXPECT_EQ(barEntry(), 3);
  EXPECT_EQ(Windows.OpenWindows, 1);
  EXPECT_TRUE(Console.Tones.empty());
  // With a project they can.
  SetUp();
  Console.keys("v");
  EXPECT_EQ(mainMenu(1, 1), 3);
}

TEST_F(ToolkitMenuTest, HotkeyChoosesAtOnceInEitherCase) {
  for (const char* key : {"m", "M"}) {
    SetUp();
    Console.keys(key);
    EXPECT_EQ(mainMenu(), 5);
    EXPECT_EQ(Input.LastKey, key);
    EXPECT_TRUE(screenAsBefore()) << dump();
    EXPECT_EQ(Menu.MenuLevel, 0);
    EXPECT_EQ(Windows.OpenWindows, 0);
  }
}

TEST_F(ToolkitMenuTest, EnterChoosesTheHighlightedEntry) {
  Console.key(dos::Down).keys("\r");
  EXPECT_EQ(mainMenu(8), 9);
  EXPECT_EQ(Input.LastKey, KeyEnter);
  EXPECT_TRUE(screenAsBefore());
  EXPECT_EQ(cells(25, 64, 16), std::string(16, ' '));
}

TEST_F(ToolkitMenuTest, EscOnTheFirstLevelOnlyWhenAllowed) {
  // Refused with a beep each time; the menu stays as it was, bar included.
  Console.key(dos::Down).key(dos::Esc).key(dos::Esc);
  runScript([&] { mainMenu(4); });
  EXPECT_EQ(Windows.OpenWindows, 1);
  EXPECT_EQ(Menu.MenuLevel, 1);
  EXPECT_EQ(barEntry(), 2) << dump();
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(Console.keysLeft(), 0u);
  // Silent with the sound off, and still refused.
  SetUp();
  record::Config.SoundOn = 0;
  Console.key(dos::Esc).keys("m");
  EXPECT_EQ(mainMenu(4), 5);
  EXPECT_TRUE(Console.Tones.empty());

  SetUp();
  Input.ExitAllowed = 1;
  Console.key(dos::Down).key(dos::Esc);
  EXPECT_EQ(mainMenu(4), 2);
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_TRUE(screenAsBefore());
  EXPECT_EQ(Menu.MenuLevel, 0);
  EXPECT_EQ(Menu.MenuReuse, 0);
}

class ToolkitQuitTest : public ToolkitMenuTest {
 protected:
  // "fine lavoro", then the question beside it.
  void SetUp() override {
    ToolkitMenuTest::SetUp();
    Console.keys("q");
    Chosen = mainMenu(5);
    AfterMainMenu = Screen;
  }
  int Chosen = 0;
  platform::VideoMemory AfterMainMenu;
};

TEST_F(ToolkitQuitTest, StateThreeEntryKeepsTheMenuAndGivesThePlaceBesideIt) {
  EXPECT_EQ(Chosen, 10);
  EXPECT_EQ(Windows.OpenWindows, 1);
  EXPECT_EQ(Menu.MenuLevel, 1);
  EXPECT_EQ(Menu.SubmenuTop, 13);
  EXPECT_EQ(Menu.SubmenuLeft, 38);

  runScript([&] { confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3); });
  // 18 wide at 13, 38: over the last five columns of the menu.
  EXPECT_EQ(cells(13, 38, 18), "◄──────OK ?──────┐") << dump();
  EXPECT_EQ(cells(14, 39, 16), " √    no    (n) ");
  EXPECT_EQ(cells(15, 39, 16), " √    si    (s) ");
  EXPECT_EQ(barEntry(13, 39, 2), 2);                                 // "si" highlighted
  EXPECT_EQ(cells(12, 10, 32), " √ condotto esponenziale... (e) ");  // the menu stays
  EXPECT_EQ(Menu.MenuLevel, 2);
}

TEST_F(ToolkitQuitTest, Answers) {
  struct Case {
    std::vector<std::string> Keys;
    int Answer;
    bool BothClosed;
  };
  const Case cases[] = {
      {{"n"}, 0, true},        {{"N"}, 0, true},           {{"s"}, 1, true},
      {{"\r"}, 1, true},       {{dos::Up, "\r"}, 0, true}, {{dos::Esc}, 0, false},
      {{dos::Left}, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_EQ(confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3), c.Answer) << c.Keys.size();
    if (c.BothClosed) {
      EXPECT_TRUE(screenAsBefore()) << dump();
      EXPECT_EQ(Windows.OpenWindows, 0);
      EXPECT_EQ(Menu.MenuLevel, 0);
      EXPECT_EQ(Menu.MenuReuse, 0);
      EXPECT_EQ(Menu.SubmenuTop, 1);
      EXPECT_EQ(Menu.SubmenuLeft, 1);
    } else {
      EXPECT_EQ(Input.LastKey, KeyEsc);  // also after the back arrow
      EXPECT_EQ(Screen.Cells, AfterMainMenu.Cells) << dump();
      EXPECT_EQ(Windows.OpenWindows, 1);
      EXPECT_EQ(Menu.MenuLevel, 1);
      EXPECT_EQ(Menu.MenuReuse, 1);
      EXPECT_EQ(Menu.SubmenuTop, 3);  // the main menu's place
      EXPECT_EQ(Menu.SubmenuLeft, 9);
    }
  }
}

TEST_F(ToolkitQuitTest, AfterEscTheNextMenuReusesTheFirstWindow) {
  Console.key(dos::Esc);
  confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3);
  Console.key(dos::Up);
  runScript([&] { mainMenu(3); });  // a disabled entry asked for in the reused window
  EXPECT_EQ(Windows.OpenWindows, 1);
  EXPECT_EQ(Menu.MenuLevel, 1);
  EXPECT_EQ(barEntry(), 2);
  EXPECT_EQ(cells(4, 10, 5), " √ ca");

  SetUp();
  Console.key(dos::Esc);
  confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3);
  Console.keys("m");
  EXPECT_EQ(mainMenu(10), 5);
  EXPECT_EQ(Windows.OpenWindows, 0);
  EXPECT_TRUE(screenAsBefore()) << dump();
}

TEST_F(ToolkitQuitTest, EscHintShowsTheBackArrowWhenEscIsAllowed) {
  Input.ExitAllowed = 1;
  runScript([&] { confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3); });
  EXPECT_EQ(cells(25, 64, 16), " ESC o ←  uscita");
}

// A note of the caller's stands at column 1 of the status line, in place of
// the arrows' hints, while the question is asked; the menu that comes back
// draws those hints again.
TEST_F(ToolkitQuitTest, ANoteOnTheStatusLineWhileTheQuestionIsAsked) {
  Input.ExitAllowed = 1;
  runScript([&] { confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3, "progetto non salvato"); });
  EXPECT_EQ(cells(25, 1, 80), std::string("progetto non salvato") + std::string(25, ' ') +
                                  " Enter  seleziona  ESC o ←  uscita ")
      << dump();
  EXPECT_TRUE(attrs(25, 1, 45, 0x07));
  EXPECT_EQ(cells(13, 38, 18), "◄──────OK ?──────┐");  // the question as without a note

  SetUp();
  Input.ExitAllowed = 1;
  Console.key(dos::Esc);
  EXPECT_EQ(confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3, "progetto non salvato"), 0);
  runScript([&] { mainMenu(10); });
  EXPECT_EQ(cells(25, 1, 30), " ↑  precedente  ↓  successivo ") << dump();
}

TEST_F(ToolkitQuitTest, ThirdLevelDrawsNothing) {
  ItemTable[0] = {"sotto   ", "", 3};
  Console.keys("\r");
  EXPECT_EQ(showMenu(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3, "", 0, 1), 1);
  EXPECT_EQ(Menu.MenuLevel, 2);
  const platform::VideoMemory twoMenus = Screen;
  Console.keys("x");
  EXPECT_EQ(showMenu(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3, "", 0, 1), 0);
  EXPECT_EQ(Screen.Cells, twoMenus.Cells);
  EXPECT_EQ(Console.keysLeft(), 1u);  // it did not even read a key
  EXPECT_EQ(Menu.MenuLevel, 2);
}

TEST_F(ToolkitMenuTest, SecondMenuPastColumn79OpensOnTheLeft) {
  Input.ExitAllowed = 1;
  fillMainMenu(0);
  Console.keys("q");
  EXPECT_EQ(showMenu(3, 40, 0, 3, "", 9, 1), 10);  // columns 40-73
  EXPECT_EQ(Menu.SubmenuLeft, 69);
  const platform::VideoMemory firstMenu = Screen;
  Console.key(dos::Left).key(dos::Right);
  EXPECT_EQ(confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3), 0);
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_TRUE(screenAsBefore(&firstMenu)) << dump();
  EXPECT_EQ(Console.keysLeft(), 0u);  // the left arrow was ignored, the right one went back

  SetUp();
  Input.ExitAllowed = 1;
  fillMainMenu(0);
  Console.keys("q");
  showMenu(3, 40, 0, 3, "", 9, 1);
  runScript([&] { confirm(Menu.SubmenuTop, Menu.SubmenuLeft, 0, 3); });
  // 40 + 4 - 18: columns 26-43, the connector on the right edge.
  EXPECT_EQ(cells(13, 26, 18), "┌──────OK ?──────►") << dump();
  EXPECT_EQ(cells(25, 64, 16), " ESC o →  uscita");
}

TEST_F(ToolkitMenuTest, LastRowOutsideTheTableIsASubscriptError) {
  EXPECT_EQ(common::errorNumberOf([] { showMenu(3, 9, 0, 3, "", 11, 1); }), 9);
}

}  // namespace
}  // namespace toolkit
