// SPDX-License-Identifier: GPL-3.0-or-later
// The verifica on the scripted console: V on the result windows, the
// woofer's form and its limits, the VERIFICA window over the result window
// and back, its print-out, and the flared duct's correction answered yes
// and no, or not found.

#include "design/screens/verifica.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/picture.hpp"
#include "common/real.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "model/tuning.hpp"
#include "platform/cp437.hpp"
#include "platform/video_memory.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using platform::VideoMemory;
using test_support::expectText;
using test_support::expectTextIn;
using test_support::textAt;

// The VERIFICA window at row 4, column 12: window row r on screen row
// 4 + r, its texts from column 14.
constexpr int Top = 4, Left = 12, TextCol = 14;
// The woofer's form at row 9, column 14: its two fields on rows 11 and 13,
// their values from column 56.
constexpr int FormValueCol = 56;

const std::vector<std::string> Woofer170 = {"170", "5"};

const std::vector<std::string> FbLines = {
    "Accordo del condotto              [Hz] Fd  :  26.68",
    "Sezione minima del condotto      [cm²] Sv  :  19.63",
    "Velocità massima dell'aria       [m/s] Va  :   9.69",
    "Velocità rispetto al suono         [%] Va/c:   2.81",
    "velocità accettabile",
    "Prima risonanza del condotto      [Hz] F1  : 800.46",
    "Accordo del condotto costruito    [Hz] Fc  :  27.35",
};
// The VERIFICA's keys on the status line of "calcolo Fb...", which has no
// correction: T and M, W's place left free.
const std::string FbKeys = std::string(11, ' ') + " T condizioni M misura" + std::string(12, ' ');

class VerificaWindowTest : public ProcedureTest<> {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    resetVerifica();
    Project.Pi = common::toReal(4 * std::atan(1.0));
  }
  void TearDown() override {
    resetVerifica();
    ProcedureTest::TearDown();
  }

  // 50 x 100 mm and 80 x 60 mm in 50 litres, as "calcolo Fb..." leaves it.
  static void fbProject() {
    Project.Vb = 50;
    Project.NsFb = 2;
    Project.SecD[1] = 50, Project.SecL[1] = 100, Project.SecD[2] = 80, Project.SecL[2] = 60;
    Project.Fcal =
        model::chainTuning(Project.Vb, Project.NsFb, Project.SecD, Project.SecL, Project.SecF);
    record::markComputed(3);
  }

  // The window's lines from row 2 on, as shown.
  static void expectLines(const VideoMemory& s, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!lines[i].empty()) expectTextIn(s, Top + 2 + static_cast<int>(i), TextCol, lines[i]);
  }

  const VideoMemory* firstWith(int row, int col, const std::string& text) {
    for (const VideoMemory& s : Console.Shown)
      if (textAt(s, row, col, static_cast<int>(platform::cp437(text).size())) == text) return &s;
    return nullptr;
  }
  const VideoMemory* lastWith(int row, int col, const std::string& text) {
    for (auto it = Console.Shown.rbegin(); it != Console.Shown.rend(); ++it)
      if (textAt(*it, row, col, static_cast<int>(platform::cp437(text).size())) == text)
        return &*it;
    return nullptr;
  }
};

// V on the result of "calcolo Fb...": the form, then the window over the
// result with every line; a key closes it, the result is as before and its
// loop goes on; the woofer is kept for the next V.
TEST_F(VerificaWindowTest, OverTheResultAndBack) {
  onColourDisplay();
  fbProject();
  Console.Record = true;
  Console.keys("v");
  typeForm(Woofer170);
  Console.keys("x");  // closes the verifica
  Console.keys("V");  // the form again, with the woofer kept
  EXPECT_FALSE(toMenu([] { showFb(); }));

  // The result's status line has V beside P and Esc.
  const VideoMemory* first = firstWith(25, 1, " V  verifica ");
  ASSERT_NE(first, nullptr);
  const VideoMemory& result = *first;
  expectTextIn(result, 25, 1, " V  verifica ");
  expectTextIn(result, 25, 46, " P  stampa             ESC  uscita");

  const VideoMemory* form = firstWith(9, 14, "┌");
  ASSERT_NE(form, nullptr);
  expectTextIn(*form, 11, 16, "Diametro effettivo del cono   [mm] Dd  :0 ");
  expectTextIn(*form, 13, 16, "Escursione lineare massima    [mm] Xmax:   0.00");
  EXPECT_NE(textAt(*form, 9, 14, 51).find("DATI DEL WOOFER"), std::string::npos);

  const VideoMemory* verifica = lastWith(Top + 2, TextCol, FbLines[0]);
  ASSERT_NE(verifica, nullptr);
  EXPECT_NE(textAt(*verifica, Top, Left, 56).find("VERIFICA"), std::string::npos);
  expectTextIn(*verifica, Top + 1, TextCol, "Progetto :");
  expectLines(*verifica, FbLines);
  expectTextIn(*verifica, Top + 9, Left, "└" + test_support::repeat("─", 54) + "┘");
  // Labels in the window's colours, values in the result colour; no C.
  EXPECT_EQ(verifica->attrAt(Top + 2, TextCol), tk::textAttr(0, 3));
  EXPECT_EQ(verifica->attrAt(Top + 2, TextCol + 50), tk::textAttr(4, 3));
  expectTextIn(*verifica, 25, 1, FbKeys);
  EXPECT_EQ(verifica->attrAt(25, 12), tk::textAttr(0, 7));
  EXPECT_EQ(verifica->attrAt(25, 15), tk::textAttr(7, 0));
  expectTextIn(*verifica, 25, 46, " P  stampa             ESC  uscita");

  // The result window again as before V, then the form with 170 and 5.
  const VideoMemory* back = nullptr;
  for (const VideoMemory& s : Console.Shown)
    if (&s > verifica && textAt(s, Top + 2, TextCol, 10) != "Accordo de" &&
        textAt(s, 11, 16, 10) != "Diametro e")
      back = back ? back : &s;
  ASSERT_NE(back, nullptr);
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(textAt(*back, row, 1, 80), textAt(result, row, 1, 80)) << row;
  test_support::expectText(11, 16, "Diametro effettivo del cono   [mm] Dd  :170 ");
  test_support::expectText(13, 16, "Escursione lineare massima    [mm] Xmax:   5.00");
  EXPECT_EQ(VerificaInput.Typed.Dd, 170);
  EXPECT_EQ(VerificaInput.Typed.Xmax, 5);
}

// Values above the maximum are refused although 0 is allowed; Esc in the
// form goes back to the result as it was, the woofer unchanged.
TEST_F(VerificaWindowTest, TheWoofersForm) {
  fbProject();
  Console.keys("v").keys("1001").key(dos::Enter);
  EXPECT_FALSE(toMenu([] { showFb(); }));
  EXPECT_EQ(test_support::beepsIn(Console.Tones), 1);
  test_support::expectText(25, 1, "valori ammessi da 0 a 1000 ");

  record::resetProject();
  Project.Pi = common::toReal(4 * std::atan(1.0));
  fbProject();
  Console.keys("v").keys("170").key(dos::Down).keys("101").key(dos::Enter).key(dos::Esc);
  Console.keys("x");
  EXPECT_TRUE(toMenu([] { showFb(); }));
  EXPECT_EQ(VerificaInput.Typed.Dd, 0);
  EXPECT_EQ(VerificaInput.Typed.Xmax, 0);
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
}

// Dd or Xmax 0: Sv and F1 shown, the air speed blank and no verdict; a
// multiple-duct project loaded from a file: only the tuning.
TEST_F(VerificaWindowTest, BlankLines) {
  fbProject();
  Console.keys("v").keys("170").key(dos::Down).key(dos::Enter);
  EXPECT_FALSE(toMenu([] { showFb(); }));
  expectText(Top + 2, TextCol, FbLines[0]);
  expectText(Top + 3, TextCol, FbLines[1]);
  expectText(Top + 4, TextCol, "Velocità massima dell'aria       [m/s] Va  :       ");
  expectText(Top + 5, TextCol, "Velocità rispetto al suono         [%] Va/c:       ");
  EXPECT_TRUE(test_support::blank(Top + 6, TextCol, 50));
  expectText(Top + 7, TextCol, FbLines[5]);

  record::resetProject();
  Project.Pi = common::toReal(4 * std::atan(1.0));
  Project.Vb = 50, Project.Fb = 35, Project.Dt = 100, Project.Nc = 4;  // what the file holds
  record::markLoaded();
  Project.ProjectType = 1;
  ASSERT_FALSE(multipleDuctsShown());
  Console.keys("v").key(dos::Enter);
  EXPECT_FALSE(toMenu([] { showMultipleDucts(); }));
  expectText(Top + 2, TextCol, "Accordo del condotto              [Hz] Fd  :  35.00");
  for (int row = Top + 3; row <= Top + 9; ++row)
    EXPECT_TRUE(test_support::blank(row, TextCol + 44, 7)) << row;
  // Neither a correction nor a trim without the ducts' length.
  expectText(25, 1, std::string(11, ' ') + " T condizioni" + std::string(21, ' '));
}

// P prints the window as the result windows are printed.
TEST_F(VerificaWindowTest, Print) {
  fbProject();
  Console.keys("v");
  typeForm(Woofer170);
  Console.keys("p").key(dos::Enter).key(dos::Enter);
  EXPECT_FALSE(toMenu([] { showFb(); }));
  ASSERT_EQ(Printer.Printed.size(), 1u);
  const std::string& printed = Printer.Printed[0];
  EXPECT_NE(printed.find("PROGETTO CONDOTTO"), std::string::npos);
  for (const std::string& line : {FbLines[0], FbLines[5]})
    EXPECT_NE(printed.find(line), std::string::npos) << line;
  expectText(Top + 2, TextCol, FbLines[0]);  // still open after printing
}

const std::vector<std::string> FlaredTyped = {"50", "30", "300", "1", "100", "200", "10", "1"};

// The flared duct: V from its first result shows the stack as built and
// C; C corrects the design, yes puts it in the record and the first result
// shows it.
TEST_F(VerificaWindowTest, CorrectionAnsweredYes) {
  typeForm(FlaredTyped, 2);
  Console.keys("v");
  typeForm(Woofer170);
  Console.keys("c").keys("s");
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));

  const VideoMemory* verifica =
      lastWith(Top + 2, TextCol, "Accordo del condotto              [Hz] Fd  :  30.00");
  ASSERT_NE(verifica, nullptr);
  expectLines(*verifica,
              {"", "Sezione minima del condotto      [cm²] Sv  :  41.50",
               "Velocità massima dell'aria       [m/s] Va  :   5.15",
               "Velocità rispetto al suono         [%] Va/c:   1.50", "velocità accettabile",
               "Prima risonanza del condotto      [Hz] F1  : 395.51",
               "Accordo del condotto costruito    [Hz] Fc  :  33.71",
               "Errore del condotto costruito      [%] Ec  :  12.36",
               "Volume occupato dal condotto     [dmc] Vd  :   6.00",
               "Accordo se Vb include il condotto [Hz] Fn  :  35.93"});
  expectTextIn(*verifica, 25, 1, " C corregge T condizioni M misura");
  expectTextIn(*verifica, 25, 46, " P  stampa");

  const VideoMemory* question = lastWith(25, 1, "sostituire il progetto ?");
  ASSERT_NE(question, nullptr);
  // The corrected lines alone: the result window under it has gone.
  const std::vector<std::string> corrected = {
      "Larghezza minima corretta         [mm] AMin:  28.98",
      "Numero dei pannelli                    NPan:  18",
      "Accordo del condotto costruito    [Hz] Fc  :  30.05",
      "Errore del condotto costruito      [%] Ec  :   0.15",
      "Velocità massima dell'aria       [m/s] Va  :   7.39",
      "Velocità rispetto al suono         [%] Va/c:   2.15",
      "velocità accettabile",
  };
  for (std::size_t i = 0; i < corrected.size(); ++i)
    expectTextIn(*question, 5 + 2 + static_cast<int>(i), TextCol, corrected[i]);
  // The question right below the window.
  EXPECT_NE(textAt(*question, 15, 31, 18).find("OK ?"), std::string::npos);
  EXPECT_EQ(textAt(*question, 10, 10, 1), " ");  // no frame of the result under it

  // Yes: the first result again, from the corrected record.
  EXPECT_EQ(Project.ProjectType, 5);
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_EQ(common::formatPicture("####.##", Project.AMin), "  28.98");
  EXPECT_EQ(common::formatPicture("####.##", Project.Fcal), "  30.05");
  EXPECT_EQ(Project.NPan, 18);
  expectText(9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:  30.05");
  expectText(13, 12, "Larghezza minima  del condotto   [mm] AMin:  28.98");
  expectText(25, 1, " V  verifica");
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
}

// No leaves the record as it was; the first result comes again either
// way, and its loop goes on to the panels.
TEST_F(VerificaWindowTest, CorrectionAnsweredNo) {
  typeForm(FlaredTyped, 2);
  Console.keys("v").key(dos::Enter).keys("c").keys("n").keys("x");
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  EXPECT_EQ(common::formatPicture("####.##", Project.AMin), "  41.50");
  EXPECT_EQ(Project.NPan, 16);
  expectText(3, 12, "Altezza pannelli [mm]: 100    Lung. Spess.");
  expectText(25, 1, " V  verifica");
}

// A centre that no stack can tune: the message, then the first result.
TEST_F(VerificaWindowTest, CorrectionNotFound) {
  typeForm({"50", "8", "300", "1", "100", "200", "10", "1"}, 2);
  Console.keys("v").key(dos::Enter).keys("c").keys("x");
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  EXPECT_NE(lastWith(25, 1, "accordo impossibile: correzione non trovata"), nullptr);
  EXPECT_EQ(common::formatPicture("####.##", Project.AMin), "   1.33");
  expectText(9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:");
  expectText(25, 1, " V  verifica");
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
}

// The pages of a long table have room for V's label alone, at column 37,
// and V opens the verifica from them too.
TEST_F(VerificaWindowTest, PanelPages) {
  typeForm({"50", "18", "300", "1", "100", "200", "10", "1"}, 2);
  Console.keys("x").keys("v").key(dos::Enter);
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  const VideoMemory* shown = lastWith(25, 1, " PgUp ");
  ASSERT_NE(shown, nullptr);
  const VideoMemory& pages = *shown;
  expectTextIn(pages, 25, 1, " PgUp ");
  expectTextIn(pages, 25, 37, " V ");
  expectTextIn(pages, 25, 46, " P  stampa");
  EXPECT_EQ(pages.attrAt(25, 38), tk::textAttr(0, 7));
  expectText(Top + 2, TextCol, "Accordo del condotto              [Hz] Fd  :  17.85");
}

}  // namespace
}  // namespace design
