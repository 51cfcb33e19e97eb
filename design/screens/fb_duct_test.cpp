// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo Fb..." on the scripted console: the form, the section table and
// its moves, the check, the result window, Esc, "visualizza" and the
// printed report.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using common::Real;
using test_support::expectText;

// The table window at row 3, column 10: section i on screen row 3 + i, its
// diameter field from column 59, its length field from column 67.
constexpr int TableTop = 3, Left = 10, Width = 66;
constexpr int DiameterCol = Left + 49, LengthCol = Left + 57;
// The result window at row 7 unless it does not fit; texts from column 12.
constexpr int ResultTop = 7, TextCol = Left + 2;

// A value as "####.##" shows it.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%7.2f", v);
  return text;
}

std::string sectionRow(int i, double d, double l) {
  char n[8];
  std::snprintf(n, sizeof n, "%2d", i);
  return std::string("Sezione N° ") + n + " diametro/lunghezza (Dt/Lt) [mm] :" + number(d) + "/" +
         number(l);
}

struct Section {
  std::string D, L;
};

class FbTest : public ProcedureTest<> {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    onColourDisplay();
  }

  // The form: Vb and Ns typed from empty, Enter.
  void typeForm(const std::string& vb, const std::string& ns) { ProcedureTest::typeForm({vb, ns}); }
  // The table read through: each diameter, Tab, its length, Tab; Enter on
  // the last length.
  void typeSections(const std::vector<Section>& sections) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
      Console.key(dos::CtrlHome).keys(sections[i].D).key(dos::Tab);
      Console.key(dos::CtrlHome)
          .keys(sections[i].L)
          .key(i + 1 < sections.size() ? dos::Tab : dos::Enter);
    }
  }
  // A key, or a text typed key by key.
  void press(const std::string& k) {
    if (k.size() == 2 && k[0] == '\0')
      Console.key(k);
    else
      Console.keys(k);
  }
  // Rows 1..n of the section lists holding values, as another procedure
  // or a loaded project may leave them.
  static void fillSections(int n) {
    for (int i = 1; i <= n; ++i) {
      Project.SecD[static_cast<std::size_t>(i)] = static_cast<Real>(10 * i);
      Project.SecL[static_cast<std::size_t>(i)] = static_cast<Real>(100 + i);
    }
  }
};

TEST_F(FbTest, Examples) {
  struct Case {
    std::string Vb;
    std::vector<Section> Sections;
    std::string Fcal;
  };
  const Case cases[] = {
      {"50", {{"50", "100"}}, "  28.79"},
      {"50", {{"50", "100"}, {"80", "60"}}, "  26.68"},
      // The first section's diameter carries the end correction.
      {"50", {{"80", "60"}, {"50", "100"}}, "  28.07"},
      {"30", {{"40", "20"}, {"60", "30"}, {"100", "500"}}, "  29.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Vb + " litres, " + std::to_string(c.Sections.size()) + " sections");
    fresh();
    const int n = static_cast<int>(c.Sections.size());
    typeForm(c.Vb, std::to_string(n));
    typeSections(c.Sections);
    EXPECT_FALSE(toMenu([] { computeFb(); }));  // the result screen waits

    expectText(ResultTop, Left, "┌" + test_support::repeat("─", 23));
    expectText(ResultTop, 35, "SEZIONI MULTIPLE");
    expectText(ResultTop + 1, TextCol, "Progetto :   ");
    expectText(ResultTop + 2, TextCol,
               "Volume mobile reflex                [dmc] Vb  :" + number(std::stod(c.Vb)));
    expectText(ResultTop + 3, TextCol, "Frequenza di accordo reflex          [Hz] Fcal:" + c.Fcal);
    for (int i = 1; i <= n; ++i) {
      const Section& s = c.Sections[static_cast<std::size_t>(i - 1)];
      expectText(ResultTop + 3 + i, TextCol, sectionRow(i, std::stod(s.D), std::stod(s.L)));
    }
    expectText(ResultTop + n + 4, Left, "└" + test_support::repeat("─", Width - 2) + "┘");
    // Window colours, the tuning in ResultColour.
    EXPECT_TRUE(attrs(ResultTop + 2, TextCol, 54, tk::textAttr(0, 3)));
    EXPECT_TRUE(attrs(ResultTop + 3, TextCol, 54, tk::textAttr(4, 3)));
    EXPECT_TRUE(attrs(ResultTop + 4, TextCol, 62, tk::textAttr(0, 3)));
    expectText(25, 46, " P  stampa       ");
    expectText(25, 64, "     ESC  uscita");
    EXPECT_EQ(Project.ProjectType, 3);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_EQ(Project.NsFb, n);
    EXPECT_EQ(beeps(), 0);
    // From now on Tab ends every field of the run.
    EXPECT_EQ(tk::Input.TableMode, 1);
  }
}

TEST_F(FbTest, TableWindowAndItsHints) {
  struct Case {
    int Rows;
    std::vector<test_support::Text> Hints;
    std::vector<std::pair<int, unsigned char>> Attrs;  // column, attribute on row 25
  };
  const Case cases[] = {
      {3,
       {{25, 1, " ↑ █ ↓ █ Tab  nuova immissione "},
        {25, 32, "           "},
        {25, 43, " Enter  conferma "},
        {25, 64, "     ESC  uscita"}},
       {{1, 0x70}, {13, 0x70}, {14, 0x07}, {31, 0x07}, {43, 0x70}, {50, 0x07}, {68, 0x70}}},
      {2,
       {{25, 1, " ←  precedente  →  successivo     "},
        {25, 43, " Enter  conferma "},
        {25, 60, "    "},
        {25, 64, "     ESC  uscita"}},
       {{1, 0x70}, {4, 0x07}, {16, 0x70}, {43, 0x70}, {50, 0x07}}},
      {1, {{25, 1, " ←  precedente  →  successivo     "}, {25, 43, " Enter  conferma "}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rows) + " rows");
    fresh();
    fillSections(c.Rows);
    typeForm("50", std::to_string(c.Rows));
    EXPECT_FALSE(toMenu([] { computeFb(); }));  // waits in the first cell

    expectText(TableTop, Left, "┌");
    expectText(TableTop, 28, "CALCOLO Fb: dimensioni condotto");
    for (int i = 1; i <= c.Rows; ++i)
      expectText(TableTop + i, TextCol,
                 "Sezione N° " + std::string(i < 10 ? " " : "") + std::to_string(i) +
                     "  diametro/lunghezza (Dt/Lt) [mm]:" +
                     (i == 1 ? std::string("10     ") : number(10 * i)) + "/" + number(100 + i));
    expectText(TableTop + c.Rows + 1, Left, "└" + test_support::repeat("─", Width - 2) + "┘");
    // The diameter of row 1 is edited: its value as text, in the field colours.
    expectText(TableTop + 1, DiameterCol, "10     ");
    EXPECT_EQ(Screen.CursorRow, TableTop + 1);
    EXPECT_EQ(Screen.CursorCol, DiameterCol + 2);
    for (const test_support::Text& t : c.Hints) expectText(t.Row, t.Col, t.Shown);
    for (const auto& [col, a] : c.Attrs) EXPECT_EQ(attr(25, col), a) << "column " << col;
    EXPECT_EQ(tk::Input.TableMode, 1);
  }
}

// Which cell a key leads to: the moves end in the cell where "123" and
// Enter are typed.
TEST_F(FbTest, TableMoves) {
  struct Case {
    const char* What;
    int Rows;
    std::vector<std::string> Moves;  // each ends a cell left as it is
    int Row;
    bool Length;
  };
  const Case cases[] = {
      {"up on the diameter of row 1 of 3", 3, {dos::Up}, 3, false},
      {"down from the last row", 3, {dos::Down, dos::Down, dos::Down}, 1, false},
      {"Tab on the last length: back to row 1",
       3,
       {dos::Tab, dos::Tab, dos::Tab, dos::Tab, dos::Tab, dos::Tab},
       1,
       false},
      {"Shift+Tab on the diameter of row 2", 3, {dos::Down, dos::ShiftTab}, 1, true},
      {"Shift+Tab on a length", 3, {dos::Tab, dos::ShiftTab}, 1, false},
      {"Shift+Tab on the diameter of row 1", 3, {dos::ShiftTab}, 3, true},
      {"up on a length", 3, {dos::Tab, dos::Up}, 3, true},
      {"down on a length", 3, {dos::Tab, dos::Down}, 2, true},
      {"one row: up stays", 1, {dos::Up}, 1, false},
      {"one row: down stays", 1, {dos::Down}, 1, false},
      {"one row: Tab on the length", 1, {dos::Tab, dos::Tab}, 1, false},
      {"one row: up on the length", 1, {dos::Tab, dos::Up, dos::Down}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    fillSections(c.Rows);
    typeForm("50", std::to_string(c.Rows));
    for (const std::string& k : c.Moves) Console.key(k);
    Console.key(dos::CtrlHome).keys("123").key(dos::Enter);
    EXPECT_FALSE(toMenu([] { computeFb(); }));
    for (int i = 1; i <= c.Rows; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const bool here = i == c.Row;
      EXPECT_EQ(Project.SecD[k], here && !c.Length ? 123 : 10 * i) << "row " << i;
      EXPECT_EQ(Project.SecL[k], here && c.Length ? 123 : 100 + i) << "row " << i;
    }
    EXPECT_EQ(Project.ProjectType, 3);  // Enter finished the table
  }
}

TEST_F(FbTest, EmptyRowGivesTheMessageAndTheFormAgain) {
  // Enter on the first cell with row 2 still at 0; a key after the message.
  typeForm("50", "2");
  Console.key(dos::CtrlHome).keys("50").key(dos::Enter);
  Console.keys("x");
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  EXPECT_EQ(beeps(), 1);
  bool shown = false;
  for (const platform::VideoMemory& screen : Console.Shown) {
    if (test_support::textAt(screen, 25, 1, 21) != "Dati immessi errati !") continue;
    shown = true;
    EXPECT_EQ(screen.attrAt(25, 1), tk::textAttr(23, 0));
    // The table is closed under the message.
    EXPECT_EQ(test_support::textAt(screen, TableTop, 27, 10),
              test_support::textAt(TableTop, 27, 10));
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(Project.SecD[1], 50);
  EXPECT_EQ(Project.ProjectType, 0);
  // The form again, with the values as they now are.
  expectText(5, 31, "CALCOLO Fb");
  expectText(7, 12, "Volume mobile reflex          [dmc] Vb  :50     ");
  expectText(9, 12, "Numero totale sezioni del condotto  Ns  :   2.00");
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
}

TEST_F(FbTest, SixteenRowsMovedByThePlacementRule) {
  fillSections(16);
  typeForm("50", "16");
  Console.key(dos::Enter);
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  // Top row 2, height 21: the last section on row 21, the frame on row 22.
  expectText(2, Left, "┌");
  expectText(2, 35, "SEZIONI MULTIPLE");
  expectText(3, TextCol, "Progetto :");
  expectText(4, TextCol, "Volume mobile reflex");
  for (int i = 1; i <= 16; ++i) expectText(5 + i, TextCol, sectionRow(i, 10 * i, 100 + i));
  expectText(22, Left, "└" + test_support::repeat("─", Width - 2) + "┘");
  expectText(22, Left + Width, " ");
}

TEST_F(FbTest, SixteenRowsInTheTable) {
  fillSections(16);
  typeForm("50", "16");
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  expectText(TableTop + 16, TextCol, "Sezione N° 16");
  expectText(TableTop + 17, Left, "└");
}

TEST_F(FbTest, CountWithDecimalsIsRoundedHalfToEven) {
  struct Case {
    std::string Typed;
    int Rows;
  };
  for (const Case& c : {Case{"2.5", 2}, Case{"1.5", 2}, Case{"3.5", 4}, Case{"2.4", 2}}) {
    SCOPED_TRACE(c.Typed);
    fresh();
    fillSections(5);
    typeForm("50", c.Typed);
    Console.key(dos::Enter);
    Console.Record = true;
    EXPECT_FALSE(toMenu([] { computeFb(); }));
    EXPECT_EQ(Project.NsFb, c.Rows);  // as the project file will count them
    // The table had that many rows, and so has the result.
    bool table = false;
    for (const platform::VideoMemory& screen : Console.Shown)
      if (test_support::textAt(screen, TableTop, 28, 10) == "CALCOLO Fb") {
        table = true;
        test_support::expectTextIn(screen, TableTop + c.Rows + 1, Left, "└");
      }
    EXPECT_TRUE(table);
    expectText(ResultTop + c.Rows + 4, Left, "└");
    expectText(ResultTop + c.Rows + 3, TextCol, sectionRow(c.Rows, 10 * c.Rows, 100 + c.Rows));
  }
}

TEST_F(FbTest, EscLeavesWhatWasConfirmed) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
    Real Vb, NsFb, D1, L1, D2;
    bool Table;  // Esc in the table, which clears the status line
  };
  const Case cases[] = {
      {"in the form, after typing Vb",
       {dos::CtrlHome, "77", dos::Down, dos::CtrlHome, "3", dos::Esc},
       40,
       1,
       5,
       6,
       7,
       false},
      {"in the length of row 1",
       {dos::CtrlHome, "60", dos::Down, dos::CtrlHome, "2", dos::Enter, dos::CtrlHome, "90",
        dos::Tab, dos::CtrlHome, "99", dos::Esc},
       60,
       2,
       90,
       6,
       7,
       true},
      {"in the diameter of row 2, after the moves",
       {dos::Enter, dos::CtrlHome, "11", dos::Tab, dos::CtrlHome, "12", dos::Tab, dos::CtrlHome,
        "13", dos::Esc},
       40,
       1,
       11,
       12,
       7,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Project.Vb = 40;
    Project.SecD[1] = 5;
    Project.SecL[1] = 6;
    Project.SecD[2] = 7;
    Project.ProjectType = 2;
    Project.Fcal = 33;
    for (const std::string& k : c.Keys) press(k);
    EXPECT_TRUE(toMenu([] { computeFb(); }));
    EXPECT_EQ(Project.Vb, c.Vb);
    EXPECT_EQ(Project.NsFb, c.NsFb);
    EXPECT_EQ(Project.SecD[1], c.D1);
    EXPECT_EQ(Project.SecL[1], c.L1);
    EXPECT_EQ(Project.SecD[2], c.D2);
    EXPECT_EQ(Project.Fcal, 33);
    EXPECT_EQ(Project.ProjectType, 2);
    EXPECT_EQ(Project.ProjectPresent, 0);
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(tk::Windows.OpenWindows, 0);
    if (c.Table) {
      EXPECT_TRUE(test_support::blank(25, 1, 80));
    }
  }
}

TEST_F(FbTest, CellOutsideItsLimitsIsRefused) {
  typeForm("50", "1");
  // 0 and 501 beep and stay; 500 goes.
  Console.key(dos::CtrlHome).keys("0").key(dos::Tab);
  Console.key(dos::CtrlHome).keys("501").key(dos::Tab);
  Console.key(dos::CtrlHome).keys("-5").key(dos::Tab);
  Console.key(dos::CtrlHome).keys("500").key(dos::Tab);
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  EXPECT_EQ(beeps(), 3);
  EXPECT_EQ(Project.SecD[1], 500);
  // Now in the length.
  EXPECT_EQ(Screen.CursorCol, LengthCol + 1);
}

TEST_F(FbTest, VisualizzaDrawsTheSameWindowFromTheRecord) {
  shell::Procedures.ResultScreens[2] = showFb;
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "BOX.CNX";
  Project.ProjectPath = "C:\\CASSE\\BOX.CNX";  // as a saved project shows it
  typeForm("50", "2");
  typeSections({{"50", "100"}, {"80", "60"}});
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  const platform::VideoMemory computed = Screen;
  tk::closeWindow();

  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  for (int row = 1; row <= platform::ScreenRows; ++row)
    for (int col = 1; col <= platform::ScreenCols; ++col)
      ASSERT_EQ(Screen.at(row, col), computed.at(row, col)) << row << "," << col;

  // Nothing is computed: a tuning that no longer follows from the sections
  // is shown as it stands.
  tk::closeWindow();
  Project.Fcal = 12.34f;
  Console.keys("x");
  EXPECT_TRUE(toMenu([] { showFb(); }));
  test_support::expectTextIn(Console.LastPresented, ResultTop + 3, TextCol,
                             "Frequenza di accordo reflex          [Hz] Fcal:  12.34");
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
}

TEST_F(FbTest, MonochromeWindowWithDarkGreyResult) {
  record::Config.ColourDisplay = 0;
  record::Config.ResultColour = 8;
  typeForm("50", "1");
  typeSections({{"50", "100"}});
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  EXPECT_TRUE(attrs(ResultTop + 2, TextCol, 54, 0x70));
  EXPECT_TRUE(attrs(ResultTop + 3, TextCol, 54, 0x78));
}

TEST_F(FbTest, PPrintsTheReport) {
  Project.ProjectPath = "C:\\BOX.CNX";
  typeForm("50", "2");
  typeSections({{"50", "100"}, {"80", "60"}});
  Console.keys("p").keys("xy");  // "allineare la carta", then one more key
  EXPECT_FALSE(toMenu([] { computeFb(); }));
  // The window's 64 inner columns from the printer's column 8.
  auto row = [](const std::string& text) {
    std::string inside = " " + platform::cp437(text);
    inside += std::string(Width - 2 - inside.size(), ' ');
    return std::string(7, ' ') + inside + "\r\n";
  };
  const std::string expected =
      "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') + "\r\n" +
      row("Progetto :C:\\BOX.CNX") + row("Volume mobile reflex                [dmc] Vb  :  50.00") +
      row("Frequenza di accordo reflex          [Hz] Fcal:  26.68") + row(sectionRow(1, 50, 100)) +
      row(sectionRow(2, 80, 60)) + std::string(80, '=') + "\r\n";
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
  // The same result screen waits for the next key.
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  expectText(ResultTop + 3, TextCol, "Frequenza di accordo reflex          [Hz] Fcal:  26.68");
}

// The corners of the forms: every tuning is a number the window can show.
TEST_F(FbTest, FormLimits) {
  struct Case {
    std::string Vb, Ns, D, L;
    std::string Fcal;
  };
  const Case cases[] = {
      {"0.1", "1", "500", "1", "3723.89"},  // the highest tuning the forms allow
      {"0.1", "1", "1", "500", "   6.87"},    {"1000", "16", "1", "500", "   0.02"},  // the lowest
      {"1000", "1", "500", "500", "  25.27"}, {"1000", "16", "500", "1", "  36.60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Vb + " " + c.Ns + " " + c.D + " " + c.L);
    fresh();
    const int n = std::stoi(c.Ns);
    typeForm(c.Vb, c.Ns);
    typeSections(std::vector<Section>(static_cast<std::size_t>(n), Section{c.D, c.L}));
    EXPECT_FALSE(toMenu([] { computeFb(); }));
    expectText(n == 16 ? 5 : ResultTop + 3, TextCol,
               "Frequenza di accordo reflex          [Hz] Fcal:" + c.Fcal);
  }
}

}  // namespace
}  // namespace design
