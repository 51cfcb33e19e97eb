// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo lunghezza...": how long each part of a duct must be for a wanted
// tuning, one round duct or a narrow and a wide section of a given total.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/length_duct_search.hpp"
#include "design/procedures.hpp"
#include "design/rectangular_section_text.hpp"
#include "design/verifica_window.hpp"
#include "platform/console.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/tunedport.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;

constexpr int FormTop = 5, FormLeft = 10, FormLast = 6;
constexpr int ProgressTop = 5, ProgressLeft = 10, ProgressHeight = 8, ProgressWidth = 23;
constexpr int ResultTop = 7, ResultLeft = 10, ResultWidth = 57;
constexpr int TextCol = 2;
// Where a length of the result starts; it may run on to the shadow column.
constexpr int LengthCol = 47;
constexpr std::size_t LengthRoom = ResultWidth - LengthCol + 1;

constexpr std::string_view NoTuning = "accordo impossibile";

struct Field {
  std::string_view Label;
  Real Min, Max;
};
constexpr std::array<Field, 7> Fields = {{
    {"Volume mobile reflex          [dmc] Vb  :", 0.1f, 1000},
    {"Frequenza di risonanza         [Hz] Fb  :", 1, 1000},
    {"Numero totale sezioni del condotto  Ns  :", 1, 2},
    {"Lunghezza totale condotto      [mm] Lt  :", 1, 1000},
    // 110, 125 and 160 mm pipes are common; the section table of
    // "calcolo Fb..." takes 500 mm as well.
    {"Diametro minimo                [mm] DMin:", 1, 500},
    {"Diametro massimo               [mm] DMax:", 1, 500},
    {"Errore massimo                  [%] EMax:", 0.1f, 100},
}};

// What the last calculation of this run left of the two lengths. The
// project file keeps Lt and the first length but the second only when the
// file's section table has two rows; after a load the record may hold the
// second length of whatever was there before.
struct Computed {
  Real Lt = 0, L1 = 0, L2 = 0;
  bool Done = false;
};
Computed Last;

constexpr std::size_t NsRow = 2;
// What one round duct does not use: Lt, DMax and EMax.
constexpr std::array<std::size_t, 3> TwoSectionRows = {3, 5, 6};

// One section is what the count stands for once rounded as the form stores
// it, a half to the even neighbour: 1 from just above 0.5 to just below 1.5.
bool oneSection(Real ns) {
  return ns > 0.5f && ns < 1.5f;
}

// With one section the fields it does not use hold any value; they are
// ranged again as soon as the count says two.
void lengthRanges() {
  const bool one = oneSection(tk::ItemTable[NsRow].ItemValue);
  for (std::size_t row : TwoSectionRows) {
    tk::ItemTable[row].ItemMin = one ? 0 : Fields[row].Min;
    tk::ItemTable[row].ItemMax = one ? 0 : Fields[row].Max;
  }
}

// The form on the record's values; false when the user left it with Esc.
bool editLengthForm() {
  record::ProjectRecord& p = Project;
  const std::array<Real, 7> values = {p.Vb, p.Fb, p.NsLen, p.Lt, p.DMin, p.DMax, p.EMax};
  for (std::size_t i = 0; i < Fields.size(); ++i)
    tk::ItemTable[i] = {
        std::string(Fields[i].Label), "", 2, values[i], Fields[i].Min, Fields[i].Max};
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg, "CALCOLO LUNGHEZZA",
               lengthRanges);
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  p.Vb = tk::ItemTable[0].ItemValue;
  p.Fb = tk::ItemTable[1].ItemValue;
  // A count typed with decimals is kept whole, rounded as the counts of the
  // project file are: 1.5 is two sections, 1.4 one.
  p.NsLen = static_cast<Real>(common::roundCount(tk::ItemTable[2].ItemValue));
  p.Lt = tk::ItemTable[3].ItemValue;
  p.DMin = tk::ItemTable[4].ItemValue;
  p.DMax = tk::ItemTable[5].ItemValue;
  p.EMax = tk::ItemTable[6].ItemValue;
  return true;
}

LengthInput lengthInput() {
  const record::ProjectRecord& p = Project;
  return {p.Vb, p.Fb, p.Lt, p.DMin, p.DMax, p.EMax};
}

void keepDuct(Real l1, Real l2, Real fcal) {
  Project.SecD[1] = Project.DMin;
  Project.SecD[2] = Project.DMax;
  Project.SecL[1] = l1;
  Project.SecL[2] = l2;
  Project.Fcal = fcal;
}

void noTuning(std::string_view reason) {
  tk::statusMessage(1, std::string(NoTuning) + std::string(reason));
}

void showStep(const LengthStep& s) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int result = Config.ResultColour;
  tk::printNumberInWindow(1, TextCol, "Passo .....:####", static_cast<Real>(s.Step), fg, bg);
  tk::printNumberInWindow(2, TextCol, "Frequenza..:####.##", s.Fcal, result, bg);
  tk::printNumberInWindow(3, TextCol, "Incremento.:####.##", s.Increment, fg, bg);
  tk::printNumberInWindow(4, TextCol, "Lunghezza 1:####.##", s.L1, result, bg);
  tk::printNumberInWindow(5, TextCol, "Lunghezza 2:####.##", s.L2, result, bg);
  tk::printNumberInWindow(6, TextCol, "Errore  [%]:####.##", s.Ecal, fg, bg);
}

enum class SearchEnd { Found, Unreachable };

// The search with its progress window. Esc goes back to the main menu, the
// record holding the step shown; any other key typed meanwhile is dropped.
SearchEnd runSearch() {
  LengthSearch search(lengthInput());
  tk::openWindow(ProgressTop, ProgressLeft, ProgressHeight, ProgressWidth, Config.WinFg,
                 Config.WinBg, "IN CORSO...");
  tk::clearStatusLine();
  tk::showEscHint(1);
  LengthStatus status;
  do {
    const LengthStep& step = search.evaluate();
    keepDuct(step.L1, step.L2, step.Fcal);
    Project.Ecal = step.Ecal;
    showStep(step);
    platform::refresh();
    if (platform::keyDuringWork() == tk::KeyEsc) {
      tk::closeWindow();
      shell::returnToMenu();
    }
  } while ((status = search.advance()) == LengthStatus::Running);
  if (status == LengthStatus::Unreachable) {
    // The last step stays in view under the message.
    noTuning(": errore massimo non raggiungibile");
    tk::closeWindow();
    return SearchEnd::Unreachable;
  }
  tk::closeWindow();
  return SearchEnd::Found;
}

// One branch of the procedure after the form; false when the form comes
// again.
bool calculate() {
  record::ProjectRecord& p = Project;
  const LengthInput in = lengthInput();
  if (p.NsLen == 1) {
    const SingleLength s = singleSectionLength(in);
    p.SecL[1] = s.L1;
    p.Fcal = s.Fcal;
    p.Ecal = s.Ecal;
    return true;
  }
  // The two ends of the split, each left in the record as it was tried.
  const Feasibility f = checkFeasibility(in);
  keepDuct(f.L1, f.L2, f.Fcal);
  if (f.Check == LengthCheck::TooShort) {
    noTuning(": condotto troppo corto");
    return false;
  }
  if (f.Check == LengthCheck::TooLong) {
    noTuning(": condotto troppo lungo");
    return false;
  }
  return runSearch() == SearchEnd::Found;
}

}  // namespace

void computeLength() {
  do {
    if (!editLengthForm()) shell::returnToMenu();
  } while (!calculate());
  Last = {Project.Lt, Project.SecL[1], Project.SecL[2], true};
  record::markComputed(4);
  showLength();
}

void showLength() {
  const record::ProjectRecord& p = Project;
  const int rows = std::clamp(common::roundCount(p.NsLen), 0, 2);
  // The second length as the calculation left it, or as it follows from
  // the total and the first, which the project file holds.
  const bool known = Last.Done && Last.Lt == p.Lt && Last.L1 == p.SecL[1] && Last.L2 == p.SecL[2];
  const std::array<Real, 3> lengths = {
      0, p.SecL[1], known ? p.SecL[2] : common::toReal(double(p.Lt) - double(p.SecL[1]))};

  tk::openWindow(ResultTop, ResultLeft, rows + 11, ResultWidth, Config.WinFg, Config.WinBg,
                 "LUNGHEZZA SEZIONI");
  // The window's colours as drawn: black on white on a monochrome display.
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int result = Config.ResultColour;
  shell::printProjectLine(1, TextCol, fg, bg);
  tk::printNumberInWindow(2, TextCol, "Volume mobile reflex            [dmc] Vb    :####.##", p.Vb,
                          fg, bg);
  tk::printNumberInWindow(3, TextCol, "Frequenza di risonanza cassa     [Hz] Fb    :####.##", p.Fb,
                          fg, bg);
  tk::printNumberInWindow(4, TextCol, "Frequenza di risonanza calcolata [Hz] Fcal  :####.##",
                          p.Fcal, result, bg);
  tk::printNumberInWindow(5, TextCol, "Numero totale sezioni condotto        Ns    :####   ",
                          p.NsLen, fg, bg);
  tk::printNumberInWindow(6, TextCol, "Lunghezza totale condotto        [mm] Lt    :####.##", p.Lt,
                          fg, bg);
  tk::printNumberInWindow(7, TextCol, "Diametro minimo                  [mm] DMin  :####.##",
                          p.DMin, fg, bg);
  tk::printNumberInWindow(8, TextCol, "Diametro massimo                 [mm] DMax  :####.##",
                          p.DMax, fg, bg);
  for (int i = 1; i <= rows; ++i) {
    const auto n = static_cast<Real>(i);
    tk::printNumberInWindow(8 + i, TextCol, "Lunghezza tratto N\xf8 ##", n, fg, bg);
    tk::printNumberInWindow(0, 0, "           [mm] Lv(##):", n, fg, bg);
    // One duct's closed form can ask for kilometres.
    const Real length = lengths[static_cast<std::size_t>(i)];
    tk::printNumberInWindow(0, 0, resultPicture("####.##", length, LengthRoom), length, result, bg);
  }
  tk::printNumberInWindow(9 + rows, TextCol, "Errore massimo                    [%] EMax  :####.##",
                          p.Ecal, fg, bg);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
