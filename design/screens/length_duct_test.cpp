// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo lunghezza..." on the scripted console: the form, the one-section
// length, the feasibility messages, the search step by step with its
// progress window, Esc and other keys during it, the result window,
// "visualizza" and the printed report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "design/procedures/length_duct.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using common::Real;
using platform::VideoMemory;
using test_support::expectText;
using test_support::textAt;

constexpr int Left = 10, TextCol = 12;
// The form at row 5: field i (0-6) on screen row 7 + 2 i, from column 53.
constexpr int FormTop = 5, FieldCol = 53;
// The progress window, rows 5 to 12, 23 columns wide.
constexpr int ProgressTop = 5, ProgressWidth = 23;
// The result window at row 7, 57 columns wide.
constexpr int ResultTop = 7, ResultWidth = 57;

// A value as "####.##" shows it: to two decimals, a half away from zero.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%7.2f", std::round(v * 100) / 100);
  return text;
}

// The seven values of the form: Vb, Fb, Ns, Lt, DMin, DMax, EMax.
using Form = std::vector<std::string>;

const Form SevenSteps = {"30", "30", "2", "300", "50", "100", "0.5"};
const Form ThreeSteps = {"50", "25", "2", "200", "40", "80", "1"};
const Form OneSection = {"50", "30", "1", "300", "50", "100", "1"};
// Both ends of the split pass when the narrow section is the wider one and
// the duct is shorter than 2 mm; the shifts then lead away from Fb.
const Form NoCloser = {"50", "43", "2", "1.5", "50", "10", "1"};

const char* const ResultLabels[] = {
    "Volume mobile reflex            [dmc] Vb    :",
    "Frequenza di risonanza cassa     [Hz] Fb    :",
    "Frequenza di risonanza calcolata [Hz] Fcal  :",
    "Numero totale sezioni condotto        Ns    :",
    "Lunghezza totale condotto        [mm] Lt    :",
    "Diametro minimo                  [mm] DMin  :",
    "Diametro massimo                 [mm] DMax  :",
};

std::string lengthRow(int i, const std::string& value) {
  return "Lunghezza tratto N°  " + std::to_string(i) + "           [mm] Lv( " + std::to_string(i) +
         "):" + value;
}

// What the result window shows, row by row from window row 2: Vb, Fb,
// Fcal, Ns, Lt, DMin, DMax as shown, the lengths, the error.
struct Result {
  std::vector<std::string> Values;  // the seven values of rows 2 to 8
  std::vector<std::string> Lengths;
  std::string Error;
};

void expectResultIn(const VideoMemory& screen, const Result& r) {
  for (std::size_t i = 0; i < r.Values.size(); ++i)
    test_support::expectTextIn(screen, ResultTop + 2 + static_cast<int>(i), TextCol,
                               ResultLabels[i] + r.Values[i]);
  const int n = static_cast<int>(r.Lengths.size());
  for (int i = 1; i <= n; ++i)
    test_support::expectTextIn(screen, ResultTop + 8 + i, TextCol,
                               lengthRow(i, r.Lengths[static_cast<std::size_t>(i - 1)]));
  test_support::expectTextIn(screen, ResultTop + 9 + n, TextCol,
                             "Errore massimo                    [%] EMax  :" + r.Error);
  test_support::expectTextIn(screen, ResultTop + n + 10, Left,
                             "└" + test_support::repeat("─", ResultWidth - 2) + "┘");
}

// A "nan" or "inf" as a number's text, not inside a word ("risonanza").
bool nonFinite(const std::string& text) {
  for (const char* word : {"nan", "inf", "NAN", "INF"})
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) return true;
  return false;
}

// The step a screen shows in the progress window, 0 for none.
int stepShown(const VideoMemory& screen) {
  if (textAt(screen, ProgressTop, 16, 11) != "IN CORSO...") return 0;
  const std::string passo = textAt(screen, ProgressTop + 1, TextCol, 16);
  if (passo.substr(0, 12) != "Passo .....:") return 0;
  return std::stoi(passo.substr(12));
}

template <class ConsoleType>
class LengthFixture : public ProcedureTest<ConsoleType> {
  using Base = ProcedureTest<ConsoleType>;

 protected:
  void SetUp() override {
    Base::SetUp();
    Base::onColourDisplay();
  }

  // The form typed; a pause of 5 seconds follows unless another is asked for.
  void typeForm(const Form& values, double pause = 5) { Base::typeForm(values, pause); }
};

using LengthTest = LengthFixture<test_support::RecordingConsole>;

TEST_F(LengthTest, SevenStepsShownOneByOne) {
  typeForm(SevenSteps);
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { computeLength(); }));  // the result screen waits

  const std::vector<std::string> frequency = {"  24.00", "  29.31", "  33.74", "  31.29",
                                              "  30.25", "  29.77", "  30.01"};
  const std::vector<std::string> increment = {"   0.00", " 150.00", "  75.00", " -37.50",
                                              " -18.75", "  -9.38", "   4.69"};
  // The lengths follow from the shifts; the sum stays 300.
  const std::vector<double> narrow = {299, 149, 74, 111.5, 130.25, 139.625, 134.9375};
  const LengthResult search = searchLength({30, 30, 300, 50, 100, 0.5f});
  std::vector<int> steps;
  for (const VideoMemory& screen : Console.Shown) {
    const int k = stepShown(screen);
    if (k == 0 || (!steps.empty() && steps.back() == k)) continue;
    steps.push_back(k);
    ASSERT_LE(k, 7);
    SCOPED_TRACE("step " + std::to_string(k));
    const auto i = static_cast<std::size_t>(k - 1);
    char passo[8];
    std::snprintf(passo, sizeof passo, "%4d", k);
    test_support::expectTextIn(screen, ProgressTop + 1, TextCol,
                               std::string("Passo .....:") + passo);
    test_support::expectTextIn(screen, ProgressTop + 2, TextCol, "Frequenza..:" + frequency[i]);
    test_support::expectTextIn(screen, ProgressTop + 3, TextCol, "Incremento.:" + increment[i]);
    test_support::expectTextIn(screen, ProgressTop + 4, TextCol,
                               "Lunghezza 1:" + number(narrow[i]));
    test_support::expectTextIn(screen, ProgressTop + 5, TextCol,
                               "Lunghezza 2:" + number(300 - narrow[i]));
    test_support::expectTextIn(screen, ProgressTop + 6, TextCol,
                               "Errore  [%]:" + number(search.Progress[i].Ecal));
    test_support::expectTextIn(screen, ProgressTop + 7, Left,
                               "└" + test_support::repeat("─", ProgressWidth - 2) + "┘");
    // The tuning and the lengths in ResultColour, the rest in the window's.
    for (int row = 1; row <= 6; ++row) {
      const bool result = row == 2 || row == 4 || row == 5;
      EXPECT_EQ(screen.attrAt(ProgressTop + row, TextCol + 3), tk::textAttr(result ? 4 : 0, 3))
          << "row " << row;
    }
    test_support::expectTextIn(screen, 25, 64, "     ESC  uscita");
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

  // The result of the last step, the window closed.
  EXPECT_EQ(stepShown(Screen), 0);
  expectText(ResultTop, Left, "┌");
  expectText(ResultTop, 30, "LUNGHEZZA SEZIONI");
  expectText(ResultTop + 1, TextCol, "Progetto :  ");
  expectResultIn(Screen,
                 {{"  30.00", "  30.00", "  30.01", "   2   ", " 300.00", "  50.00", " 100.00"},
                  {" 134.94", " 165.06"},
                  "   0.02"});
  EXPECT_TRUE(attrs(ResultTop + 4, TextCol, 52, tk::textAttr(4, 3)));  // Fcal
  EXPECT_TRUE(attrs(ResultTop + 5, TextCol, 52, tk::textAttr(0, 3)));
  EXPECT_TRUE(attrs(ResultTop + 9, TextCol, 45, tk::textAttr(0, 3)));
  EXPECT_TRUE(attrs(ResultTop + 9, TextCol + 45, 7, tk::textAttr(4, 3)));  // the length
  EXPECT_TRUE(attrs(ResultTop + 11, TextCol, 52, tk::textAttr(0, 3)));
  expectText(25, 46, " P  stampa       ");
  EXPECT_EQ(Project.ProjectType, 4);
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_EQ(Project.SecD[1], 50);
  EXPECT_EQ(Project.SecD[2], 100);
  EXPECT_FLOAT_EQ(Project.SecL[1], 134.9375f);
  EXPECT_FLOAT_EQ(Project.SecL[2], 165.0625f);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(LengthTest, Results) {
  struct Case {
    const char* What;
    Form Typed;
    Result Shown;
  };
  const Case cases[] = {
      {"three steps",
       ThreeSteps,
       {{"  50.00", "  25.00", "  25.02", "   2   ", " 200.00", "  40.00", "  80.00"},
        {"  49.00", " 151.00"},
        "   0.10"}},
      {"an error of 100 % ends after the first step",
       {"30", "30", "2", "300", "50", "100", "100"},
       {{"  30.00", "  30.00", "  24.00", "   2   ", " 300.00", "  50.00", " 100.00"},
        {" 299.00", "   1.00"},
        " -19.99"}},
      {"one section: the closed form, its tuning and error",
       OneSection,
       {{"  50.00", "  30.00", "  30.01", "   1   ", " 300.00", "  50.00", " 100.00"},
        {"  88.72"},
        "   0.02"}},
      {"one section shorter than its end correction: the length with its sign",
       {"1000", "1000", "1", "300", "100", "100", "1"},
       {{"1000.00", "1000.00", "1000.20", "   1   ", " 300.00", " 100.00", " 100.00"},
        {" -84.98"},
        "   0.02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Project.SecD[1] = 7;  // the one-section branch leaves it
    typeForm(c.Typed);
    Console.Record = true;
    EXPECT_FALSE(toMenu([] { computeLength(); }));
    expectResultIn(Screen, c.Shown);
    EXPECT_EQ(Project.ProjectType, 4);
    const bool one = c.Shown.Lengths.size() == 1;
    EXPECT_EQ(Project.SecD[1], one ? 7 : std::stof(c.Typed[4]));
    // One section opens no progress window.
    bool progress = false;
    for (const VideoMemory& screen : Console.Shown) progress = progress || stepShown(screen) > 0;
    EXPECT_EQ(progress, !one);
  }
}

TEST_F(LengthTest, NoSplitGivesTheMessageAndTheFormAgain) {
  struct Case {
    const char* What;
    Form Typed;
    std::string Message;
    Real L1, L2;  // the duct tried last, left in the record
  };
  const Case cases[] = {
      {"1 mm of the narrow section tunes at 29.87 Hz",
       {"50", "30", "2", "200", "40", "80", "1"},
       "accordo impossibile: condotto troppo lungo",
       1,
       199},
      {"the narrow section almost whole tunes above Fb",
       {"50", "10", "2", "200", "40", "80", "1"},
       "accordo impossibile: condotto troppo corto",
       199,
       1},
      {"equal diameters",
       {"50", "25", "2", "200", "60", "60", "1"},
       "accordo impossibile: condotto troppo corto",
       199,
       1},
      {"the narrow one wider",
       {"50", "60", "2", "200", "80", "40", "1"},
       "accordo impossibile: condotto troppo lungo",
       1,
       199},
      {"the shifts no longer move the lengths", NoCloser,
       "accordo impossibile: errore massimo non raggiungibile", -1, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Project.ProjectType = 1;
    typeForm(c.Typed);
    Console.keys("x");  // after the message
    Console.Record = true;
    EXPECT_FALSE(toMenu([] { computeLength(); }));  // the form waits again
    EXPECT_EQ(beeps(), 1);
    bool shown = false;
    for (const VideoMemory& screen : Console.Shown) {
      if (textAt(screen, 25, 1, static_cast<int>(c.Message.size())) != c.Message) continue;
      shown = true;
      EXPECT_EQ(screen.attrAt(25, 1), tk::textAttr(23, 0));
      EXPECT_TRUE(screen.charAt(25, static_cast<int>(c.Message.size()) + 1) == ' ');
    }
    EXPECT_TRUE(shown);
    // The form again, with the values typed.
    expectText(FormTop, 28, "CALCOLO LUNGHEZZA");
    expectText(FormTop + 4, 12,
               "Frequenza di risonanza         [Hz] Fb  :" + number(std::stod(c.Typed[1])));
    expectText(FormTop + 2, FieldCol, c.Typed[0]);  // the field being edited, as text
    EXPECT_EQ(Project.Lt, std::stof(c.Typed[3]));
    EXPECT_NEAR(Project.SecL[1], c.L1, 1e-4);
    EXPECT_NEAR(Project.SecL[2], c.L2, 1e-4);
    EXPECT_EQ(Project.ProjectType, 1);
    EXPECT_EQ(Project.ProjectPresent, 0);
  }
}

TEST_F(LengthTest, StepsShownUntilTheSearchGivesUp) {
  typeForm(NoCloser);
  Console.Record = true;
  EXPECT_FALSE(toMenu([] { computeLength(); }));  // waits under the message
  // The last step stays under the message; 26 steps, not the ~150 halvings
  // that it would take the increment to reach 0.
  EXPECT_EQ(stepShown(Screen), 26);
  expectText(ProgressTop + 4, TextCol, "Lunghezza 1:  -1.00");
  expectText(25, 1, "accordo impossibile: errore massimo non raggiungibile");
  EXPECT_EQ(Project.ProjectType, 0);
}

TEST_F(LengthTest, EscDuringTheSearchStopsAtOnce) {
  // No key during steps 1 and 2; Esc comes with the look at the keyboard of
  // step 3.
  typeForm(SevenSteps, 0);
  Console.pause(0.025).key(dos::Esc);
  Project.ProjectType = 2;
  Project.Ecal = 9;
  Console.Record = true;
  EXPECT_TRUE(toMenu([] { computeLength(); }));
  int last = 0;
  for (const VideoMemory& screen : Console.Shown) last = std::max(last, stepShown(screen));
  EXPECT_EQ(last, 3);
  // The record holds step 3, nothing is marked, the window is closed.
  EXPECT_EQ(Project.SecL[1], 74);
  EXPECT_EQ(Project.SecL[2], 226);
  EXPECT_NEAR(Project.Fcal, 33.74, 0.005);
  EXPECT_NE(Project.Ecal, 9);
  EXPECT_EQ(Project.ProjectType, 2);
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
  EXPECT_EQ(stepShown(Screen), 0);
  EXPECT_EQ(Console.keysLeft(), 0u);
}

TEST_F(LengthTest, KeysTypedDuringTheSearchAreDropped) {
  // Three "p" while the seven steps run: none prints the result.
  typeForm(SevenSteps, 0);
  Console.keys("ppp").pause(5);
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  EXPECT_EQ(Console.keysLeft(), 0u);
  EXPECT_TRUE(Printer.Printed.empty());
  EXPECT_TRUE(Printer.Bytes.empty());
  expectText(25, 1, " V  verifica ");  // no "allineare la carta"
  expectResultIn(Screen,
                 {{"  30.00", "  30.00", "  30.01", "   2   ", " 300.00", "  50.00", " 100.00"},
                  {" 134.94", " 165.06"},
                  "   0.02"});
}

TEST_F(LengthTest, EscInTheFormLeavesTheRecord) {
  Project.Vb = 40;
  Project.Lt = 222;
  Project.ProjectType = 3;
  for (int i = 0; i < 3; ++i) Console.key(dos::CtrlHome).keys("9").key(dos::Down);
  Console.key(dos::Esc);
  EXPECT_TRUE(toMenu([] { computeLength(); }));
  EXPECT_EQ(Project.Vb, 40);
  EXPECT_EQ(Project.Fb, 0);
  EXPECT_EQ(Project.NsLen, 2);
  EXPECT_EQ(Project.Lt, 222);
  EXPECT_EQ(Project.ProjectType, 3);
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
}

TEST_F(LengthTest, CountWithDecimalsIsRoundedHalfToEven) {
  struct Case {
    std::string Typed;
    Real Sections;
  };
  for (const Case& c : {Case{"1.4", 1}, Case{"1.5", 2}, Case{"1.6", 2}}) {
    SCOPED_TRACE(c.Typed);
    fresh();
    Form typed = SevenSteps;
    typed[2] = c.Typed;
    typeForm(typed);
    EXPECT_FALSE(toMenu([] { computeLength(); }));
    EXPECT_EQ(Project.NsLen, c.Sections);
    expectText(ResultTop + 5, TextCol,
               "Numero totale sezioni condotto        Ns    :   " +
                   std::to_string(static_cast<int>(c.Sections)) + "   ");
    expectText(ResultTop + 8 + static_cast<int>(c.Sections), TextCol,
               lengthRow(static_cast<int>(c.Sections), ""));
  }
}

// One section uses Vb, Fb and DMin alone: Lt, DMax and EMax take any value
// then, and are ranged again as soon as the count says two. Both
// diameters go up to 500 mm.
TEST_F(LengthTest, RangesOfOneSectionAndOfTwo) {
  enum class End { Result, Refused };
  struct Case {
    const char* What;
    Form Typed;  // typed down to the field refused, or the whole form
    End Ends;
    std::string Message;  // of the field refused, the last one typed
  };
  const Case cases[] = {
      {"one section, the unused fields at 0",
       {"50", "30", "1", "0", "160", "0", "0"},
       End::Result,
       ""},
      {"one section, the unused fields beyond their ranges",
       {"50", "30", "1", "5000", "125", "9999", "500"},
       End::Result,
       ""},
      {"two sections of 110 and 160 mm",
       {"50", "30", "2", "1000", "110", "160", "1"},
       End::Result,
       ""},
      {"two sections, Lt 0", {"50", "30", "2", "0"}, End::Refused, "valori ammessi da 1 a 1000"},
      {"two sections, EMax 0",
       {"50", "30", "2", "300", "50", "100", "0"},
       End::Refused,
       "valori ammessi da .1 a 100"},
      {"one section, DMin 501",
       {"50", "30", "1", "300", "501"},
       End::Refused,
       "valori ammessi da 1 a 500"},
      {"two sections, DMax 501",
       {"50", "30", "2", "300", "50", "501"},
       End::Refused,
       "valori ammessi da 1 a 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    const bool whole = c.Typed.size() == 7;
    for (std::size_t i = 0; i < c.Typed.size(); ++i)
      Console.key(dos::CtrlHome).keys(c.Typed[i]).key(i + 1 < 7 ? dos::Down : dos::Enter);
    Console.pause(5);
    EXPECT_FALSE(toMenu([] { computeLength(); }));
    if (c.Ends == End::Result) {
      EXPECT_TRUE(whole);
      expectText(ResultTop, 30, "LUNGHEZZA SEZIONI");
      EXPECT_EQ(Project.ProjectType, 4);
      EXPECT_EQ(Project.Lt, std::stof(c.Typed[3]));
      EXPECT_EQ(Project.DMax, std::stof(c.Typed[5]));
      EXPECT_EQ(Project.EMax, std::stof(c.Typed[6]));
      EXPECT_EQ(beeps(), 0);
    } else {
      expectText(25, 1, c.Message);
      const int field = static_cast<int>(c.Typed.size()) - 1;
      expectAskedAt(FormTop + 2 * field + 2, FieldCol + static_cast<int>(c.Typed.back().size()));
      EXPECT_EQ(beeps(), 1);
      EXPECT_EQ(Project.ProjectType, 0);
    }
  }

  // The count made 2 on a record of one section: Enter goes to Lt, which
  // one section had left at 0.
  fresh();
  Project.Vb = 50;
  Project.Fb = 30;
  Project.NsLen = 1;
  Project.Lt = 0;
  Project.DMin = 50;
  Project.DMax = 100;
  Project.EMax = 1;
  Console.key(dos::Down).key(dos::Down).key(dos::CtrlHome).keys("2\r");
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  expectText(25, 1, "valori ammessi da 1 a 1000");
  expectAskedAt(FormTop + 2 * 3 + 2, FieldCol + 1);
}

TEST_F(LengthTest, VisualizzaDrawsTheSameWindowFromTheRecord) {
  shell::Procedures.ResultScreens[3] = showLength;
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "BOX.CNX";
  Project.ProjectPath = "C:\\CASSE\\BOX.CNX";  // as a saved project shows it
  typeForm(SevenSteps);
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  const VideoMemory computed = Screen;
  tk::closeWindow();
  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  for (int row = 1; row <= platform::ScreenRows; ++row)
    for (int col = 1; col <= platform::ScreenCols; ++col)
      ASSERT_EQ(Screen.at(row, col), computed.at(row, col)) << row << "," << col;
  tk::closeWindow();
  record::markSaved();
  EXPECT_FALSE(toMenu([] { showLength(); }));
  expectResultIn(Screen,
                 {{"  30.00", "  30.00", "  30.01", "   2   ", " 300.00", "  50.00", " 100.00"},
                  {" 134.94", " 165.06"},
                  "   0.02"});
}

// The project file holds Lt and the first length, the second only when its
// section table has two rows: after a load the second length is the one
// that follows from those two.
TEST_F(LengthTest, VisualizzaAfterALoad) {
  struct Case {
    const char* What;
    bool ComputedFirst;
    Real L1, L2;  // as the record holds them after reading the file
    std::string Shown;
  };
  const Case cases[] = {
      {"nothing computed, the file's table of one row", false, 120, 0, " 180.00"},
      {"nothing computed, a stale second length", false, 120, 55, " 180.00"},
      {"another calculation before", true, 120, 165.0625f, " 180.00"},
      {"the calculation the file was saved from", true, 134.9375f, 165.0625f, " 165.06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    shell::Procedures.ResultScreens[3] = showLength;
    if (c.ComputedFirst) {
      typeForm(SevenSteps);
      Console.key(dos::Esc);
      EXPECT_TRUE(toMenu([] { computeLength(); }));
    }
    // What reading the file puts in the record.
    Project.ProjectType = 4;
    Project.Vb = 30;
    Project.Fb = 30;
    Project.Fcal = 30.01f;
    Project.NsLen = 2;
    Project.Lt = 300;
    Project.DMin = 50;
    Project.DMax = 100;
    Project.Ecal = 0.02f;
    Project.SecL[1] = c.L1;
    Project.SecL[2] = c.L2;
    record::markLoaded();
    EXPECT_FALSE(toMenu([] { shell::showProject(); }));
    expectText(ResultTop + 9, TextCol, lengthRow(1, number(c.L1)));
    expectText(ResultTop + 10, TextCol, lengthRow(2, c.Shown));
  }
}

TEST_F(LengthTest, PPrintsTheReport) {
  Project.ProjectPath = "C:\\BOX.CNX";
  typeForm(ThreeSteps);
  Console.keys("P").keys("xy");  // "allineare la carta", then one more key
  EXPECT_FALSE(toMenu([] { computeLength(); }));
  // The window's 55 inner columns from the printer's column 13.
  auto row = [](const std::string& text) {
    std::string inside = " " + platform::cp437(text);
    inside += std::string(ResultWidth - 2 - inside.size(), ' ');
    return std::string(12, ' ') + inside + "\r\n";
  };
  const std::vector<std::string> values = {"  50.00", "  25.00", "  25.02", "   2   ",
                                           " 200.00", "  40.00", "  80.00"};
  std::string expected = "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') +
                         "\r\n" + row("Progetto :C:\\BOX.CNX");
  for (std::size_t i = 0; i < values.size(); ++i) expected += row(ResultLabels[i] + values[i]);
  expected += row(lengthRow(1, "  49.00")) + row(lengthRow(2, " 151.00")) +
              row("Errore massimo                    [%] EMax  :   0.10") + std::string(80, '=') +
              "\r\n";
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);  // the same result screen waits
}

// The corners of the form, and what each does: a result, a message and the
// form again, or (an arithmetic failure) the main handler's way back to the
// menu. No value is ever NaN or infinite.
TEST_F(LengthTest, FormLimits) {
  enum class End { Result, Message, Error };
  struct Case {
    Form Typed;
    End Ends;
    std::string Shown;  // the result's first length, or the message
  };
  const std::string tooShort = "accordo impossibile: condotto troppo corto";
  const std::string tooLong = "accordo impossibile: condotto troppo lungo";
  const std::string noCloser = "accordo impossibile: errore massimo non raggiungibile";
  const Case cases[] = {
      // One section: lengths from the closed form, large or negative; one
      // too long for its place in exponent form, as far as the shadow.
      {{"0.1", "1", "1", "1", "100", "1", "0.1"}, End::Result, "%2.3620E+08"},
      {{"0.1", "1", "1", "1", "1", "1", "0.1"}, End::Result, "%23619.15"},
      {{"1000", "1", "1", "1", "1", "1", "0.1"}, End::Result, "   1.51"},
      {{"1000", "1000", "1", "1", "1", "1", "0.1"}, End::Result, "  -0.85"},
      {{"0.1", "1000", "1", "1", "100", "1", "0.1"}, End::Result, " 151.20"},
      // Two sections.
      {{"1000", "1", "2", "1000", "1", "100", "0.1"}, End::Result, "   1.41"},
      {{"1000", "1", "2", "1000", "1", "100", "100"}, End::Result, " 999.00"},
      {{"0.1", "1", "2", "1000", "1", "100", "0.1"}, End::Message, tooShort},
      {{"0.1", "1000", "2", "1000", "1", "100", "0.1"}, End::Message, tooLong},
      {{"1000", "1000", "2", "1", "1", "100", "0.1"}, End::Message, tooLong},
      {{"0.1", "1", "2", "1", "100", "100", "100"}, End::Message, tooShort},
      {{"0.1", "1000", "2", "1", "100", "1", "0.1"}, End::Message, noCloser},
      {{"0.1", "1000", "2", "1", "100", "1", "100"}, End::Result, "   0.00"},
      // Shorter than 2 mm, the narrow one a little the wider: the shifts
      // drive the narrow length below its end correction.
      {{"1", "36", "2", "1", "1.01", "1", "0.1"}, End::Error, ""},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& v : c.Typed) what += v + " ";
    SCOPED_TRACE(what);
    fresh();
    typeForm(c.Typed);
    int error = 0;
    try {
      EXPECT_FALSE(toMenu([] { computeLength(); }));
    } catch (const common::NumberedError& e) {
      error = e.number();
    }
    for (int row = 1; row <= platform::ScreenRows; ++row)
      EXPECT_FALSE(nonFinite(textAt(row, 1, 80))) << textAt(row, 1, 80);
    EXPECT_TRUE(std::isfinite(Project.Fcal) && std::isfinite(Project.Ecal) &&
                std::isfinite(Project.SecL[1]) && std::isfinite(Project.SecL[2]));
    switch (c.Ends) {
      case End::Result: {
        EXPECT_EQ(error, 0);
        expectText(ResultTop + 9, TextCol, lengthRow(1, c.Shown));
        EXPECT_EQ(Project.ProjectType, 4);
        // Closed, the window leaves nothing of itself behind.
        tk::closeWindow();
        for (int row = 1; row < platform::ScreenRows; ++row)
          EXPECT_TRUE(test_support::blank(row, 1, 80)) << textAt(row, 1, 80);
        break;
      }
      case End::Message:
        EXPECT_EQ(error, 0);
        expectText(25, 1, c.Shown);
        EXPECT_EQ(beeps(), 1);
        EXPECT_EQ(Project.ProjectType, 0);
        break;
      case End::Error:
        EXPECT_EQ(error, common::Err::IllegalFunctionCall);
        EXPECT_EQ(Project.Lt, 1);  // the form's values stay
        EXPECT_EQ(Project.ProjectType, 0);
        break;
    }
  }
}

// The search shows its progress at most about 60 times a second of the
// console's clock, and reads the keyboard without presenting.
class PresentCounting : public platform::ScriptedConsole {
 public:
  void present(const VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    if (stepShown(screen) > 0 && screen.charAt(25, 1) != 'a') ++ProgressPresents;
  }
  int ProgressPresents = 0;
};

using LengthPresentsTest = LengthFixture<PresentCounting>;

TEST_F(LengthPresentsTest, ProgressPresentedAtMostSixtyTimesASecond) {
  typeForm(NoCloser, 100);
  EXPECT_FALSE(toMenu([] { computeLength(); }));  // waits under the message
  EXPECT_EQ(stepShown(Screen), 26);
  // 26 looks at the keyboard of 10 ms each: 0.26 s, so at most 16 refreshes
  // and the one before the message's beep; one a step would be 26.
  EXPECT_GE(Console.ProgressPresents, 2);
  EXPECT_LE(Console.ProgressPresents, 17);
}

}  // namespace
}  // namespace design
