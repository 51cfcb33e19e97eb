// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "common/error_testing.hpp"
#include "platform/keys.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace toolkit {
namespace {

namespace dos = platform::dos;
using platform::Screen;
using test_support::dump;

TEST(ToolkitNumberToText, Examples) {
  struct Case {
    Real X;
    int Decimals;
    const char* Text;
  };
  const Case cases[] = {
      {12.5f, 3, "12.5"},
      {0.05f, 3, ".05"},
      {100, 3, "100"},
      {2.0005f, 3, "2.001"},
      {-0.0004f, 3, "0"},
      {123.456f, 2, "123.46"},
      {123.456f, 3, "123.456"},
      {0, 3, "0"},
      {-12.5f, 3, "-12.5"},
      {-0.0006f, 3, "-.001"},
      {10, 3, "10"},
      {1000, 2, "1000"},
      {10, 0, "10"},
      {0.5f, 0, "1"},
      {1234.567f, 3, "1234.567"},
      {999.999f, 3, "999.999"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberToText(c.X, c.Decimals), c.Text) << c.X;
}

class ToolkitFieldTest : public ToolkitTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    record::Config.ColourDisplay = 1;
  }
  // A window with the field at screen row 7, columns 20-26.
  Real editInWindow(Real value, Real min = 0, Real max = 0, int allowMinus = 0) {
    openWindow(5, 10, 6, 40, 0, 3, "");
    return editNumber(2, 10, "####.##", allowMinus, value, min, max);
  }
  static constexpr int Row = 7, Col = 20;
  static std::string field() { return cells(Row, Col, 7); }
};

TEST_F(ToolkitFieldTest, ReadKeyTranslatesTheExtendedKeys) {
  const std::pair<std::string, std::string_view> cases[] = {
      {dos::Right, KeyRight},
      {dos::Left, KeyLeft},
      {dos::Up, KeyUp},
      {dos::Down, KeyDown},
      {dos::Home, KeyHome},
      {dos::End, KeyEnd},
      {dos::CtrlHome, KeyClear},
      {dos::Del, KeyDel},
      {dos::PgUp, KeyPgUp},
      {dos::PgDn, KeyPgDn},
      {dos::ShiftTab, KeyBackTab},
      {dos::F1, dos::F1},
      {dos::Ins, dos::Ins},
      {"a", "a"},
      {"\r", KeyEnter},
      {"\x1b", KeyEsc},
  };
  for (const auto& [dosKey, code] : cases) {
    Console.key(dosKey);
    EXPECT_EQ(readKey(), code);
    EXPECT_EQ(Input.LastKey, code);
  }
}

TEST_F(ToolkitFieldTest, NumberOpensAsTextWithTheCursorBehindIt) {
  struct Case {
    Real Value;
    const char* Shown;
    int CursorCol;
  };
  const Case cases[] = {
      {12.5f, "12.5   ", Col + 4},
      {123.456f, "123.46 ", Col + 6},   // three decimals would fill the picture
      {1234.567f, "1234.56", Col + 6},  // cut to the field; the cursor stays in it
      {0, "0      ", Col + 1},
      {0.05f, ".05    ", Col + 3},
  };
  for (const Case& c : cases) {
    SetUp();
    runScript([&] { editInWindow(c.Value); });
    EXPECT_EQ(field(), c.Shown) << c.Value;
    EXPECT_EQ(Screen.CursorRow, Row);
    EXPECT_EQ(Screen.CursorCol, c.CursorCol);
    EXPECT_FALSE(Screen.CursorVisible);
    // The field in black on white, the cursor cell in its first blink phase.
    EXPECT_EQ(attr(Row, c.CursorCol), 0x07);
    EXPECT_EQ(attr(Row, Col), c.CursorCol == Col ? 0x07 : 0x70);
  }
}

TEST_F(ToolkitFieldTest, EnterShowsTheValueThroughThePicture) {
  Console.keys("\r");
  EXPECT_EQ(editInWindow(12.5f), 12.5f);
  EXPECT_EQ(field(), "  12.50");
  EXPECT_TRUE(attrs(Row, Col, 7, textAttr(0, 3)));  // in the window colours again
  EXPECT_EQ(Input.LastKey, KeyEnter);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ToolkitFieldTest, TypedNumbers) {
  struct Case {
    Real Value, Min, Max;
    int AllowMinus;
    std::vector<std::string> Keys;
    Real Result;
    int Beeps;
  };
  const std::string clear = dos::CtrlHome;
  const Case cases[] = {
      {12.5f, 0, 0, 0, {clear, "1", ".", "2", ".", "3", "\r"}, 1.2f, 0},
      // Empty reads as 0, below a range that starts above 0: refused, stays.
      {12.5f, 1, 100, 0, {clear, "\r", "7", "\r"}, 7, 1},
      {12.5f, 1, 100, 0, {clear, "1", "5", "0", "\r", clear, "5", "0", "\r"}, 50, 1},
      {12.5f, 0, 100, 0, {clear, "1", "5", "0", "\r"}, 150, 0},  // range not tested
      // Exactly at either limit is inside the range.
      {12.5f, 1, 100, 0, {clear, "1", "\r"}, 1, 0},
      {12.5f, 1, 100, 0, {clear, "1", "0", "0", "\r"}, 100, 0},
      {12.5f, 1, 100, 0, {clear, "1", "0", "0", ".", "0", "1", "\r", clear, "1", "\r"}, 1, 1},
      {12.5f, 0, 0, 0, {" ", "\r"}, 12.5f, 1},  // the blank is refused
      {12.5f, 0, 0, 0, {clear, "-", "3", "\r"}, 3, 1},
      {12.5f, 0, 0, 1, {clear, "-", "3", "\r"}, -3, 0},
      {12.5f, 0, 0, 0, {"\b", "\b", "7", "\r"}, 127, 0},
      {12.5f, 0, 0, 0, {"0", "\r"}, 12.5f, 0},  // 12.50
      {0, 0, 0, 0, {"5", "\r"}, 5, 0},          // "0" then "5": 05
      {12.5f, 0, 0, 0, {dos::F1, dos::Ins, "\r"}, 12.5f, 2},
      {12.5f, 0, 0, 0, {"\x1b", "\r"}, 12.5f, 1},  // Esc is refused while ExitAllowed is 0
      {12.5f, 0, 0, 0, {"\t", "\r"}, 12.5f, 1},    // Tab outside table mode
      {12.5f, 0, 0, 0, {dos::Up}, 12.5f, 0},       // Up and Down end the field too
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_EQ(editInWindow(c.Value, c.Min, c.Max, c.AllowMinus), c.Result) << c.Keys.size();
    EXPECT_EQ(beeps(), c.Beeps) << c.Result;
    EXPECT_EQ(Console.keysLeft(), 0u);
  }
}

TEST_F(ToolkitFieldTest, ACommaIsTheDecimalPointShownAsAPoint) {
  struct Case {
    std::vector<std::string> Keys;
    const char* Shown;  // the field as the last key left it
    Real Result;
  };
  const std::string clear = dos::CtrlHome;
  const Case cases[] = {
      {{clear, "1", "2", ",", "5", "\r"}, "  12.50", 12.5f},
      {{clear, ",", "2", "5", "\r"}, "   0.25", 0.25f},
      {{clear, "1", ",", "2", ",", "3", "\r"}, "   1.20", 1.2f},  // as 1.2.3
      {{clear, "1", "2", ",", "5"}, "12.5   ", 0},                // while edited
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    Real result = 0;
    runScript([&] { result = editInWindow(99, 0.1f, 1000); });
    EXPECT_EQ(field(), c.Shown) << c.Keys.size();
    EXPECT_EQ(result, c.Result) << c.Shown;
    EXPECT_EQ(beeps(), 0) << c.Shown;
  }
  // Only the numbers take it: a text field refuses the comma like any
  // character it does not allow.
  SetUp();
  Console.keys(",\r");
  EXPECT_EQ(editText(3, 10, 5, "1", "0123456789."), "1");
  EXPECT_EQ(beeps(), 1);
}

TEST_F(ToolkitFieldTest, ARefusedValueShowsItsRangeUntilTheNextKey) {
  drawBackdrop(7, 0, 0);
  showKeyHints(0);
  showEscHint(1);
  const std::string hints = cells(25, 1, 80);
  Console.key(dos::CtrlHome).keys("2000\r");
  runScript([&] { editInWindow(5, 0.1f, 1000); });
  const std::string message = "valori ammessi da .1 a 1000";
  EXPECT_EQ(cells(25, 1, 80), message + std::string(80 - message.size(), ' ')) << dump();
  EXPECT_TRUE(attrs(25, 1, static_cast<int>(message.size()), textAttr(23, 0)));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(field(), "2000   ");  // the text as the user left it
  EXPECT_EQ(Screen.CursorRow, Row);
  EXPECT_EQ(Screen.CursorCol, Col + 4);

  // The next key, whatever it is, puts back the status line and is taken.
  SetUp();
  drawBackdrop(7, 0, 0);
  showKeyHints(0);
  showEscHint(1);
  Console.key(dos::CtrlHome).keys("2000\r").key(dos::CtrlHome).keys("3");
  runScript([&] { editInWindow(5, 0.1f, 1000); });
  EXPECT_EQ(cells(25, 1, 80), hints) << dump();
  EXPECT_TRUE(KeyHints.UpDown);
  EXPECT_EQ(field(), "3      ");
  Console.keys("\r");
  Input.EditCursor = 2;
  EXPECT_EQ(editNumber(2, 10, "####.##", 0, 3, 0.1f, 1000), 3);
}

TEST_F(ToolkitFieldTest, TheRangeAsTheFieldShowsItsLimits) {
  struct Case {
    Real Min, Max;
    int AllowMinus;
    const char* Message;
  };
  const Case cases[] = {
      {0.1f, 1000, 0, "valori ammessi da .1 a 1000"},
      {1, 500, 0, "valori ammessi da 1 a 500"},
      {5, 12.5f, 0, "valori ammessi da 5 a 12.5"},
      {1, 123.456f, 0, "valori ammessi da 1 a 123.46"},  // three decimals would fill it
      {-5, 5, 1, "valori ammessi da -5 a 5"},
      // Below 0 where no minus sign can be typed: "0 or more".
      {-1, 1000, 0, "valori ammessi da 0 a 1000"},
  };
  for (const Case& c : cases) {
    SetUp();
    Console.key(dos::CtrlHome).keys("9999\r");
    runScript([&] { editInWindow(c.Min, c.Min, c.Max, c.AllowMinus); });
    EXPECT_EQ(cells(25, 1, 40).substr(0, std::string(c.Message).size()), c.Message);
  }
}

// A value that a project file gave and the field cannot hold: the field
// shows it in the exponent form of an over-wide result, inside its seven
// cells, and, left untouched, keeps it.
TEST_F(ToolkitFieldTest, ValuesTooWideForTheFieldShowInExponentForm) {
  struct Case {
    Real Value;
    const char* Opens;  // the text while edited
    const char* Rests;  // through the picture, once left
  };
  const Case cases[] = {
      {3.402823e38f, "%3E+38 ", " %3E+38"},
      {1e30f, "%1E+30 ", " %1E+30"},
      {-1e30f, "%-1E+30", "%-1E+30"},
      {12345678, "%1E+07 ", " %1E+07"},
      // Its whole digits fit: the field opens with them, as it always did.
      {1234567, "1234567", " %1E+06"},
      {12345.6f, "12345.6", " %1E+04"},
  };
  for (const Case& c : cases) {
    SetUp();
    runScript([&] { editInWindow(c.Value); });
    EXPECT_EQ(field(), c.Opens) << c.Value;
    EXPECT_EQ(cells(Row, Col + 7, 3), "   ") << c.Value;  // nothing beyond the field

    SetUp();
    Console.keys("\r");
    EXPECT_EQ(editInWindow(c.Value), c.Value);
    EXPECT_EQ(field(), c.Rests);
    EXPECT_EQ(cells(Row, Col + 7, 3), "   ") << c.Value;
    EXPECT_EQ(fieldText("####.##", c.Value), c.Rests);
  }
  // Edited, it reads as what is typed; out of its range, it is refused.
  Console.key(dos::CtrlHome).keys("12\r");
  EXPECT_EQ(editInWindow(1e30f), 12);
  SetUp();
  Console.keys("\r");
  runScript([&] { editInWindow(1e30f, 1, 1000); });
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(cells(25, 1, 24), "valori ammessi da 1 a 10");
  // Values that fit show as they always did.
  EXPECT_EQ(fieldText("####.##", 9999.99f), "9999.99");
  EXPECT_EQ(fieldText("####.##", -999.99f), "-999.99");
}

TEST_F(ToolkitFieldTest, EscLeavesOnlyWhenAllowed) {
  Input.ExitAllowed = 1;
  Console.keys("9").key(dos::Esc);
  EXPECT_EQ(editInWindow(12.5f, 1, 100), 12.5f);
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_EQ(field(), "  12.50");  // the old value, shown through the picture
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ToolkitFieldTest, CtrlHomeEmptiesTheFieldAndPutsTheCursorFirst) {
  Console.key(dos::CtrlHome);
  runScript([&] { editInWindow(123.5f); });
  EXPECT_EQ(field(), "       ");
  EXPECT_EQ(Screen.CursorCol, Col);
}

TEST_F(ToolkitFieldTest, FullFieldIgnoresCharactersAndEndStaysOnTheLastCell) {
  Console.key(dos::CtrlHome).keys("12345678").key(dos::Home).key(dos::End);
  runScript([&] { editInWindow(1); });
  EXPECT_EQ(field(), "1234567");
  EXPECT_EQ(Screen.CursorCol, Col + 6);
  EXPECT_EQ(beeps(), 0);  // the eighth character was ignored silently
}

TEST_F(ToolkitFieldTest, EditingKeys) {
  struct Case {
    const char* Text;
    int Cursor;  // EditCursor on entry
    std::vector<std::string> Keys;
    const char* Result;
    int FinalCursor;
    int Beeps;
  };
  const std::string left = dos::Left, right = dos::Right, home = dos::Home, end = dos::End,
                    del = dos::Del;
  const Case cases[] = {
      {"abc", 4, {left, left, "x", "\r"}, "axbc", 3, 0},
      {"abc", 4, {"\b", "\r"}, "ab", 3, 0},
      {"abc", 4, {home, del, "\r"}, "bc", 1, 0},
      {"abc", 4, {del, "\r"}, "abc", 4, 0},  // Del behind the text removes nothing
      {"abc", 4, {home, end, "\r"}, "abc", 4, 0},
      {"abc", 0, {"x", "\r"}, "xabc", 2, 0},  // 0 counts as 1
      {"abc", 4, {right, "\r"}, "abc", 4, 1},
      {"abc", 1, {left, "\b", "\r"}, "abc", 1, 2},
      {"", 1, {del, "\r"}, "", 1, 1},
      {"abcde", 6, {right, "\r"}, "abcde", 5, 0},  // full: the cursor stays on the last cell
      {"abcd", 5, {"e", right, "\r"}, "abcde", 5, 0},
      {"abcdefgh", 9, {"\r"}, "abcde", 5, 0},  // cut to the width
      {"abc", 4, {"q", "\r"}, "abc", 4, 1},    // not allowed
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    Input.EditCursor = c.Cursor;
    EXPECT_EQ(editText(3, 10, 5, c.Text, "abcdefghx"), c.Result) << c.Text << " " << c.Keys.size();
    EXPECT_EQ(Input.EditCursor, c.FinalCursor) << c.Text << " " << c.Keys.size();
    EXPECT_EQ(beeps(), c.Beeps) << c.Text << " " << c.Keys.size();
    EXPECT_FALSE(Input.FieldActive);
    // The field is not reprinted at the end: what was typed is still there.
    EXPECT_EQ(cells(3, 10, 5).substr(0, std::string(c.Result).size()), c.Result);
  }
}

TEST_F(ToolkitFieldTest, KeysThatEndAField) {
  struct Case {
    std::string Key;
    int TableMode, ExitAllowed;
    bool Ends;
  };
  const Case cases[] = {
      {"\r", 0, 0, true},           {dos::Up, 0, 0, true},       {dos::Down, 0, 0, true},
      {"\t", 1, 0, true},           {dos::ShiftTab, 1, 0, true}, {"\t", 0, 0, false},
      {dos::ShiftTab, 0, 0, false}, {"\x1b", 0, 1, true},        {"\x1b", 0, 0, false},
      {dos::PgDn, 0, 0, false},     {dos::F1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Input.TableMode = c.TableMode;
    Input.ExitAllowed = c.ExitAllowed;
    Console.key(c.Key);
    bool ended = false;
    runScript([&] {
      editText(3, 10, 5, "1", "0123456789");
      ended = true;
    });
    EXPECT_EQ(ended, c.Ends) << static_cast<int>(c.Key.back());
    EXPECT_EQ(beeps(), c.Ends ? 0 : 1);
  }
}

// Records the attribute of one cell each time the screen is shown.
class WatchingConsole : public platform::ScriptedConsole {
 public:
  void present(const platform::VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    Seen.push_back({now(), screen.attrAt(Row, Col)});
  }
  int Row = 1, Col = 1;
  std::vector<std::pair<double, unsigned char>> Seen;
};

TEST_F(ToolkitFieldTest, CursorCellBlinksEveryQuarterSecond) {
  WatchingConsole watch;
  watch.Row = Row;
  watch.Col = Col + 4;
  platform::setConsole(&watch);
  watch.pause(1.3).keys("\r");
  editInWindow(12.5f);
  // The changes of the watched cell: white on black first, then every 0.25 s.
  std::vector<std::pair<double, unsigned char>> changes;
  for (const auto& seen : watch.Seen)
    if (changes.empty() || changes.back().second != seen.second) changes.push_back(seen);
  ASSERT_EQ(changes.size(), 6u);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].second, i % 2 == 0 ? 0x07 : 0x70) << i;
    EXPECT_NEAR(changes[i].first - changes[0].first, 0.25 * static_cast<double>(i), 1e-9) << i;
  }
}

TEST_F(ToolkitFieldTest, CursorCellGetsTheFieldColoursBackWhenAKeyArrives) {
  struct Case {
    int ColourDisplay;
    double Pause;  // long enough for the second phase when the first is the field's own
    unsigned char FieldAttr;
  };
  for (const Case& c : {Case{1, 0, 0x70}, Case{0, 0.3, 0x07}}) {
    SetUp();
    record::Config.ColourDisplay = static_cast<common::Flag>(c.ColourDisplay);
    Console.pause(c.Pause).key(dos::Left);
    runScript([&] { editInWindow(12.5f); });
    EXPECT_EQ(attr(Row, Col + 4), c.FieldAttr);  // the field's colours again
    EXPECT_EQ(Screen.CursorCol, Col + 3);
    EXPECT_EQ(attr(Row, Col + 3), 0x07);  // the new cursor cell starts white on black
  }
}

TEST_F(ToolkitFieldTest, FieldColoursOnMonochrome) {
  record::Config.ColourDisplay = 0;
  Console.pause(0.3);
  runScript([&] { editInWindow(12.5f); });
  EXPECT_TRUE(attrs(Row, Col, 4, 0x07));
  EXPECT_EQ(attr(Row, Col + 4), 0x70);  // second blink phase
}

// Records how long each poll was allowed to wait in the kernel.
class TimeoutConsole : public platform::ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  std::string pollKey(int timeoutMs) override {
    Timeouts.push_back(timeoutMs);
    return ScriptedConsole::pollKey(timeoutMs);
  }
  std::vector<int> Timeouts;
};

TEST_F(ToolkitFieldTest, ReadKeyWaitsInTheKernelUntilTheNextBlinkOrClockChange) {
  struct Case {
    bool Field, Clock;
    double Start;
    int FirstTimeout, Longest;
  };
  const int forever = platform::WaitForever;
  const Case cases[] = {
      {false, false, 36000, forever, forever},  // nothing to keep current: wait for a key
      {true, false, 36000, 250, 250},           // the next blink change
      {false, true, 36059.5, 501, 60001},       // just past the next minute
      {true, true, 36059.9, 101, 250},          // whichever comes first
  };
  for (const Case& c : cases) {
    SetUp();
    TimeoutConsole timed(c.Start);
    platform::setConsole(&timed);
    Input.ClockShown = c.Clock ? 1 : 0;
    timed.pause(0.5).keys("\r");
    if (c.Field)
      editText(3, 10, 5, "", "0123456789");
    else
      readKey();
    ASSERT_GE(timed.Timeouts.size(), 50u);
    EXPECT_EQ(timed.Timeouts.front(), c.FirstTimeout) << c.Start;
    for (int timeout : timed.Timeouts) {
      EXPECT_NE(timeout, 0) << c.Start;          // never a busy loop
      EXPECT_LE(timeout, c.Longest) << c.Start;  // forever is -1: nothing else passes
    }
  }
}

class ToolkitFormTest : public ToolkitFieldTest {
 protected:
  // Three fields; the longest label has 12 characters, so the window is
  // 4 + 12 + 7 = 23 wide and 2 * 3 + 3 = 9 high.
  void SetUp() override {
    ToolkitFieldTest::SetUp();
    drawBackdrop(7, 0, 0);
    Background = Screen;
    const char* labels[] = {"Volume  Vb :", "Fb [Hz] :", "Dt [mm] :"};
    for (int i = 0; i < 3; ++i) {
      ItemTable[i].ItemLabel = labels[i];
      ItemTable[i].ItemKind = 2;
      ItemTable[i].ItemValue = static_cast<Real>(10 * (i + 1));
    }
  }
  void form(int last = 2) { editForm(4, 10, last, 0, 3, "FORM"); }
  // The screen row of the field the cursor is in.
  static int fieldOfCursor() { return (Screen.CursorRow - 4 - 2) / 2; }
  static Real value(int i) { return ItemTable[i].ItemValue; }
  // Rows 1-24 as before the form; the status line keeps its hints.
  bool windowGone() const {
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= 80; ++col)
        if (Screen.at(row, col) != Background.at(row, col)) return false;
    return true;
  }
  platform::VideoMemory Background;
};

TEST_F(ToolkitFormTest, LayoutAndStatusLine) {
  Input.ExitAllowed = 1;
  runScript([&] { form(); });
  const WindowRecord& w = Windows.CurrentWindow;
  EXPECT_EQ(w.Width, 23);
  EXPECT_EQ(w.Height, 9);
  EXPECT_EQ(cells(4, 10, 23),
            "┌" + test_support::repeat("─", 9) + "FORM" + test_support::repeat("─", 8) + "┐")
      << dump();
  EXPECT_EQ(cells(6, 11, 21), " Volume  Vb :10      ");
  EXPECT_EQ(cells(8, 11, 21), " Fb [Hz] :  20.00    ");
  EXPECT_EQ(cells(10, 11, 21), " Dt [mm] :  30.00    ");
  EXPECT_TRUE(attrs(8, 12, 9, textAttr(0, 3)));
  EXPECT_EQ(cells(25, 1, 80), std::string(" ↑  precedente  ↓  successivo                ") +
                                  " ENTER  conferma " + " " + "     ESC  uscita" + " ");
  EXPECT_TRUE(attrs(25, 46, 7, 0x70));
  EXPECT_FALSE(KeyHints.Select);  // the action place is free for the next hint
  EXPECT_EQ(fieldOfCursor(), 0);
}

TEST_F(ToolkitFormTest, SingleFieldHasNoNavigationHints) {
  runScript([&] { form(0); });
  EXPECT_EQ(cells(25, 1, 45), std::string(45, ' '));
  EXPECT_EQ(cells(25, 46, 17), " ENTER  conferma ");
  EXPECT_EQ(cells(25, 64, 16), std::string(16, ' '));  // ExitAllowed 0
}

// In English the form's hints and a refused value's range stand in the
// Italian cells, every frame cell where the Italian one is, the limits the
// same.
TEST_F(ToolkitFormTest, TheHintsAndTheRangeInEnglish) {
  const auto refused = [&] {
    Input.ExitAllowed = 1;
    ItemTable[1].ItemMin = 1;
    ItemTable[1].ItemMax = 100;
    ItemTable[1].ItemValue = 200;
    Console.keys("\r");
    runScript([&] { form(); });
  };
  refused();
  const platform::VideoMemory italian = Screen;
  ASSERT_EQ(cells(25, 1, 26), "valori ammessi da 1 a 100 ") << dump();
  fresh();
  {
    test_support::InLanguage english(platform::Language::English);
    refused();
    EXPECT_EQ(test_support::frameDifferences(italian, Screen), "") << dump();
    EXPECT_EQ(cells(25, 1, 80), "values allowed: 1 to 100" + std::string(56, ' ')) << dump();
    EXPECT_EQ(Screen.attrAt(25, 1), textAttr(23, 0));
    EXPECT_EQ(fieldOfCursor(), 1);
  }

  fresh();
  test_support::InLanguage english(platform::Language::English);
  Input.ExitAllowed = 1;
  runScript([&] { form(); });
  EXPECT_EQ(cells(25, 1, 80), std::string(" ↑  previous    ↓  next") + std::string(22, ' ') +
                                  " ENTER  confirm " + "  " + "     ESC  exit" + "   ")
      << dump();
  EXPECT_TRUE(attrs(25, 46, 7, 0x70));
  EXPECT_TRUE(attrs(25, 68, 5, 0x70));
}

TEST_F(ToolkitFormTest, UpAndDownWrap) {
  struct Case {
    std::vector<std::string> Keys;
    int Field;
  };
  const Case cases[] = {
      {{dos::Up}, 2},
      {{dos::Up, dos::Down}, 0},
      {{dos::Down, dos::Down}, 2},
      {{dos::Down, dos::Down, dos::Down}, 0},
      {{dos::Down, dos::Up}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.key(k);
    runScript([&] { form(); });
    EXPECT_EQ(fieldOfCursor(), c.Field) << c.Keys.size();
  }
}

TEST_F(ToolkitFormTest, EnterConfirmsFromAnyFieldAndClosesTheWindow) {
  ItemTable[1].ItemMin = 1;
  ItemTable[1].ItemMax = 100;
  Console.key(dos::Down)
      .key(dos::CtrlHome)
      .keys("55")
      .key(dos::Down)
      .key(dos::CtrlHome)
      .keys("7\r");
  form();
  EXPECT_EQ(value(0), 10);
  EXPECT_EQ(value(1), 55);
  EXPECT_EQ(value(2), 7);
  EXPECT_EQ(Input.LastKey, KeyEnter);
  EXPECT_TRUE(windowGone()) << dump();
  EXPECT_EQ(ItemTable[1].ItemMin, 0);  // every caller sets the ranges anew
  EXPECT_EQ(ItemTable[1].ItemMax, 0);
  EXPECT_EQ(ItemTable[1].ItemLabel, "Fb [Hz] :");
}

TEST_F(ToolkitFormTest, EscLeavesAtOnceKeepingTheFieldsOldValue) {
  Input.ExitAllowed = 1;
  Console.key(dos::CtrlHome).keys("5").key(dos::Down).key(dos::CtrlHome).keys("9").key(dos::Esc);
  form();
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_EQ(value(0), 5);   // left with Down: stored
  EXPECT_EQ(value(1), 20);  // the field being edited keeps its value
  EXPECT_TRUE(windowGone()) << dump();
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ToolkitFormTest, RefusedKeysBeepAndStay) {
  Console.key(dos::Esc).key(dos::F1).key("\t");
  runScript([&] { form(); });
  EXPECT_EQ(beeps(), 3);
  EXPECT_EQ(fieldOfCursor(), 0);
  EXPECT_EQ(Windows.OpenWindows, 1);
}

TEST_F(ToolkitFormTest, TabInTableModeMovesOnAndFinishesOnTheLastField) {
  Input.TableMode = 1;
  Console.keys("1\t2").key(dos::ShiftTab).keys("3\t");
  form();
  EXPECT_EQ(value(0), 101);
  EXPECT_EQ(value(1), 202);
  EXPECT_EQ(value(2), 303);
  EXPECT_EQ(Input.LastKey, KeyTab);
  EXPECT_EQ(Windows.OpenWindows, 0);
}

TEST_F(ToolkitFormTest, EnterWithAFieldOutOfRangeGoesToItAndShowsTheRange) {
  runScript([&] { form(); });
  const std::string hints = cells(25, 1, 80);
  // Fields 1 and 2 out of their ranges: Enter goes to the first of them.
  const auto twoOutOfRange = [&] {
    SetUp();
    ItemTable[1].ItemMin = ItemTable[2].ItemMin = 1;
    ItemTable[1].ItemMax = ItemTable[2].ItemMax = 100;
    ItemTable[1].ItemValue = 200;
    ItemTable[2].ItemValue = 0;
    Console.keys("\r");
  };
  twoOutOfRange();
  runScript([&] { form(); });
  EXPECT_EQ(fieldOfCursor(), 1);
  EXPECT_EQ(Windows.OpenWindows, 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(cells(25, 1, 26), "valori ammessi da 1 a 100 ") << dump();

  // The next key brings the form's hints back.
  twoOutOfRange();
  Console.key(dos::CtrlHome).keys("5");
  runScript([&] { form(); });
  EXPECT_EQ(cells(25, 1, 80), hints) << dump();

  // Mended, Enter goes on to the next one out of range, the last field.
  twoOutOfRange();
  Console.key(dos::CtrlHome).keys("50\r");
  runScript([&] { form(); });
  EXPECT_EQ(value(1), 50);
  EXPECT_EQ(fieldOfCursor(), 2);
  EXPECT_EQ(beeps(), 2);
}

TEST_F(ToolkitFormTest, RangesThatFollowTheValues) {
  // Field 2 is ranged only while field 0 is not 1.
  const auto ranges = [] {
    const bool ranged = ItemTable[0].ItemValue != 1;
    ItemTable[2].ItemMin = ranged ? 1 : 0;
    ItemTable[2].ItemMax = ranged ? 100 : 0;
  };
  ItemTable[2].ItemValue = 500;
  Console.key(dos::CtrlHome).keys("1\r");
  editForm(4, 10, 2, 0, 3, "FORM", ranges);
  EXPECT_EQ(Windows.OpenWindows, 0);
  EXPECT_EQ(value(2), 500);

  // Field 0 made 2: Enter goes to field 2, where 600 is refused and 60
  // taken.
  SetUp();
  ItemTable[2].ItemValue = 500;
  Console.key(dos::CtrlHome).keys("2\r").key(dos::CtrlHome).keys("600\r");
  runScript([&] { editForm(4, 10, 2, 0, 3, "FORM", ranges); });
  EXPECT_EQ(fieldOfCursor(), 2);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(cells(25, 1, 26), "valori ammessi da 1 a 100 ");

  SetUp();
  ItemTable[2].ItemValue = 500;
  Console.key(dos::CtrlHome).keys("2\r").key(dos::CtrlHome).keys("600\r");
  Console.key(dos::CtrlHome).keys("60\r");
  editForm(4, 10, 2, 0, 3, "FORM", ranges);
  EXPECT_EQ(Windows.OpenWindows, 0);
  EXPECT_EQ(value(2), 60);
}

TEST_F(ToolkitFormTest, FieldsOpenWithValuesTooWideInsideTheirCells) {
  ItemTable[1].ItemValue = 3.402823e38f;
  runScript([&] { form(); });
  EXPECT_EQ(cells(8, 11, 22), " Fb [Hz] : %3E+38    │") << dump();
}

TEST_F(ToolkitFormTest, MinusSignFollowsKindAndRange) {
  struct Case {
    int Kind;
    Real Min, Max;
    bool Minus;
  };
  const Case cases[] = {
      {1, 0, 0, true},   {1, -5, 5, true}, {1, -5, 0, true},  {1, 0, 10, false},
      {1, 1, 10, false}, {2, 0, 0, false}, {2, -5, 5, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ItemTable[0] = {"x :", "", c.Kind, 2, c.Min, c.Max};
    Console.key(dos::CtrlHome).keys("-2\r");
    form(0);
    EXPECT_EQ(value(0), c.Minus ? -2 : 2) << c.Kind << " " << c.Min << " " << c.Max;
  }
}

// A whole number's field takes digits only: the point, the comma and the
// minus sign beep, and what is typed around them is the value.
TEST_F(ToolkitFormTest, AWholeNumbersFieldRefusesDecimals) {
  ItemTable[0] = {"n :", "", 3, 1, 1, 30};
  Console.key(dos::CtrlHome).keys("2.5,-\r");
  form(0);
  EXPECT_EQ(value(0), 25);
  EXPECT_EQ(beeps(), 3);  // ".", "," and "-"
  SetUp();
  ItemTable[0] = {"n :", "", 3, 1, 1, 4};
  Console.key(dos::CtrlHome).keys("5\r").key(dos::CtrlHome).keys("3\r");
  form(0);
  EXPECT_EQ(value(0), 3);
  EXPECT_EQ(beeps(), 1);  // 5 out of its range
}

// A legend below the fields: a blank row between, one after, and the
// window as wide as its longest line needs.
TEST_F(ToolkitFormTest, ALegendBelowTheFields) {
  const std::array<std::string_view, 2> legend = {"1 the first choice, with a long line", "2 two"};
  runScript([&] { editForm(4, 10, 1, 0, 3, "FORM", {}, legend); });
  const WindowRecord& w = Windows.CurrentWindow;
  EXPECT_EQ(w.Width, 36 + 4);
  EXPECT_EQ(w.Height, 2 * 2 + 3 + 3);
  EXPECT_EQ(cells(8, 11, 21), " Fb [Hz] :  20.00    ");
  EXPECT_EQ(cells(9, 11, 38), std::string(38, ' '));
  EXPECT_EQ(cells(10, 11, 38), " 1 the first choice, with a long line ");
  EXPECT_EQ(cells(11, 11, 38), " 2 two" + std::string(32, ' '));
  EXPECT_EQ(cells(12, 11, 38), std::string(38, ' '));
  EXPECT_EQ(cells(13, 10, 1), "└") << dump();
  EXPECT_EQ(fieldOfCursor(), 0);
}

TEST_F(ToolkitFormTest, LastRowOutsideTheTableIsASubscriptError) {
  EXPECT_EQ(common::errorNumberOf([] { editForm(4, 10, 11, 0, 3, ""); }), 9);
  EXPECT_EQ(Windows.OpenWindows, 0);
}

}  // namespace
}  // namespace toolkit
