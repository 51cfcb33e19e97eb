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
// correction: T, M and W.
const std::string FbKeys = std::string(11, ' ') + " T condizioni M misura W potenza  ";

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
// For 15 Hz the stack as built tunes too high even with the narrowest
// centre.
TEST_F(VerificaWindowTest, CorrectionNotFound) {
  for (const auto& [fb, aMin] : {std::pair{"8", "   1.33"}, {"15", "   6.72"}}) {
    SetUp();
    typeForm({"50", fb, "300", "1", "100", "200", "10", "1"}, 2);
    Console.keys("v");
    typeForm(Woofer170);
    Console.keys("c").keys("x");
    Console.Record = true;
    EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
    EXPECT_NE(lastWith(25, 1, "accordo impossibile: correzione non trovata"), nullptr) << fb;
    EXPECT_EQ(common::formatPicture("####.##", Project.AMin), aMin);
    expectText(9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:");
    expectText(25, 1, " V  verifica");
    EXPECT_EQ(tk::Windows.OpenWindows, 1);
    TearDown();
  }
}

// For 18.5 Hz the stack as built tunes 24.09 Hz; the centre that brings it
// to 18.5 Hz would choke the duct: the figures, the refusal in place of the
// question, the record as it was, then the first result.
TEST_F(VerificaWindowTest, CorrectionRefused) {
  typeForm({"50", "18.5", "300", "1", "100", "200", "10", "1"}, 2);
  Console.keys("v");
  typeForm(Woofer170);
  Console.keys("c").keys("x");
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  const VideoMemory* verifica =
      lastWith(Top + 2, TextCol, "Accordo del condotto              [Hz] Fd  :  18.50");
  ASSERT_NE(verifica, nullptr);
  expectTextIn(*verifica, Top + 5, TextCol, "Velocità rispetto al suono         [%] Va/c:   3.29");
  expectTextIn(*verifica, Top + 8, TextCol, "Accordo del condotto costruito    [Hz] Fc  :  24.09");
  expectTextIn(*verifica, Top + 9, TextCol, "Errore del condotto costruito      [%] Ec  :  30.22");

  const std::string refusal =
      "correzione rifiutata: condotto troppo stretto, allungare il condotto";
  const VideoMemory* refused = lastWith(25, 1, refusal);
  ASSERT_NE(refused, nullptr);
  expectTextIn(*refused, 7, TextCol, "Larghezza minima corretta         [mm] AMin:   2.55");
  expectTextIn(*refused, 8, TextCol, "Numero dei pannelli                    NPan:  20");
  expectTextIn(*refused, 12, TextCol, "Velocità rispetto al suono         [%] Va/c:  14.95");
  expectTextIn(*refused, 13, TextCol, "condotto troppo stretto: soffio e compressione");
  for (const VideoMemory& s : Console.Shown)
    EXPECT_EQ(textAt(s, 25, 1, 24).find("sostituire"), std::string::npos);
  EXPECT_EQ(common::formatPicture("####.##", Project.AMin), "  11.65");
  EXPECT_EQ(Project.NPan, 19);
  expectText(13, 12, "Larghezza minima  del condotto   [mm] AMin:  11.65");
  expectText(25, 1, " V  verifica");
}

// Between 5 and 10 % the verdict stands right above the question; without
// Dd and Xmax the window says the speed was not checked. No keeps the
// record.
TEST_F(VerificaWindowTest, CorrectionVerdictAboveTheQuestion) {
  struct Case {
    std::vector<std::string> Woofer;
    std::string Last;
  };
  for (const Case& c : {Case{Woofer170, "rischio di soffio nel condotto"},
                        Case{{"0", "0"}, "velocità non verificata: mancano Dd e Xmax"}}) {
    SetUp();
    typeForm({"50", "20", "300", "1", "100", "200", "10", "1"}, 2);
    Console.keys("v");
    typeForm(c.Woofer);
    Console.keys("c");
    EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
    const int last = c.Woofer[0] == "0" ? 11 : 13;
    expectText(last, TextCol, c.Last);
    expectText(last + 1, 12, "└");
    EXPECT_NE(textAt(last + 2, 31, 18).find("OK ?"), std::string::npos) << c.Last;
    expectText(25, 1, "sostituire il progetto ?");
    TearDown();
  }
}

// C on the multiple ducts and on the length duct: the new lengths in
// closed form, yes puts them in the record, and the result window shows
// them as this run's own.
TEST_F(VerificaWindowTest, CorrectionOfALength) {
  typeForm({"50", "35", "100", "50"});
  Console.keys("v").key(dos::Enter).keys("c");
  Console.Record = true;
  Console.keys("s");
  EXPECT_FALSE(toMenu([] { multipleDucts(); }));
  const VideoMemory* question = lastWith(25, 1, "sostituire il progetto ?");
  ASSERT_NE(question, nullptr);
  expectTextIn(*question, 7, TextCol, "Lunghezza dei condotti corretta   [mm] Lv  : 343.30");
  expectTextIn(*question, 8, TextCol, "Accordo del condotto costruito    [Hz] Fc  :  35.00");
  expectTextIn(*question, 9, TextCol, "Errore del condotto costruito      [%] Ec  :   0.00");
  expectTextIn(*question, 10, TextCol, "velocità non verificata: mancano Dd e Xmax");
  EXPECT_TRUE(multipleDuctsShown());
  expectText(17, 12, "Lunghezza dei condotti       [mm] Lv :   343.30");
  EXPECT_EQ(Project.ProjectModified, 1);

  SetUp();
  typeForm({"50", "25", "2", "200", "40", "80", "1"}, 2);
  Console.keys("v").key(dos::Enter).keys("c").keys("s");
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  const Real l2 = Project.SecL[2];
  EXPECT_EQ(common::formatPicture("####.##", Project.SecL[1]), "  49.00");
  EXPECT_EQ(Project.Lt, common::toReal(49.0 + double(l2)));
  expectText(11, 12, "Frequenza di risonanza calcolata [Hz] Fcal  :  25.00");
  expectText(
      17, 12,
      "Lunghezza tratto N°  2           [mm] Lv( 2):" + common::formatPicture("####.##", l2));
  expectText(13, 12,
             "Lunghezza totale condotto        [mm] Lt    :" +
                 common::formatPicture("####.##", Project.Lt));
}

// T: the conditions' form over the result window with its legend; Enter
// reopens the VERIFICA with the conditions' row and their figures, kept
// for the run; Esc leaves them as they were.
TEST_F(VerificaWindowTest, TheConditions) {
  fbProject();
  Console.keys("v");
  typeForm(Woofer170);
  Console.keys("t");
  Console.Record = true;
  typeForm({"4", "-5"});
  Console.keys("t").key(dos::Esc);
  Console.keys("p").key(dos::Enter).key(dos::Enter);
  EXPECT_FALSE(toMenu([] { showFb(); }));

  const VideoMemory* form = firstWith(8, 7, "┌");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(textAt(*form, 8, 7, 67).find("CONDIZIONI"), std::string::npos);
  expectTextIn(*form, 10, 9, "Estremità del condotto       (1-4) N   :1 ");
  expectTextIn(*form, 12, 9, "Temperatura dell'aria         [°C] T   :  22.40");
  expectTextIn(*form, 14, 9, "1 come il progetto: 0.425 D a ogni estremità");
  expectTextIn(*form, 16, 9, "3 una flangiata (la prima sezione), una libera: 0.41 D e 0.31 D");
  expectTextIn(*form, 17, 9, "4 libere: 0.31 D");
  // The result window under it, not the VERIFICA.
  expectTextIn(*form, 7, 10, "┌");

  // Free ends in air at -5 degrees: c 328.2 m/s.
  expectText(Top + 2, TextCol, "Condizioni: estremità 4, -5 °C");
  expectText(Top + 3, TextCol, FbLines[0]);
  expectText(Top + 6, TextCol, "Velocità rispetto al suono         [%] Va/c:   2.95");
  expectText(Top + 9, TextCol, "Accordo del condotto costruito    [Hz] Fc  :  26.88");
  EXPECT_EQ(VerificaInput.Air.Ends, 4);
  EXPECT_EQ(VerificaInput.Air.Temperature, -5);
  ASSERT_EQ(Printer.Printed.size(), 1u);
  // The printer's characters: "°" as code page 437 has it, "à" as a blank.
  EXPECT_NE(Printer.Printed[0].find("Condizioni: estremit  4, -5 \xf8"
                                    "C"),
            std::string::npos);
}

// M: the tuning measured; the VERIFICA tells how much to cut off the last
// section, and a second M that would cut it all away says how much it can
// lose.
TEST_F(VerificaWindowTest, AMeasuredTuning) {
  typeForm({"50", "25", "2", "200", "40", "80", "1"}, 2);
  Console.keys("v").key(dos::Enter).keys("m");
  typeForm({"24"});
  Console.Record = true;
  Console.keys("m");
  typeForm({"15"});
  Console.keys("m").key(dos::Esc);
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  const VideoMemory* trim = lastWith(Top + 11, TextCol, "accorciare di 41.17 mm");
  ASSERT_NE(trim, nullptr);
  expectTextIn(*trim, Top + 10, TextCol, "Accordo misurato                  [Hz] Fm  :  24.00");
  expectTextIn(*trim, Top + 12, TextCol, "Nuova lunghezza sezione N° 2      [mm] L   : 109.83");
  expectTextIn(*trim, 25, 1, " C corregge T condizioni M misura");
  const VideoMemory* form = firstWith(11, 16, "Accordo misurato");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(textAt(*form, 9, 14, 44).find("ACCORDO MISURATO"), std::string::npos);
  expectTextIn(*form, 11, 16, "Accordo misurato              [Hz] Fm  :0 ");
  // The form opens on the tuning measured last; 15 Hz, kept when M is left
  // with Esc.
  EXPECT_NE(lastWith(11, 16, "Accordo misurato              [Hz] Fm  :15 "), nullptr);
  expectText(Top + 10, TextCol, "Accordo misurato                  [Hz] Fm  :  15.00");
  expectText(Top + 11, TextCol, "sezione troppo corta: al massimo 150.00 mm");
  expectText(Top + 12, Left, "└");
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
