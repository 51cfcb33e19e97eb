// SPDX-License-Identifier: GPL-3.0-or-later
// "condotti multipli..." on the scripted console: the form, the result
// window, Esc, "visualizza" after a calculation and after a load, and the
// printed report.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using test_support::dump;
using test_support::expectText;

// The result window: 12 rows by 51 columns at row 7, column 10; window row
// r is screen row 7 + r and its texts start at screen column 12.
constexpr int Top = 7, Left = 10, Height = 12, Width = 51;
constexpr int TextCol = Left + 2;

// Window rows 2 to 10.
const std::array<std::string, 9> RowLabels = {
    "Volume mobile reflex        [dmc] Vb :", "Frequenza di risonanza       [Hz] Fb :",
    "Diametro condotto unico      [mm] Dt :", "Diametro condotti multipli   [mm] Dm :",
    "Numero totale condotti            Nc :", "Area condotto originale     [cm²] St :",
    "Area totale risultante      [cm²] Sr :", "Area di un condotto         [cm²] Sc :",
    "Lunghezza dei condotti       [mm] Lv :",
};
using Numbers = std::array<std::string, 9>;

class MultipleDuctsTest : public ProcedureTest<> {
 protected:
  static void expectResult(const Numbers& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i)
      expectText(Top + 2 + static_cast<int>(i), TextCol, shown(RowLabels[i], numbers[i]));
  }
};

TEST_F(MultipleDuctsTest, Examples) {
  struct Case {
    std::vector<std::string> Typed;  // Vb, Fb, Dt, Dm
    Numbers Shown;
  };
  const Case cases[] = {
      // The quotient is exactly 4.
      {{"50", "35", "100", "50"},
       {"50.00", "35.00", "100.00", "50.00", "4.00", "78.54", "78.54", "19.63", "300.63"}},
      // 2.78 ducts' worth: 3, more area than the single duct, a longer duct.
      {{"50", "35", "100", "60"},
       {"50.00", "35.00", "100.00", "60.00", "3.00", "78.54", "84.82", "28.27", "328.15"}},
      // 7.11: 8.
      {{"40", "40", "80", "30"},
       {"40.00", "40.00", "80.00", "30.00", "8.00", "50.27", "56.55", "7.07", "193.60"}},
      // As large as the single duct: one, of the single duct's length.
      {{"50", "35", "100", "100"},
       {"50.00", "35.00", "100.00", "100.00", "1.00", "78.54", "78.54", "78.54", "300.63"}},
      // Larger: one, the length of the larger duct.
      {{"50", "35", "100", "150"},
       {"50.00", "35.00", "100.00", "150.00", "1.00", "78.54", "176.71", "176.71", "740.17"}},
      // A small box tuned high with a large duct: the length with its sign.
      {{"10", "500", "100", "300"},
       {"10.00", "500.00", "100.00", "300.00", "1.00", "78.54", "706.86", "706.86", "-169.97"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed[0] + " " + c.Typed[1] + " " + c.Typed[2] + " " + c.Typed[3]);
    fresh();
    tk::Input.ExitAllowed = 1;
    typeForm(c.Typed);
    EXPECT_FALSE(toMenu([] { multipleDucts(); }));  // the result screen waits
    expectText(Top, Left, "┌────────────────");
    expectText(Top, 27, "CONDOTTI MULTIPLI");
    expectText(Top + 1, TextCol, "Progetto :   ");
    expectResult(c.Shown);
    expectText(Top + Height - 1, Left, "└" + test_support::repeat("─", Width - 2) + "┘");
    EXPECT_EQ(Project.ProjectType, 1);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_EQ(beeps(), 0);
    expectText(25, 46, " P  stampa       ");
    expectText(25, 64, "     ESC  uscita");
  }
}

TEST_F(MultipleDuctsTest, FormAndColours) {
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
    Project.Vb = 50;
    Project.Fb = 35;
    Project.DtComp = 100;
    Project.Dm = 50;
    Console.Record = true;
    Console.key(dos::Enter);
    EXPECT_FALSE(toMenu([] { multipleDucts(); }));

    // The form at row 5, column 10, the four fields on its rows 2 to 8; the
    // companion's diameter stands in for the 0.
    const platform::VideoMemory& form = Console.Shown.front();
    test_support::expectTextIn(form, 5, 10, "┌");
    test_support::expectTextIn(form, 5, 27, "CONDOTTI MULTIPLI");
    test_support::expectTextIn(form, 7, 12, "Volume mobile reflex          [dmc] Vb :50     ");
    test_support::expectTextIn(form, 9, 12, "Frequenza di risonanza         [Hz] Fb :  35.00");
    test_support::expectTextIn(form, 11, 12, "Diametro condotto unico        [mm] Dt : 100.00");
    test_support::expectTextIn(form, 13, 12, "Diametro condotti multipli     [mm] Dm :  50.00");
    test_support::expectTextIn(form, 15, 10, "└");

    expectResult(
        {"50.00", "35.00", "100.00", "50.00", "4.00", "78.54", "78.54", "19.63", "300.63"});
    EXPECT_EQ(attr(Top, Left), c.Window);
    for (int row = 1; row <= 10; ++row)
      EXPECT_TRUE(attrs(Top + row, TextCol, row == 1 ? 10 : 47, row >= 6 ? c.Result : c.Window))
          << row;
    EXPECT_EQ(attr(Top + 1, Left + Width) == tk::textAttr(8, 0), c.ColourDisplay == 1);
  }
}

// At the corners of the form: what each gives, and that its window goes
// without a trace. A value too long even for the "%" form shows in exponent
// form.
TEST_F(MultipleDuctsTest, AtTheFormsLimits) {
  struct Case {
    std::vector<std::string> Typed;  // Vb, Fb, Dt, Dm
    Numbers Shown;
  };
  const Case cases[] = {
      // The longest duct: a tiny box tuned to 1 Hz through the widest duct.
      {{".1", "1", "1000", "1000"},
       {"0.10", "1.00", "1000.00", "1000.00", "1.00", "7853.98", "7853.98", "7853.98",
        "%2.36200E+10"}},
      // The most ducts, exactly a million.
      {{"1000", "1000", "1000", "1"},
       {"1000.00", "1000.00", "1000.00", "1.00", "%1000000.00", "7853.98", "7853.98", "0.01",
        "-847.64"}},
      // A duct far larger than the single one: still one.
      {{"1000", "1000", "1", "1000"},
       {"1000.00", "1000.00", "1.00", "1000.00", "1.00", "0.01", "7853.98", "7853.98", "-847.64"}},
      {{".1", "1000", "1", "1"},
       {"0.10", "1000.00", "1.00", "1.00", "1.00", "0.01", "0.01", "0.01", "-0.83"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed[0] + " " + c.Typed[1] + " " + c.Typed[2] + " " + c.Typed[3]);
    fresh();
    tk::Input.ExitAllowed = 1;
    tk::drawBackdrop(7, 0, 1);
    const platform::VideoMemory before = Screen;
    typeForm(c.Typed);
    EXPECT_FALSE(toMenu([] { multipleDucts(); }));
    for (std::size_t i = 0; i < c.Shown.size(); ++i) {
      const std::string& n = c.Shown[i];
      expectText(Top + 2 + static_cast<int>(i), TextCol,
                 RowLabels[i] + std::string(9 - std::min<std::size_t>(9, n.size()), ' ') + n);
    }
    Console.key(dos::Esc);
    EXPECT_TRUE(toMenu([] { shell::resultScreenLoop(); }));
    // Rows 1 to 24 as before, the status line aside.
    EXPECT_TRUE(rowsAsBefore(before)) << dump();
  }
}

TEST_F(MultipleDuctsTest, OutOfRangeKeepsTheForm) {
  // Vb 0 as the record starts, then 2000: each beeps and stays in its field.
  Console.key(dos::Enter);
  Console.key(dos::CtrlHome).keys("2000").key(dos::Enter);
  EXPECT_FALSE(toMenu([] { multipleDucts(); }));
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  expectText(5, 27, "CONDOTTI MULTIPLI");
  expectText(7, 12, "Volume mobile reflex          [dmc] Vb :2000   ");
  EXPECT_EQ(Project.ProjectType, 0);
}

TEST_F(MultipleDuctsTest, EscLeavesTheRecordAsItWas) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
  };
  const Case cases[] = {
      {"at once", {dos::Esc}},
      {"after changing three fields",
       {dos::CtrlHome, "5", dos::Down, dos::CtrlHome, "7", dos::Down, dos::CtrlHome, "9",
        dos::Esc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    tk::Input.ExitAllowed = 1;
    Project.DtComp = 100;
    Project.Vb = 40;
    Project.Fb = 30;
    Project.Dm = 20;
    Project.Nc = 3;
    Project.Lv = 12;
    Project.ProjectType = 2;
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_TRUE(toMenu([] { multipleDucts(); }));
    EXPECT_EQ(Project.Dt, 100);  // the companion's diameter, taken on entry
    EXPECT_EQ(Project.Vb, 40);
    EXPECT_EQ(Project.Fb, 30);
    EXPECT_EQ(Project.Dm, 20);
    EXPECT_EQ(Project.Nc, 3);
    EXPECT_EQ(Project.Lv, 12);
    EXPECT_EQ(Project.ProjectType, 2);
    EXPECT_EQ(Project.ProjectPresent, 0);
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(tk::Windows.OpenWindows, 0);
  }
}

TEST_F(MultipleDuctsTest, VisualizzaAfterACalculation) {
  shell::Procedures.ResultScreens[0] = showMultipleDucts;
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "BOX.CNX";
  typeForm({"40", "40", "80", "30"});
  Console.key(dos::Esc);
  EXPECT_TRUE(toMenu([] { multipleDucts(); }));
  EXPECT_EQ(tk::Windows.OpenWindows, 0);

  // Drawn again, the path from DataDir and the name; also once the project
  // was saved (clean again).
  for (int saved : {0, 1}) {
    SCOPED_TRACE(saved);
    if (saved == 1) record::markSaved();
    EXPECT_FALSE(toMenu([] { shell::showProject(); }));
    expectText(Top, 27, "CONDOTTI MULTIPLI");
    expectText(Top + 1, TextCol, "Progetto :C:\\CASSE\\BOX.CNX");
    expectResult({"40.00", "40.00", "80.00", "30.00", "8.00", "50.27", "56.55", "7.07", "193.60"});
    tk::closeWindow();
  }
  EXPECT_EQ(Project.ProjectType, 1);
}

// The project file holds Vb, Fb, Dt and Nc, not Dm, the areas or the
// length: after a load those places stay blank, unless the record still
// holds what a calculation of this run left for the same values.
TEST_F(MultipleDuctsTest, VisualizzaAfterALoad) {
  const Numbers onlyTheFile = {"40.00", "40.00", "80.00", "", "8.00", "", "", "", ""};
  const Numbers computed = {"40.00", "40.00", "80.00", "30.00", "8.00",
                            "50.27", "56.55", "7.07",  "193.60"};
  struct Case {
    const char* What;
    std::vector<std::string> ComputedFirst;  // Vb, Fb, Dt, Dm; none: no calculation
    Numbers Shown;
  };
  const Case cases[] = {
      {"nothing computed before", {}, onlyTheFile},
      {"another calculation before", {"50", "35", "100", "50"}, onlyTheFile},
      {"the calculation the file was saved from", {"40", "40", "80", "30"}, computed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    tk::Input.ExitAllowed = 1;
    shell::Procedures.ResultScreens[0] = showMultipleDucts;
    if (!c.ComputedFirst.empty()) {
      typeForm(c.ComputedFirst);
      Console.key(dos::Esc);
      EXPECT_TRUE(toMenu([] { multipleDucts(); }));
    }
    // What reading the file puts in the record.
    Project.ProjectType = 1;
    Project.Vb = 40;
    Project.Fb = 40;
    Project.Dt = 80;
    Project.Nc = 8;
    record::markLoaded();
    EXPECT_FALSE(toMenu([] { shell::showProject(); }));
    expectResult(c.Shown);
  }
}

TEST_F(MultipleDuctsTest, PPrintsTheReport) {
  Project.ProjectPath = "C:\\BOX.CNX";
  typeForm({"50", "35", "100", "50"});
  Console.keys("P").keys("xy");  // "allineare la carta", then one more key
  EXPECT_FALSE(toMenu([] { multipleDucts(); }));
  // Heading, rule, the window's ten inner rows from the printer's column
  // 16, rule.
  auto row = [](const std::string& text) {
    std::string inside = " " + platform::cp437(text);
    inside += std::string(Width - 2 - inside.size(), ' ');
    return std::string(15, ' ') + inside + "\r\n";
  };
  const Numbers numbers = {"50.00", "35.00", "100.00", "50.00", "4.00",
                           "78.54", "78.54", "19.63",  "300.63"};
  std::string expected = "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') +
                         "\r\n" + row("Progetto :C:\\BOX.CNX");
  for (std::size_t i = 0; i < numbers.size(); ++i) expected += row(shown(RowLabels[i], numbers[i]));
  expected += std::string(80, '=') + "\r\n";
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  expectResult(numbers);
}

}  // namespace
}  // namespace design
