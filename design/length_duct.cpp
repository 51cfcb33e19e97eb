// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo lunghezza...": how long each part of a duct must be for a wanted
// tuning, one round duct or a narrow and a wide section of a given total.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/forms.hpp"
#include "design/length_duct_search.hpp"
#include "design/procedures.hpp"
#include "design/result_lines.hpp"
#include "design/result_window.hpp"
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

constexpr std::string_view NoTuning = "accordo impossibile";

// What the last calculation of this run left of the two lengths. The
// project file keeps Lt and the first length but the second only when the
// file's section table has two rows; after a load the record may hold the
// second length of whatever was there before.
struct Computed {
  Real Lt = 0, L1 = 0, L2 = 0;
  bool Done = false;
};
Computed Last;

// With one section the fields it does not use hold any value; they are
// ranged again as soon as the count says two.
void lengthRanges() {
  const bool one = oneLengthSection(tk::ItemTable[LengthCountField].ItemValue);
  for (std::size_t row : LengthTwoSectionFields) {
    tk::ItemTable[row].ItemMin = one ? 0 : LengthForm[row].Min;
    tk::ItemTable[row].ItemMax = one ? 0 : LengthForm[row].Max;
  }
}

// The form on the record's values; false when the user left it with Esc.
bool editLengthForm() {
  record::ProjectRecord& p = Project;
  const std::array<Real, 7> values = {p.Vb, p.Fb, p.NsLen, p.Lt, p.DMin, p.DMax, p.EMax};
  for (std::size_t i = 0; i < LengthForm.size(); ++i)
    tk::ItemTable[i] = {
        std::string(LengthForm[i].Label), "", 2, values[i], LengthForm[i].Min, LengthForm[i].Max};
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
  const Real second = known ? p.SecL[2] : common::toReal(double(p.Lt) - double(p.SecL[1]));

  tk::openWindow(ResultTop, ResultLeft, rows + 11, ResultWidth, Config.WinFg, Config.WinBg,
                 "LUNGHEZZA SEZIONI");
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  shell::printProjectLine(1, TextCol, fg, bg);
  printResultLines(lengthResultLines(p, rows, second), 2, TextCol);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
