// SPDX-License-Identifier: GPL-3.0-or-later
// "condotto esponenziale..." on the scripted console: the form, the search's
// progress step by step, the messages that send the user back to the form,
// the two result windows, the pages of a long panel table, Esc, "visualizza"
// and the printed reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/cp437.hpp"
#include "platform/video_memory.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using platform::VideoMemory;
using test_support::expectTextIn;
using test_support::textAt;

// The progress window and the first result open at row 5, column 10: window
// row r is screen row 5 + r and the texts start at column 12.
constexpr int WindowTop = 5, WindowLeft = 10, TextCol = 12;
constexpr int ResultHeight = 14, ResultWidth = 55, PanelWidth = 46;
// The form at row 3: field i on screen row 5 + 2 i, its value from column 53.
constexpr int FormTop = 3, ValueCol = 53;

const std::vector<std::string> StandardTyped = {"50", "30", "300", "1", "100", "200", "10", "1"};

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A number as the picture "####.##" (or any field of `width` cells) shows it.
std::string field(const std::string& number, std::size_t width = 7) {
  return std::string(width - number.size(), ' ') + number;
}

// The five progress lines as one step showed them.
struct StepLines {
  std::string Step, Fcal, Increment, AMin, Ecal;
  friend bool operator==(const StepLines&, const StepLines&) = default;
};
std::ostream& operator<<(std::ostream& os, const StepLines& s) {
  return os << s.Step << ": " << s.Fcal << " " << s.Increment << " " << s.AMin << " " << s.Ecal;
}

// Every step the progress window showed, in order.
std::vector<StepLines> progressSteps(const std::vector<VideoMemory>& shown) {
  std::vector<StepLines> steps;
  for (const VideoMemory& s : shown) {
    if (textAt(s, WindowTop + 1, TextCol, 12) != "Passo .....:") continue;
    auto value = [&](int row, int width) {
      return trimmed(textAt(s, WindowTop + row, TextCol + 12, width));
    };
    const StepLines lines{value(1, 4), value(2, 7), value(3, 7), value(4, 7), value(5, 7)};
    if (steps.empty() || steps.back().Step != lines.Step) steps.push_back(lines);
  }
  return steps;
}
std::vector<std::string> frequenciesShown(const std::vector<StepLines>& steps) {
  std::vector<std::string> f;
  for (const StepLines& s : steps) f.push_back(s.Fcal);
  return f;
}

// The last screen shown with the first result, and with the panels.
const VideoMemory* lastWith(const std::vector<VideoMemory>& shown, int row, int col,
                            const std::string& text) {
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (textAt(*it, row, col, static_cast<int>(platform::cp437(text).size())) == text) return &*it;
  return nullptr;
}
const VideoMemory* firstResult(const std::vector<VideoMemory>& shown) {
  return lastWith(shown, WindowTop + 4, TextCol, "Frequenza di risonanza calcolata");
}
const VideoMemory* panelScreen(const std::vector<VideoMemory>& shown, int top) {
  return lastWith(shown, top + 1, TextCol, "Altezza pannelli [mm]:");
}

// The panel window's top row for a table of n panels.
int panelTop(int n) {
  const int top = n == 16 ? 2 : n == 12 ? 4 : -1;
  EXPECT_NE(top, -1) << "no top row known for " << n << " panels";
  return top;
}

std::string panelLine(int i, const std::string& length, const std::string& thickness) {
  std::string number = std::to_string(i);
  return "Pannello  n." + field(number, 2) + "         [mm] :" + field(length, 4) + "  " +
         field(thickness, 6);
}

// The cells of a screen's rectangle, frame and shadow included.
std::vector<platform::Cell> cellsOf(const VideoMemory& s, int top, int left, int height,
                                    int width) {
  std::vector<platform::Cell> cells;
  for (int row = top; row <= top + height; ++row)
    for (int col = left; col <= left + width; ++col) cells.push_back(s.at(row, col));
  return cells;
}

class ExponentialDuctTest : public ProcedureTest<> {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    shell::Procedures.ResultScreens[4] = showExponentialDuct;
    Console.Record = true;
  }

  // The form typed; the search then runs with no key typed.
  void typeForm(const std::vector<std::string>& texts, bool thenWait = true) {
    ProcedureTest::typeForm(texts, thenWait ? 2 : 0);
  }
};

TEST_F(ExponentialDuctTest, Examples) {
  struct Case {
    const char* What;
    std::vector<std::string> Typed;
    std::vector<std::string> Frequencies;  // "Frequenza.." at each step
    std::string Fcal, AMin, SMin, Ecal;    // the first result
    int Panels;
    std::string FirstLength, LastLength, LastThickness;
    float SPan;  // as the record keeps it
  };
  const Case cases[] = {
      {"eight steps, 16 panels",
       StandardTyped,
       {"52.56", "7.19", "33.83", "22.03", "28.18", "31.06", "29.64", "30.35"},
       "30.00",
       "41.50",
       "41.50",
       "-0.01",
       16,
       "296",
       "1",
       "8.5",
       10},
      {"panels of 5 mm raised to 10",
       {"50", "30", "300", "1", "100", "200", "5", "1"},
       {"52.56", "7.19", "33.83", "22.03", "28.18", "31.06", "29.64", "30.35"},
       "30.00",
       "41.50",
       "41.50",
       "-0.01",
       16,
       "296",
       "1",
       "8.5",
       10},
      {"a central part of 100 mm: five steps",
       {"50", "30", "300", "100", "100", "200", "10", "1"},
       {"52.56", "5.79", "32.63", "20.45", "26.76"},
       "29.75",
       "45.56",
       "45.56",
       "-0.84",
       16,
       "297",
       "100",
       "4.4",
       10},
      // The panel thickness chosen so that the rise from AMin to AMax is
      // 12 of them (to within the 0.00001 the rounding allows).
      {"a whole quotient: 12 panels, the last as thick as the others",
       {"50", "26.25", "300", "1", "100", "200", "14.2232", "1"},
       {},
       "",
       "29.32",
       "29.32",
       "",
       12,
       "",
       "1",
       "14.2",
       14.2232f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    typeForm(c.Typed);
    Console.keys("xy");  // the first result, then the panels
    EXPECT_TRUE(toMenu([] { exponentialDuct(); }));
    EXPECT_EQ(Project.ProjectType, 5);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_FLOAT_EQ(Project.SPan, c.SPan);
    EXPECT_EQ(tk::Windows.OpenWindows, 0);

    const std::vector<StepLines> steps = progressSteps(Console.Shown);
    if (!c.Frequencies.empty()) {
      EXPECT_EQ(frequenciesShown(steps), c.Frequencies);
      ASSERT_EQ(steps.size(), c.Frequencies.size());
      for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].Step, std::to_string(i + 1));
      // The first step shows the record before any evaluation.
      EXPECT_EQ(steps[0], (StepLines{"1", "52.56", "148.29", "1.00", "0.00"}));
    }

    const VideoMemory* result = firstResult(Console.Shown);
    ASSERT_NE(result, nullptr);
    const int r = WindowTop;
    expectTextIn(*result, r, 27, "CONDOTTO ESPONENZIALE");
    expectTextIn(*result, r + 1, TextCol, "Progetto :");
    expectTextIn(*result, r + 2, TextCol, "Volume mobile reflex            [dmc] Vb  :  50.00");
    if (!c.Fcal.empty())
      expectTextIn(*result, r + 4, TextCol,
                   "Frequenza di risonanza calcolata [Hz] Fcal:" + field(c.Fcal));
    expectTextIn(*result, r + 8, TextCol,
                 "Larghezza minima  del condotto   [mm] AMin:" + field(c.AMin));
    expectTextIn(*result, r + 9, TextCol, "Larghezza massima del condotto   [mm] AMax: 200.00");
    expectTextIn(*result, r + 10, TextCol,
                 "Sezione   minima  del condotto  [cm²] SMin:" + field(c.SMin));
    expectTextIn(*result, r + 11, TextCol, "Sezione   massima del condotto  [cm²] SMax: 200.00");
    if (!c.Ecal.empty())
      expectTextIn(*result, r + 12, TextCol,
                   "Errore massimo                    [%] EMax:" + field(c.Ecal));
    expectTextIn(*result, r + ResultHeight - 1, WindowLeft, "└");

    const int top = panelTop(c.Panels);
    const VideoMemory* panels = panelScreen(Console.Shown, top);
    ASSERT_NE(panels, nullptr);
    expectTextIn(*panels, top, WindowLeft, "┌");
    expectTextIn(*panels, top + 1, TextCol, "Altezza pannelli [mm]: 100    Lung. Spess.");
    if (!c.FirstLength.empty())
      expectTextIn(*panels, top + 2, TextCol, panelLine(1, c.FirstLength, "10.0"));
    expectTextIn(*panels, top + 1 + c.Panels, TextCol,
                 panelLine(c.Panels, c.LastLength, c.LastThickness));
    expectTextIn(*panels, top + c.Panels + 2, WindowLeft,
                 "└" + test_support::repeat("─", PanelWidth - 2) + "┘");
  }
}

TEST_F(ExponentialDuctTest, StandardPanelsAndColours) {
  typeForm(StandardTyped);
  Console.keys("x");
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  // Panels 1 to 15 are 10 mm thick, shorter and shorter from 296 mm down
  // to 134 mm; the 16th is the central part.
  test_support::expectText(4, TextCol, panelLine(1, "296", "10.0"));
  int longer = 297;
  for (int i = 1; i <= 15; ++i) {
    const int length = std::stoi(textAt(3 + i, TextCol + 29, 4));
    EXPECT_LT(length, longer) << "panel " << i;
    longer = length;
    test_support::expectText(3 + i, TextCol, panelLine(i, std::to_string(length), "10.0"));
  }
  test_support::expectText(18, TextCol, panelLine(15, "134", "10.0"));
  test_support::expectText(19, TextCol, panelLine(16, "1", "8.5"));
  // Monochrome: the window black on white, the computed values dark grey.
  const unsigned char window = tk::textAttr(0, 7), result = tk::textAttr(8, 7);
  EXPECT_EQ(attr(4, TextCol), window);
  EXPECT_TRUE(attrs(4, TextCol + 29, 12, result));
  EXPECT_EQ(attr(4, TextCol + 28), window);
  test_support::expectText(25, 46, " P  stampa       ");

  const VideoMemory& first = *firstResult(Console.Shown);
  EXPECT_EQ(first.attrAt(WindowTop + 3, TextCol + 45), window);  // Fb
  EXPECT_EQ(first.attrAt(WindowTop + 4, TextCol + 45), result);  // Fcal
  EXPECT_EQ(first.attrAt(WindowTop + 8, TextCol + 45), result);  // AMin
  EXPECT_EQ(first.attrAt(WindowTop + 9, TextCol + 45), window);  // AMax
  // The progress lines: Frequenza and Larg. min in the result colour.
  for (const VideoMemory& s : Console.Shown) {
    if (textAt(s, WindowTop + 1, TextCol, 5) != "Passo") continue;
    EXPECT_EQ(s.attrAt(WindowTop + 1, TextCol + 14), window);
    EXPECT_EQ(s.attrAt(WindowTop + 2, TextCol + 14), result);
    EXPECT_EQ(s.attrAt(WindowTop + 3, TextCol + 14), window);
    EXPECT_EQ(s.attrAt(WindowTop + 4, TextCol + 14), result);
    EXPECT_EQ(s.attrAt(WindowTop + 5, TextCol + 14), window);
    expectTextIn(s, WindowTop, 16, "IN CORSO...");
    expectTextIn(s, 25, 64, "     ESC  uscita");
    break;
  }
}

TEST_F(ExponentialDuctTest, DesignsThatCannotBeBuiltGoBackToTheForm) {
  struct Case {
    const char* What;
    std::vector<std::string> Typed;
    std::string Message;
    std::string LastStep;  // "" when no search ran
    std::string FbShown;   // the form's second field, as typed
  };
  const Case cases[] = {
      {"a straight duct 1 mm wide already tunes too high",
       {"50", "20", "3", "1", "100", "200", "10", "1"},
       "accordo impossibile: condotto troppo corto",
       "",
       "20.00"},
      {"a straight duct as wide as the mouths tunes too low",
       {"50", "60", "300", "1", "100", "200", "10", "1"},
       "accordo impossibile: condotto troppo lungo",
       "",
       "60.00"},
      {"the centre within 1 mm of the mouths at the ninth step",
       {"50", "52.5", "300", "1", "100", "200", "10", "0.1"},
       "accordo impossibile",
       "9",
       "52.50"},
      {"the centre driven to nothing",
       {"50", "6", "300", "1", "100", "200", "10", "1"},
       "accordo impossibile: sezione centrale nulla",
       "2",
       "6.00"},
      {"steps that no longer move the centre",
       {"10", "26", "6", "1", "24", "1.4", "10", "1"},
       "accordo impossibile: errore non riducibile",
       "24",
       "26.00"},
      {"flares shorter than 2 mm",
       {"50", "30", "300", "299", "100", "200", "10", "1"},
       "Dati immessi errati: Lt - Lc minore di 2 mm",
       "",
       "30.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    typeForm(c.Typed);
    Console.keys("x");  // the message's key; then the form waits
    EXPECT_FALSE(toMenu([] { exponentialDuct(); }));

    const VideoMemory* message = lastWith(Console.Shown, 25, 1, c.Message);
    ASSERT_NE(message, nullptr) << c.Message;
    EXPECT_EQ(message->attrAt(25, 1), tk::textAttr(23, 0));
    const std::vector<StepLines> steps = progressSteps(Console.Shown);
    if (c.LastStep.empty()) {
      EXPECT_TRUE(steps.empty());
    } else {
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back().Step, c.LastStep);
      // The message stands under the step it ended.
      expectTextIn(*message, WindowTop + 1, TextCol, "Passo .....:" + field(c.LastStep, 4));
    }
    EXPECT_EQ(beeps(), 1);

    // The form again, alone on the screen, with the values as typed.
    EXPECT_EQ(tk::Windows.OpenWindows, 1);
    test_support::expectText(FormTop, 26, "CONDOTTO ESPONENZIALE");
    test_support::expectText(7, ValueCol, field(c.FbShown));
    EXPECT_EQ(Project.ProjectType, 0);
    EXPECT_EQ(Project.ProjectPresent, 0);
    EXPECT_EQ(Project.ProjectModified, 0);
  }
}

TEST_F(ExponentialDuctTest, EscInTheFormLeavesTheRecordAsItWas) {
  Project.ProjectType = 2;
  Project.ProjectPresent = 1;
  Project.Vb = 40;
  Project.Fb = 35;
  Project.Fcal = 12;
  Console.key(dos::CtrlHome).keys("50").key(dos::Down).key(dos::CtrlHome).keys("30").key(dos::Esc);
  EXPECT_TRUE(toMenu([] { exponentialDuct(); }));
  EXPECT_EQ(Project.Vb, 40);
  EXPECT_EQ(Project.Fb, 35);
  EXPECT_EQ(Project.Fcal, 12);
  EXPECT_EQ(Project.ProjectType, 2);
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
}

TEST_F(ExponentialDuctTest, EscDuringTheSearchStopsItAtOnceAndKeepsTheValuesReached) {
  // Panels of 5 mm, raised to 10 before the search; Esc right after the
  // form, so the first step's look at the keyboard finds it.
  typeForm({"50", "30", "300", "1", "100", "200", "5", "1"}, false);
  Console.keys("ab").key(dos::Esc);
  EXPECT_TRUE(toMenu([] { exponentialDuct(); }));
  const std::vector<StepLines> steps = progressSteps(Console.Shown);
  ASSERT_EQ(steps.size(), 1u);
  // The values entered, the raised SPan and the first step's evaluation.
  EXPECT_EQ(Project.Vb, 50);
  EXPECT_EQ(Project.Lt, 300);
  EXPECT_EQ(Project.SPan, 10);
  EXPECT_NEAR(Project.Fcal, 7.19, 0.005);
  EXPECT_NEAR(Project.AMin, 1, 0.005);
  EXPECT_EQ(Project.ProjectType, 0);
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ExponentialDuctTest, KeysTypedDuringTheSearchAreDropped) {
  typeForm(StandardTyped, false);
  // More keys than the search has steps, all typed before its first look.
  Console.keys("pPpPpPpPpPpP").key(dos::Enter).pause(2);
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  EXPECT_EQ(progressSteps(Console.Shown).size(), 8u);
  // The first result waits: no "p" reached it.
  EXPECT_TRUE(Printer.Printed.empty());
  EXPECT_EQ(Printer.Bytes, "");
  test_support::expectText(WindowTop + 4, TextCol,
                           "Frequenza di risonanza calcolata [Hz] Fcal:  30.00");
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
}

TEST_F(ExponentialDuctTest, FormOpensWithTheValuesOtherFormsLeft) {
  // The height the rectangular form left, and its width for the mouths
  // while AMax is 0.
  Project.As = 55;
  Project.Ls = 120;
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  test_support::expectText(FormTop, 10, "┌");
  test_support::expectText(13, TextCol, "Altezza del condotto           [mm] Ac  :  55.00");
  test_support::expectText(15, TextCol, "Larghezza massima condotto     [mm] AMax: 120.00");
  test_support::expectText(17, TextCol, "Spessore dei pannelli          [mm] SPan:  10.00");
  test_support::expectText(19, TextCol, "Errore massimo                  [%] EMax:   1.00");
  EXPECT_EQ(Project.AMax, 120);
}

TEST_F(ExponentialDuctTest, VisualizzaShowsBothWindowsFromTheRecord) {
  Project.DataDir = "C:\\CASSE\\";
  Project.ProjectName = "TROMBA.CNX";
  Project.ProjectPath = "C:\\CASSE\\TROMBA.CNX";
  typeForm(StandardTyped);
  Console.keys("xy");
  EXPECT_TRUE(toMenu([] { exponentialDuct(); }));
  const std::vector<platform::Cell> computedFirst =
      cellsOf(*firstResult(Console.Shown), WindowTop, WindowLeft, ResultHeight, ResultWidth);
  const std::vector<platform::Cell> computedPanels =
      cellsOf(*panelScreen(Console.Shown, 2), 2, WindowLeft, 19, PanelWidth);

  Console.Shown.clear();
  Console.keys("xy");
  EXPECT_TRUE(toMenu([] { shell::showProject(); }));
  ASSERT_NE(firstResult(Console.Shown), nullptr);
  EXPECT_EQ(cellsOf(*firstResult(Console.Shown), WindowTop, WindowLeft, ResultHeight, ResultWidth),
            computedFirst);
  ASSERT_NE(panelScreen(Console.Shown, 2), nullptr);
  EXPECT_EQ(cellsOf(*panelScreen(Console.Shown, 2), 2, WindowLeft, 19, PanelWidth), computedPanels);
  EXPECT_TRUE(progressSteps(Console.Shown).empty());

  // Nothing is recalculated: values no search could leave are shown as the
  // record holds them.
  fresh();
  Project.ProjectType = 5;
  Project.DataDir = "C:\\";
  Project.ProjectName = "A.CNX";
  Project.Vb = 1;
  Project.Fcal = 77;
  Project.As = 20;
  Project.AMin = 5;
  Project.AMax = 50;
  Project.Ecal = 9.5f;
  Project.NPan = 2;
  Project.PanL[1] = 123.4f;
  Project.PanS[1] = 7;
  Project.PanL[2] = 3;
  Project.PanS[2] = 2.25f;
  Console.keys("x");
  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  const VideoMemory& first = *firstResult(Console.Shown);
  expectTextIn(first, WindowTop + 1, TextCol, "Progetto :C:\\A.CNX");
  expectTextIn(first, WindowTop + 4, TextCol, "Frequenza di risonanza calcolata [Hz] Fcal:  77.00");
  expectTextIn(first, WindowTop + 10, TextCol,
               "Sezione   minima  del condotto  [cm²] SMin:   1.00");
  expectTextIn(first, WindowTop + 12, TextCol,
               "Errore massimo                    [%] EMax:   9.50");
  // Two panels: top row (19 - 2) / 2 + 1 = 9.5, to the even 10.
  test_support::expectText(10, WindowLeft, "┌");
  test_support::expectText(11, TextCol, "Altezza pannelli [mm]:  20    Lung. Spess.");
  test_support::expectText(12, TextCol, panelLine(1, "123", "7.0"));
  test_support::expectText(13, TextCol, panelLine(2, "3", "2.3"));
  test_support::expectText(14, WindowLeft, "└");
}

// A table longer than 18 panels: the tallest window, rows 2 to 22, holds
// the heading on row 3 and panels on rows 4 to 21; its title names the page.
constexpr int PagedTop = 2, PagedBottom = 22, PerPage = 18;

// The record of a project file with `n` panels, each 10 mm thick and as
// long as 400 mm less its number.
void loadPanels(int n) {
  Project.ProjectType = 5;
  Project.As = 20;
  Project.NPan = static_cast<common::Integer>(n);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    Project.PanL[i] = static_cast<common::Real>(400 - i);
    Project.PanS[i] = 10;
  }
}

// The last screen shown with the panel window on `page` ("1/2"): its title
// of 25 characters starts at column 10 + (46 - 25) / 2, to the even 20.
const VideoMemory* pageShown(const std::vector<VideoMemory>& shown, const std::string& page) {
  return lastWith(shown, PagedTop, 20, "CONDOTTO ESPONENZIALE " + page);
}

const std::string PageHints = " PgUp  precedente  PgDn  successiva  V   D   ";

TEST_F(ExponentialDuctTest, TablesThatFitShowWholeLongerOnesTurnInPagesInsideTheFrame) {
  struct Case {
    int Panels;
    int Pages;     // 1: the window of the table's own size, the plain title
    int LastRows;  // the panels of the last page
  };
  const Case cases[] = {{17, 1, 17}, {18, 1, 18}, {19, 2, 1}, {20, 2, 2},
                        {36, 2, 18}, {37, 3, 1},  {50, 3, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Panels) + " panels");
    fresh();
    loadPanels(c.Panels);
    tk::initScreen(7, 0, 1);
    const VideoMemory before = platform::Screen;
    Console.keys("x");  // on from the first result
    for (int page = 2; page <= c.Pages; ++page) Console.key(dos::PgDn);
    Console.keys("y");  // closes the panels
    EXPECT_TRUE(toMenu([] { shell::showProject(); }));
    EXPECT_EQ(beeps(), 0);
    // Closed, the window leaves the screen as it was.
    EXPECT_TRUE(rowsAsBefore(before)) << test_support::dump();

    if (c.Pages == 1) {
      // Top row (19 - n) / 2 + 1 to the even row: 2 for 17 and for 18.
      const VideoMemory* panels = panelScreen(Console.Shown, PagedTop);
      ASSERT_NE(panels, nullptr);
      expectTextIn(*panels, PagedTop, WindowLeft,
                   "┌" + test_support::repeat("─", 11) + "CONDOTTO ESPONENZIALE" +
                       test_support::repeat("─", 12) + "┐");
      expectTextIn(*panels, PagedTop + 1 + c.Panels, TextCol,
                   panelLine(c.Panels, std::to_string(400 - c.Panels), "10.0"));
      expectTextIn(*panels, PagedTop + c.Panels + 2, WindowLeft,
                   "└" + test_support::repeat("─", PanelWidth - 2) + "┘");
      expectTextIn(*panels, 25, 1, " V  verifica  D  disegno" + std::string(21, ' '));
      continue;
    }
    for (int page = 1; page <= c.Pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const std::string number = std::to_string(page) + "/" + std::to_string(c.Pages);
      const VideoMemory* shown = pageShown(Console.Shown, number);
      ASSERT_NE(shown, nullptr);
      expectTextIn(*shown, PagedTop, WindowLeft, "┌" + test_support::repeat("─", 9) + "C");
      expectTextIn(*shown, PagedTop + 1, TextCol, "Altezza pannelli [mm]:  20    Lung. Spess.");
      const int first = (page - 1) * PerPage + 1;
      const int rows = page == c.Pages ? c.LastRows : PerPage;
      for (int i = 0; i < rows; ++i)
        expectTextIn(*shown, PagedTop + 2 + i, TextCol,
                     panelLine(first + i, std::to_string(400 - first - i), "10.0"));
      for (int row = PagedTop + 2 + rows; row < PagedBottom; ++row)
        expectTextIn(*shown, row, WindowLeft, "│" + std::string(PanelWidth - 2, ' ') + "│");
      // Every panel inside the frame, and nothing drawn below it.
      expectTextIn(*shown, PagedBottom, WindowLeft,
                   "└" + test_support::repeat("─", PanelWidth - 2) + "┘");
      for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(shown->charAt(23, col), before.charAt(23, col)) << col;
        EXPECT_EQ(shown->at(24, col), before.at(24, col)) << col;
      }
      // The page keys where the arrows stand for a form, then print and Esc.
      expectTextIn(*shown, 25, 1, PageHints);
      EXPECT_EQ(shown->attrAt(25, 1), tk::textAttr(0, 7));
      EXPECT_EQ(shown->attrAt(25, 7), tk::textAttr(7, 0));
      EXPECT_EQ(shown->attrAt(25, 19), tk::textAttr(0, 7));
      EXPECT_EQ(shown->attrAt(25, 25), tk::textAttr(7, 0));
      expectTextIn(*shown, 25, 46, " P  stampa             ESC  uscita");
    }
  }
}

TEST_F(ExponentialDuctTest, NineteenPanelsTurnBackAndForthAndBeepPastTheEnds) {
  // The example whose panel 19 fell on the bottom frame and 20 below it.
  typeForm({"50", "18", "300", "1", "100", "200", "10", "1"}, 2);
  Console.keys("x");
  Console.key(dos::PgUp);                 // before the first: a beep
  Console.key(dos::PgDn).key(dos::PgDn);  // the second, then past the last
  Console.key(dos::PgUp);                 // the first again
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  ASSERT_EQ(Project.NPan, 19);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);

  const VideoMemory* first = pageShown(Console.Shown, "1/2");
  const VideoMemory* second = pageShown(Console.Shown, "2/2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  expectTextIn(*first, PagedTop, WindowLeft,
               "┌" + test_support::repeat("─", 9) + "CONDOTTO ESPONENZIALE 1/2" +
                   test_support::repeat("─", 10) + "┐");
  expectTextIn(*first, PagedTop + 1, TextCol, "Altezza pannelli [mm]: 100    Lung. Spess.");
  expectTextIn(*first, PagedTop + 2, TextCol, panelLine(1, "297", "10.0"));
  expectTextIn(*first, PagedTop + 19, TextCol, panelLine(18, "134", "10.0"));
  expectTextIn(*first, PagedBottom, WindowLeft,
               "└" + test_support::repeat("─", PanelWidth - 2) + "┘");
  expectTextIn(*second, PagedTop + 1, TextCol, "Altezza pannelli [mm]: 100    Lung. Spess.");
  expectTextIn(*second, PagedTop + 2, TextCol, panelLine(19, "1", "9.4"));
  expectTextIn(*second, PagedTop + 3, WindowLeft, "│" + std::string(PanelWidth - 2, ' ') + "│");
  // Back on the first page, the screen is the first page again, cell for
  // cell; the page keys stayed on the status line throughout.
  EXPECT_EQ(cellsOf(platform::Screen, PagedTop, WindowLeft, 21, PanelWidth),
            cellsOf(*first, PagedTop, WindowLeft, 21, PanelWidth));
  test_support::expectText(25, 1, PageHints);
}

TEST_F(ExponentialDuctTest, PPrintsEveryPanelOfEveryPageInOneReport) {
  loadPanels(40);  // three pages: 18, 18 and 4 panels
  Console.keys("x").key(dos::PgDn);
  Console.keys("P").keys("ab");  // "allineare la carta" takes two keys
  EXPECT_FALSE(toMenu([] { shell::showProject(); }));
  ASSERT_EQ(Printer.Printed.size(), 1u);
  // The heading and the rules once; the inside of the window as the pages
  // show it, the heading row once, then the 40 panels in order, each row
  // centred as the window's rows are (46 columns: 17 blanks before each).
  std::string expected =
      "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') + "\r\n";
  auto row = [&](const std::string& text) {
    expected +=
        std::string(17, ' ') + " " + text + std::string(PanelWidth - 3 - text.size(), ' ') + "\r\n";
  };
  row("Altezza pannelli [mm]:  20    Lung. Spess.");
  for (int i = 1; i <= 40; ++i) row(panelLine(i, std::to_string(400 - i), "10.0"));
  expected += std::string(80, '=') + "\r\n";
  EXPECT_EQ(Printer.Printed[0], expected);
  // The page shown before printing is shown again, with the page keys.
  ASSERT_EQ(tk::Windows.OpenWindows, 1);
  test_support::expectText(PagedTop, 20, "CONDOTTO ESPONENZIALE 2/3");
  test_support::expectText(PagedTop + 2, TextCol, panelLine(19, "381", "10.0"));
  test_support::expectText(PagedTop + 19, TextCol, panelLine(36, "364", "10.0"));
  test_support::expectText(25, 1, PageHints);
}

TEST_F(ExponentialDuctTest, PPrintsEachWindow) {
  typeForm(StandardTyped);
  // "allineare la carta" takes two keys.
  Console.keys("p").keys("ab");  // the first result
  Console.keys("y");             // on to the panels
  Console.keys("P").keys("ab");  // the panels
  EXPECT_FALSE(toMenu([] { exponentialDuct(); }));
  ASSERT_EQ(Printer.Printed.size(), 2u);

  // Heading, rule, the inner rows of the window centred on the printer's
  // 80 columns, rule.
  auto report = [](const std::vector<std::string>& rows, int width, int margin) {
    std::string out = "\x0e            PROGETTO CONDOTTO\x14\r\n" + std::string(80, '-') + "\r\n";
    for (const std::string& text : rows) {
      std::string inside = " " + platform::cp437(text);
      inside += std::string(static_cast<std::size_t>(width - 2) - inside.size(), ' ');
      out += std::string(static_cast<std::size_t>(margin), ' ') + inside + "\r\n";
    }
    return out + std::string(80, '=') + "\r\n";
  };
  std::vector<std::string> first = {"Progetto :"};
  for (const std::string& row : expectedRows("exponential")) first.push_back(row);
  EXPECT_EQ(Printer.Printed[0], report(first, ResultWidth, 13));
  const std::string& panels = Printer.Printed[1];
  EXPECT_NE(panels.find(" Altezza pannelli [mm]: 100    Lung. Spess."), std::string::npos)
      << panels;
  EXPECT_NE(panels.find(panelLine(1, "296", "10.0")), std::string::npos) << panels;
  EXPECT_NE(panels.find(panelLine(16, "1", "8.5")), std::string::npos) << panels;
  // The panels wait again after printing.
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  test_support::expectText(3, TextCol, "Altezza pannelli [mm]: 100    Lung. Spess.");
}

}  // namespace
}  // namespace design
