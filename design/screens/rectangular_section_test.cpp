// SPDX-License-Identifier: GPL-3.0-or-later
// "sezione rettangolare..." on the scripted console: the form, the result
// window, Esc, "visualizza" and the printed report.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using test_support::dump;
using test_support::expectText;

// The result window: 7 rows by 51 columns at row 7, column 10; window row
// r is screen row 7 + r and its texts start at screen column 12.
constexpr int Top = 7, Left = 10, Height = 7, Width = 51;
constexpr int TextCol = Left + 2;

const std::array<std::string, 4> RowLabels = {
    "Diametro condotto            [mm] Dt :",
    "Larghezza sezione condotto   [mm] Ls :",
    "Altezza   sezione condotto   [mm] As :",
    "Area della sezione          [cm²] St :",
};

class RectangularSectionTest : public ProcedureTest<> {
 protected:
  static void expectResult(const std::array<std::string, 4>& numbers) {
    for (int i = 0; i < 4; ++i) expectText(Top + 2 + i, TextCol, shown(RowLabels[i], numbers[i]));
  }

  // The window's cells, frame and shadow included.
  static std::vector<platform::Cell> windowCells() {
    std::vector<platform::Cell> cells;
    for (int row = Top; row <= Top + Height; ++row)
      for (int col = Left; col <= Left + Width; ++col) cells.push_back(Screen.at(row, col));
    return cells;
  }
};

TEST_F(RectangularSectionTest, Examples) {
  struct Case {
    std::vector<std::string> Typed;  // Dt, Ls, As
    std::array<std::string, 4> Shown;
  };
  const Case cases[] = {
      // A diameter alone: a square of the same area.
      {{"80", "0", "0"}, {"80.00", "70.90", "70.90", "50.27"}},
      // A diameter and one side: the other side.
      {{"80", "100", "0"}, {"80.00", "100.00", "50.27", "50.27"}},
      {{"80", "0", "40"}, {"80.00", "125.66", "40.00", "50.27"}},
      // The rectangle, or the square of one side: its diameter.
      {{"0", "100", "50"}, {"79.79", "100.00", "50.00", "50.00"}},
      {{"0", "0", "50"}, {"56.42", "50.00", "50.00", "25.00"}},
      // Everything given: the circle's area beside a 100 x 100 rectangle.
      {{"80", "100", "100"}, {"80.00", "100.00", "100.00", "50.27"}},
      // Nothing given: a square of side 0, no message.
      {{"0", "0", "0"}, {"0.00", "0.00", "0.00", "0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed[0] + " " + c.Typed[1] + " " + c.Typed[2]);
    fresh();
    tk::Input.ExitAllowed = 1;
    typeForm(c.Typed);
    EXPECT_FALSE(toMenu([] { rectangularSection(); }));  // the result screen waits
    expectText(Top, Left, "┌──────────────");
    expectText(Top, 26, "SEZIONE RETTANGOLARE");
    expectText(Top + 1, TextCol, "Progetto :   ");
    expectResult(c.Shown);
    expectText(Top + Height - 1, Left, "└");
    EXPECT_EQ(Project.ProjectType, 2);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_EQ(beeps(), 0);
    // The result screen's hints: print and Esc.
    expectText(25, 46, " P  stampa       ");
    expectText(25, 64, "     ESC  uscita");
  }
}

// At the limits of the form: what each gives, and that its window goes
// without a trace. A value too long even for the "%" form shows in exponent
// form; the fields take 0 to 1000 and refuse more with a beep.
TEST_F(RectangularSectionTest, AtTheFormsLimits) {
  struct Case {
    std::vector<std::string> Typed;    // Dt, Ls, As
    std::array<std::string, 4> Shown;  // none: refused
  };
  const Case cases[] = {
      {{"1000", "0", "0"}, {"1000.00", "886.23", "886.23", "7853.98"}},
      {{"1000", ".000001", "0"}, {"1000.00", "0.00", "%7.85398E+11", "7853.98"}},
      {{".000001", "1000", "0"}, {"0.00", "1000.00", "0.00", "0.00"}},
      {{"0", "1000", "1000"}, {"1128.38", "1000.00", "1000.00", "10000.00"}},
      {{"1001"}, {}},
      {{"0", "0", "1000.01"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed.back());
    fresh();
    tk::Input.ExitAllowed = 1;
    tk::drawBackdrop(7, 0, 1);
    const platform::VideoMemory before = Screen;
    typeForm(c.Typed);
    EXPECT_FALSE(toMenu([] { rectangularSection(); }));
    if (c.Shown[0].empty()) {
      EXPECT_EQ(beeps(), 1);
      EXPECT_EQ(Project.ProjectType, 0);
      expectText(5, 24, "SEZIONE RETTANGOLARE");  // still the form
      continue;
    }
    for (int i = 0; i < 4; ++i)
      expectText(Top + 2 + i, TextCol,
                 RowLabels[i] + std::string(9 - std::min<std::size_t>(9, c.Shown[i].size()), ' ') +
                     c.Shown[i]);
    Console.key(dos::Esc);
    EXPECT_TRUE(toMenu([] { shell::resultScreenLoop(); }));
    // Rows 1 to 24 as before, the status line aside.
    EXPECT_TRUE(rowsAsBefore(before)) << dump();
  }
}

TEST_F(RectangularSectionTest, FormAndWindowLayoutAndColours) {
  struct Case {
    const char* What;
    int ColourDisplay;
    int ResultColour;
    unsigned char Window, Result;
  };
  const Case cases[] = {
      {"monochrome: black on white, results dark grey", 0, 8, 0x70, 0x78},
      {"colour: WinFg on WinBg, results in ResultColour", 1, 4, 0x1E, 0x14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    tk::Input.ExitAllowed = 1;
    record::Config.ColourDisplay = static_cast<common::Flag>(c.ColourDisplay);
    record::Config.WinFg = 14;
    record::Config.WinBg = 1;
    record::Config.ResultColour = static_cast<common::Integer>(c.ResultColour);
    Project.Ls = 12.5;
    Console.Record = true;
    Console.key(dos::Enter);
    EXPECT_FALSE(toMenu([] { rectangularSection(); }));

    // The form at row 5, column 10: three fields on its rows 2, 4 and 6,
    // each value behind its label.
    const platform::VideoMemory& form = Console.Shown.front();
    test_support::expectTextIn(form, 5, 10, "┌");
    test_support::expectTextIn(form, 5, 24, "SEZIONE RETTANGOLARE");
    test_support::expectTextIn(form, 7, 12, "Diametro condotto di accordo [mm] Dt :0      ");
    test_support::expectTextIn(form, 9, 12, "Larghezza sezione condotto   [mm] Ls :  12.50");
    test_support::expectTextIn(form, 11, 12, "Altezza   sezione condotto   [mm] As :   0.00");
    test_support::expectTextIn(form, 13, 10, "└");

    expectText(Top + 1, TextCol, "Progetto :");
    EXPECT_EQ(attr(Top, Left), c.Window);
    EXPECT_EQ(attr(Top + 2, TextCol), c.Window);
    EXPECT_TRUE(attrs(Top + 3, TextCol, 47, c.Result));
    EXPECT_TRUE(attrs(Top + 4, TextCol, 47, c.Result));
    EXPECT_TRUE(attrs(Top + 5, TextCol, 47, c.Window));
    expectText(Top + Height - 1, Left, "└" + test_support::repeat("─", Width - 2) + "┘");
    // The shadow only on a colour display.
    EXPECT_EQ(attr(Top + 1, Left + Width) == tk::textAttr(8, 0), c.ColourDisplay == 1);
    // Ls 12.5 and Dt 0: the other side is the same, a square.
    expectResult({"14.10", "12.50", "12.50", "1.56"});
  }
}

TEST_F(RectangularSectionTest, EscLeavesTheRecordAsItWas) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
  };
  const Case cases[] = {
      {"at once", {dos::Esc}},
      {"after changing two fields", {dos::CtrlHome, "5", dos::Down, dos::CtrlHome, "7", dos::Esc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    tk::Input.ExitAllowed = 1;
    Project.DtComp = 100;
    Project.Ls = 30;
    Project.As = 20;
    Project.St = 123;
    Project.ProjectType = 4;
    Console.Record = true;
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_TRUE(toMenu([] { rectangularSection(); }));
    // The form showed the companion's diameter in place of the 0, and the
    // record keeps it; nothing else changed.
    test_support::expectTextIn(Console.Shown.front(), 7, 12,
                               "Diametro condotto di accordo [mm] Dt :100    ");
    EXPECT_EQ(Project.Dt, 100);
    EXPECT_EQ(Project.Ls, 30);
    EXPECT_EQ(Project.As, 20);
    EXPECT_EQ(Project.St, 123);
    EXPECT_EQ(Project.ProjectType, 4);
    EXPECT_EQ(Project.ProjectPresent, 0);
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(tk::Windows.OpenWindows, 0);
  }
}

TEST_F(RectangularSectionTest, TheFormShowsTheDiameterLeftByTheMultipleDucts) {
  Project.DtComp = 100;  // not taken: Dt is no longer 0
  typeForm({"50", "35", "120", "60"});
  Console.key(dos::Esc);  // leaves the multiple ducts' result screen
  EXPECT_TRUE(toMenu([] { multipleDucts(); }));
  EXPECT_EQ(Project.Dt, 120);
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { rectangularSection(); }));
  test_support::expectTextIn(Console.Shown.front(), 7, 12,
                             "Diametro condotto di accordo [mm] Dt :120    ");
}

TEST_F(RectangularSectionTest, VisualizzaDrawsTheSameWindowFromTheRecord) {
  shell::Procedures.ResultScreens[1] = showRectangularSection;
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "BOX.CNX";
  Project.ProjectPath = "C:\\CASSE\\BOX.CNX";
  typeForm({"80", "100", "0"});
  Console.key("x");  // leaves it
  EXPECT_TRUE(toMenu([] { rectangularSection(); }));
  EXPECT_EQ(tk::Windows.OpenWindows, 0);

  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  expectText(Top + 1, TextCol, "Progetto :C:\\CASSE\\BOX.CNX");
  expectResult({"80.00", "100.00", "50.27", "50.27"});
  const std::vector<platform::Cell> again = windowCells();

  // Nothing is recalculated: a record that no calculation could have left
  // is shown as it stands.
  fresh();
  shell::Procedures.ResultScreens[1] = showRectangularSection;
  Project.ProjectType = 2;
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "BOX.CNX";
  Project.Dt = 80;
  Project.Ls = 100;
  Project.As = 50.26548f;
  Project.St = 5026.548f;
  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  EXPECT_EQ(windowCells(), again) << dump();

  fresh();
  shell::Procedures.ResultScreens[1] = showRectangularSection;
  Project.ProjectType = 2;
  Project.Dt = 80;
  Project.Ls = 100;
  Project.St = 1234;
  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  expectResult({"80.00", "100.00", "0.00", "12.34"});
}

TEST_F(RectangularSectionTest, PPrintsTheReport) {
  typeForm({"0", "100", "50"});
  Console.keys("p").keys("xy");  // "allineare la carta", then one more key
  EXPECT_FALSE(toMenu([] { rectangularSection(); }));
  // Heading, rule, the window's five inner rows from the printer's column
  // 16, rule.
  auto row = [](const std::string& text) {
    std::string inside = " " + platform::cp437(text);
    inside += std::string(Width - 2 - inside.size(), ' ');
    return std::string(15, ' ') + inside + "\r\n";
  };
  const std::string expected = "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') +
                               "\r\n" + row("Progetto :") + row(shown(RowLabels[0], "79.79")) +
                               row(shown(RowLabels[1], "100.00")) +
                               row(shown(RowLabels[2], "50.00")) +
                               row(shown(RowLabels[3], "50.00")) + std::string(80, '=') + "\r\n";
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
  // The same result screen waits for the next key.
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  expectResult({"79.79", "100.00", "50.00", "50.00"});
}

}  // namespace
}  // namespace design
