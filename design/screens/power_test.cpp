// SPDX-License-Identifier: GPL-3.0-or-later
// W on the VERIFICA on the scripted console: the woofer's data asked first
// where not known, the woofer's parameters and their limits, "A POTENZA"
// and back to the VERIFICA, the plot in the largest window with its keys,
// and the print-outs.

#include "design/screens/power.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "design/procedures/power_plot.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "design/screens/verifica.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using platform::VideoMemory;
using test_support::expectTextIn;
using test_support::textAt;

const std::vector<std::string> FlaredTyped = {"50", "30", "300", "1", "100", "200", "10", "1"};
const std::vector<std::string> Woofer170 = {"170", "5"};
const std::vector<std::string> EightInch = {"30", "0.4", "4", "50", "6", "100"};

// "A POTENZA" at row 4, column 8: its lines from row 6, column 10.
constexpr int Top = 4, TextCol = 10;
const std::vector<std::string> Figures = {
    "Potenza applicata                  [W] P   : 100.00",
    "Velocità massima dell'aria       [m/s] Vp  :  34.96",
    "Frequenza della velocità massima  [Hz] Fv  :  31.93",
    "Velocità rispetto al suono         [%] Vp/c:  10.15",
    "condotto troppo stretto: soffio e compressione",
    "Escursione massima sopra Fc       [mm] Xp  :   9.00",
    "Potenza all'escursione massima     [W] Px  :  30.85",
    "Potenza al 5 % del suono           [W] P5  :  24.28",
    "Potenza al 10 % del suono          [W] P10 :  97.13",
    "Frequenza a -3 dB                 [Hz] F3  :  30.75",
    "sotto Fc il cono non è frenato: filtro passa-alto consigliato",
};
const std::string VerificaFd = "Accordo del condotto              [Hz] Fd  :  30.00";

class AtPowerScreenTest : public ProcedureTest<> {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    resetVerifica();
    Project.Pi = common::toReal(4 * std::atan(1.0));
    onColourDisplay();
  }
  void TearDown() override {
    resetVerifica();
    ProcedureTest::TearDown();
  }

  const VideoMemory* lastWith(int row, int col, const std::string& text) {
    for (auto it = Console.Shown.rbegin(); it != Console.Shown.rend(); ++it)
      if (textAt(*it, row, col, static_cast<int>(platform::cp437(text).size())) == text)
        return &*it;
    return nullptr;
  }
  const VideoMemory* firstWith(int row, int col, const std::string& text) {
    for (const VideoMemory& s : Console.Shown)
      if (textAt(s, row, col, static_cast<int>(platform::cp437(text).size())) == text) return &s;
    return nullptr;
  }
  static void expectFigures(const VideoMemory& s) {
    for (std::size_t i = 0; i < Figures.size(); ++i)
      expectTextIn(s, Top + 2 + static_cast<int>(i), TextCol, Figures[i]);
  }
  // The flared duct's worked example, V with the woofer, then W.
  void toPowerForm() {
    typeForm(FlaredTyped, 2);
    Console.keys("v");
    typeForm(Woofer170);
    Console.keys("w");
  }
};

// W: the parameters' form over the result window, then "A POTENZA" with
// the worked figures; a key other than P and G goes back to the VERIFICA,
// and the next W opens the form on the values kept.
TEST_F(AtPowerScreenTest, FiguresAndBackToTheVerifica) {
  toPowerForm();
  typeForm(EightInch);
  Console.keys("x");  // back to the VERIFICA
  Console.keys("w");  // the form again
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));

  const VideoMemory* form = firstWith(6, 14, "┌");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(textAt(*form, 6, 14, 51).find("PARAMETRI DEL WOOFER"), std::string::npos);
  expectTextIn(*form, 8, 16, "Frequenza di risonanza        [Hz] Fs  :");
  expectTextIn(*form, 18, 16, "Potenza applicata              [W] P   :");

  const VideoMemory* figures = firstWith(Top + 2, TextCol, Figures[0]);
  ASSERT_NE(figures, nullptr);
  EXPECT_NE(textAt(*figures, Top, 8, 65).find("A POTENZA"), std::string::npos);
  expectTextIn(*figures, Top + 1, TextCol, "Progetto :");
  expectFigures(*figures);
  // Labels in the window's colours, values in the result colour.
  EXPECT_EQ(figures->attrAt(Top + 3, TextCol), tk::textAttr(0, 3));
  EXPECT_EQ(figures->attrAt(Top + 3, TextCol + 50), tk::textAttr(4, 3));
  expectTextIn(*figures, 25, 1, " G grafico");
  expectTextIn(*figures, 25, 46, " P  stampa");

  // The VERIFICA again, with W among its keys, then the form on the values
  // kept.
  const VideoMemory* back = lastWith(Top + 2, 14, VerificaFd);
  ASSERT_NE(back, nullptr);
  EXPECT_GT(back, figures);
  expectTextIn(*back, 25, 1, " C corregge T condizioni M misura W potenza");
  EXPECT_EQ(textAt(Screen, 8, 56, 2), "30");  // the field being edited
  expectTextIn(Screen, 10, 56, "   0.40");
  expectTextIn(Screen, 18, 56, " 100.00");
}

// Dd or Xmax not known: "DATI DEL WOOFER" first; left at 0, nothing is
// worked out and the VERIFICA comes back. Esc in either form goes back.
TEST_F(AtPowerScreenTest, TheWoofersDataFirst) {
  typeForm(FlaredTyped, 2);
  Console.keys("v").key(dos::Enter);  // the woofer not known
  Console.keys("w");
  typeForm(Woofer170);
  typeForm(EightInch);
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  const VideoMemory* woofer = lastWith(11, 16, "Diametro effettivo del cono");
  ASSERT_NE(woofer, nullptr);
  expectFigures(Screen);
  EXPECT_EQ(VerificaInput.Typed.Dd, 170);

  resetVerifica();
  Console = {};
  typeForm(FlaredTyped, 2);
  Console.keys("v").key(dos::Enter);
  Console.keys("w").key(dos::Enter);  // still 0: not worked out
  Console.key(dos::Enter);            // the message's key
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  expectTextIn(Screen, Top + 2, 14, "Accordo del condotto");
}

// The parameters' form takes each figure in its limits only.
TEST_F(AtPowerScreenTest, TheParametersLimits) {
  toPowerForm();
  Console.key(dos::CtrlHome).keys("600").key(dos::Enter);
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  expectTextIn(Screen, 25, 1, "valori ammessi da 1 a 500");

  // Enter on a form still at 0 goes to the first field out of its range.
  Console = {};
  resetVerifica();
  toPowerForm();
  Console.key(dos::Enter);
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  expectTextIn(Screen, 25, 1, "valori ammessi da 1 a 500");
}

// G: the air speed in the largest window, rows 2 to 22; the curve in the
// result colour, the marks in the window's; X and S switch the curve, the
// arrows move the cursor and its reading; Esc back to "A POTENZA", another
// key from there back to the VERIFICA.
TEST_F(AtPowerScreenTest, ThePlotAndItsKeys) {
  toPowerForm();
  typeForm(EightInch);
  Console.keys("g");
  Console.key(dos::Right).key(dos::Right).key(dos::Left);
  Console.keys("x").keys("s").keys("v").keys("q");  // q is refused with a beep
  Console.key(dos::Esc);
  Console.keys("z");  // back to the VERIFICA
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));

  const VideoMemory* air = firstWith(2, 1, "┌");
  for (const VideoMemory& s : Console.Shown)
    if (textAt(s, 2, 1, 79).find("VELOCITA' DELL'ARIA NEL CONDOTTO") != std::string::npos) {
      air = &s;
      break;
    }
  ASSERT_NE(air, nullptr);
  expectTextIn(*air, 2, 1, "┌");
  expectTextIn(*air, 22, 1, "└");
  expectTextIn(*air, 22, 79, "┘");
  expectTextIn(*air, 20, 2, "  m/s 10");
  expectTextIn(*air, 21, 2, "      f   31.93 Hz   v   34.96 m/s");
  // Every half block in the result colour (the cursor's column aside),
  // every mark's dot in the window's.
  int curve = 0, marks = 0;
  for (int row = 3; row <= 19; ++row)
    for (int col = 8; col <= 78; ++col) {
      const unsigned char c = air->charAt(row, col);
      const bool reversed = air->attrAt(row, col) == tk::textAttr(3, 0);
      if (reversed) continue;
      if (isCurveCell(static_cast<char>(c))) {
        ++curve;
        EXPECT_EQ(air->attrAt(row, col), tk::textAttr(4, 3)) << row << "," << col;
      }
      if (c == static_cast<unsigned char>(MarkDot)) {
        ++marks;
        EXPECT_EQ(air->attrAt(row, col), tk::textAttr(0, 3)) << row << "," << col;
      }
    }
  EXPECT_GT(curve, 70);
  EXPECT_GT(marks, 100);
  expectTextIn(*air, 25, 1, " V velocità  X escursione  S suono ←→ cursore");

  // Two steps right (34.41 Hz) and one left: one column on from the peak.
  EXPECT_NE(lastWith(21, 2, "      f   34.41 Hz   v   33.60 m/s"), nullptr);
  const VideoMemory* moved = lastWith(21, 2, "      f   33.14 Hz   v   34.60 m/s");
  ASSERT_NE(moved, nullptr);
  const VideoMemory* excursion = nullptr;
  const VideoMemory* sound = nullptr;
  for (const VideoMemory& s : Console.Shown) {
    if (!excursion && textAt(s, 2, 1, 79).find("ESCURSIONE DEL CONO") != std::string::npos)
      excursion = &s;
    if (!sound && textAt(s, 2, 1, 79).find("PRESSIONE SONORA A 1 m") != std::string::npos)
      sound = &s;
  }
  ASSERT_NE(excursion, nullptr);
  ASSERT_NE(sound, nullptr);
  expectTextIn(*excursion, 20, 2, "   mm 10");
  expectTextIn(*sound, 20, 2, "   dB 10");
  // The cursor stayed on its column through the switches.
  EXPECT_EQ(textAt(*excursion, 21, 2, 17), textAt(*moved, 21, 2, 17));
  EXPECT_EQ(beeps(), 1);

  // Esc: "A POTENZA" again; then the VERIFICA.
  const VideoMemory* again = lastWith(Top + 2, TextCol, Figures[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_GT(again, sound);
  expectTextIn(Screen, Top + 2, 14, VerificaFd);
}

// P on the plot prints its rows with the curve in plain characters, then
// the figures; P on "A POTENZA" prints the window as the result windows
// print.
TEST_F(AtPowerScreenTest, Printing) {
  toPowerForm();
  typeForm(EightInch);
  Console.keys("p").key(dos::Enter).key(dos::Enter);
  Console.keys("g");
  Console.keys("p").key(dos::Enter).key(dos::Enter);
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  ASSERT_EQ(Printer.Printed.size(), 2u);

  const std::string& window = Printer.Printed[0];
  EXPECT_NE(window.find("PROGETTO CONDOTTO"), std::string::npos);
  EXPECT_NE(window.find("Potenza al 10 % del suono          [W] P10 :  97.13"), std::string::npos);

  const std::string& plot = Printer.Printed[1];
  EXPECT_NE(plot.find("PROGETTO CONDOTTO"), std::string::npos);
  EXPECT_NE(plot.find("VELOCITA' DELL'ARIA NEL CONDOTTO"), std::string::npos);
  EXPECT_NE(plot.find("f   31.93 Hz   v   34.96 m/s"), std::string::npos);
  EXPECT_NE(plot.find("Potenza al 5 % del suono           [W] P5  :  24.28"), std::string::npos);
  EXPECT_NE(plot.find("   40+"), std::string::npos);
  EXPECT_GT(std::count(plot.begin(), plot.end(), '*'), 70);
  // No half block or frame reaches the paper as a blank where a curve was.
  for (const char c : {UpperHalf, LowerHalf, FullBlock}) EXPECT_EQ(plot.find(c), std::string::npos);
  // Each plot row centred as a window of that width prints: one blank, then
  // the row's 77 characters.
  EXPECT_NE(plot.find("\r\n    40+"), std::string::npos);
  // Still on the plot after printing.
  expectTextIn(Screen, 21, 2, "      f   31.93 Hz");

  // The same report without the screens, from the run's values: as P on
  // the plot just opened prints it.
  Console.key(dos::Enter).key(dos::Enter);
  ASSERT_TRUE(printPlotAtPower(PlotCurve::AirSpeed));
  ASSERT_EQ(Printer.Printed.size(), 3u);
  EXPECT_EQ(Printer.Printed[2], Printer.Printed[1]);
  resetVerifica();
  EXPECT_FALSE(printPlotAtPower(PlotCurve::AirSpeed));
  EXPECT_EQ(Printer.Printed.size(), 3u);
}

// The numbers of each row of a screen, in order ("30.00", "2", "-3"):
// what a translation must leave as it is.
std::vector<std::vector<std::string>> numbersOf(const VideoMemory& s) {
  static const std::regex Number("-?[0-9]+(\\.[0-9]+)?");
  std::vector<std::vector<std::string>> rows;
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    const std::string text = textAt(s, row, 1, platform::ScreenCols);
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), Number), end; it != end; ++it)
      found.push_back(it->str());
    rows.push_back(found);
  }
  return rows;
}

// The verifica of the worked flared duct, its forms and windows, the
// figures at power and the plot, each run in Italian and in English: every
// frame cell where the Italian one is, the same numbers on each row, and
// the English texts at their places.
TEST_F(AtPowerScreenTest, InEnglish) {
  struct Place {
    int Row, Col;
    const char* Text;
  };
  const struct {
    const char* Name;
    std::function<void()> Keys;
    std::vector<Place> English;
  } cases[] = {
      {"woofer's form",
       [this] { typeForm(FlaredTyped, 2), Console.keys("v"); },
       {{9, 14, "┌─────────────────  WOOFER DATA  ─────────────────┐"},
        {11, 16, "Effective cone diameter       [mm] Dd  :0 "},
        {13, 16, "Maximum linear excursion      [mm] Xmax:   0.00"}}},
      {"VERIFICA",
       [this] { typeForm(FlaredTyped, 2), Console.keys("v"), typeForm(Woofer170); },
       {{4, 12, "┌─────────────────────── CHECK  ───────────────────────┐"},
        {6, 14, "Duct tuning                       [Hz] Fd  :  30.00"},
        {7, 14, "Narrowest duct section           [cm²] Sv  :  41.50"},
        {9, 14, "Air speed / speed of sound         [%] Va/c:"},
        {25, 1, " C correct  T conditions M trim   W power "}}},
      {"CONDIZIONI",
       [this] {
         typeForm(FlaredTyped, 2), Console.keys("v"), typeForm(Woofer170);
         Console.keys("t");
       },
       {{10, 9, "Duct ends                    (1-4) N   :1 "},
        {12, 9, "Air temperature               [°C] T   :  22.40"},
        {16, 9, "3 one flanged (the first section), one free: 0.41 D and 0.31 D"}}},
      {"conditions and a tuning measured",
       [this] {
         typeForm(FlaredTyped, 2), Console.keys("v"), typeForm(Woofer170);
         Console.keys("t"), typeForm({"4", "-5"}), Console.keys("m"), typeForm({"29"});
       },
       {{6, 14, "Conditions: ends 4, -5 °C"},
        {17, 14, "Measured tuning                   [Hz] Fm  :  29.00"}}},
      {"MEASURED TUNING",
       [this] {
         typeForm(FlaredTyped, 2), Console.keys("v"), typeForm(Woofer170);
         Console.keys("m");
       },
       {{11, 16, "Measured tuning               [Hz] Fm  :0 "}}},
      {"correction",
       [this] {
         typeForm(FlaredTyped, 2), Console.keys("v"), typeForm(Woofer170);
         Console.keys("c");
       },
       {{7, 14, "Corrected minimum width           [mm] AMin:"}, {25, 1, "replace the project ?"}}},
      {"PARAMETRI DEL WOOFER",
       [this] { toPowerForm(); },
       {{8, 16, "Resonance frequency           [Hz] Fs  :"},
        {18, 16, "Applied power                  [W] P   :"}}},
      {"A POTENZA",
       [this] { toPowerForm(), typeForm(EightInch); },
       {{6, 10, "Applied power                      [W] P   : 100.00"},
        {10, 10, "duct too narrow: chuffing and compression"},
        {13, 10, "Power at Vp/c = 5 %                [W] P5  :  24.28"},
        {15, 10, "-3 dB frequency                   [Hz] F3  :  30.75"},
        {16, 10, "below Fc the cone is unloaded: a high-pass filter is advised"},
        {25, 1, " G plot"}}},
      {"plot V",
       [this] { toPowerForm(), typeForm(EightInch), Console.keys("g"); },
       {{21, 2, "      f   31.93 Hz   v   34.96 m/s"},
        {25, 1, " V speed     X excursion   S sound ←→ cursor "}}},
      {"plot X",
       [this] { toPowerForm(), typeForm(EightInch), Console.keys("g").keys("x"); },
       {{20, 2, "   mm 10"}}},
      {"plot S",
       [this] { toPowerForm(), typeForm(EightInch), Console.keys("g").keys("s"); },
       {{2, 1, "┌────────────────────────────SOUND PRESSURE AT 1 m ──────"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fresh();
    c.Keys();
    EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
    const VideoMemory italian = Screen;
    fresh();
    test_support::InLanguage english(platform::Language::English);
    c.Keys();
    EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
    EXPECT_EQ(test_support::frameDifferences(italian, Screen), "")
        << test_support::screenText(Screen);
    EXPECT_EQ(numbersOf(Screen), numbersOf(italian)) << test_support::screenText(Screen);
    for (const Place& place : c.English) expectTextIn(Screen, place.Row, place.Col, place.Text);
  }
}

// The plot's print-out in English: the title, the reading and the figures
// as the English window has them, the numbers as in Italian.
TEST_F(AtPowerScreenTest, PrintingInEnglish) {
  test_support::InLanguage english(platform::Language::English);
  toPowerForm();
  typeForm(EightInch);
  Console.keys("g").keys("x").keys("p").key(dos::Enter).key(dos::Enter);
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  ASSERT_EQ(Printer.Printed.size(), 1u);
  const std::string& plot = Printer.Printed[0];
  // Where the Italian title stands, without the blanks that centre it on
  // the window's frame.
  EXPECT_NE(plot.find("\r\n CONE EXCURSION "), std::string::npos) << plot;
  EXPECT_NE(plot.find("f   31.93 Hz   x "), std::string::npos);
  EXPECT_NE(plot.find("Project  :"), std::string::npos);
  EXPECT_NE(plot.find("Power at Vp/c = 5 %                [W] P5  :  24.28"), std::string::npos);
  EXPECT_NE(plot.find("below Fc the cone is unloaded"), std::string::npos);
  EXPECT_EQ(plot.find("Potenza"), std::string::npos);
}

}  // namespace
}  // namespace design
