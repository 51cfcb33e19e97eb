// SPDX-License-Identifier: GPL-3.0-or-later
// "condotti multipli...": several equal round ducts in place of one.

#include <array>
#include <string>
#include <string_view>

#include "design/forms.hpp"
#include "design/multiple_ducts_search.hpp"
#include "design/procedures.hpp"
#include "design/result_lines.hpp"
#include "design/result_window.hpp"
#include "design/verifica_window.hpp"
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

constexpr std::string_view Title = "CONDOTTI MULTIPLI";
constexpr int FormTop = 5, FormLeft = 10, FormLast = 3;
constexpr int ResultTop = 7, ResultLeft = 10, ResultHeight = 12, ResultWidth = 51;
constexpr int TextCol = 2;

// What the last calculation of this run left in the record, inputs and
// results. The project file keeps Vb, Fb, Dt and Nc but none of the rest:
// after a load the record still holds the Dm and the areas of whatever was
// there before. The result screen shows them only while the record holds
// exactly what the calculation left.
struct Computed {
  Real Vb = 0, Fb = 0, Dt = 0, Dm = 0;
  MultipleDuctsValues Results;
  bool Done = false;
};
Computed Last;

Computed currentValues() {
  const record::ProjectRecord& p = Project;
  return {p.Vb, p.Fb, p.Dt, p.Dm, {p.Nc, p.StMulti, p.Sc, p.Sr, p.De, p.Lv}, true};
}

bool sameValues(const Computed& a, const Computed& b) {
  const MultipleDuctsValues &x = a.Results, &y = b.Results;
  return a.Vb == b.Vb && a.Fb == b.Fb && a.Dt == b.Dt && a.Dm == b.Dm && x.Nc == y.Nc &&
         x.StMulti == y.StMulti && x.Sc == y.Sc && x.Sr == y.Sr && x.De == y.De && x.Lv == y.Lv;
}

// The form on the record's values; false when the user left it with Esc.
bool editDucts() {
  const std::array<Real, 4> values = {Project.Vb, Project.Fb, Project.Dt, Project.Dm};
  for (std::size_t i = 0; i < MultipleForm.size(); ++i)
    tk::ItemTable[i] = {std::string(MultipleForm[i].Label),
                        "",
                        2,
                        values[i],
                        MultipleForm[i].Min,
                        MultipleForm[i].Max};
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg, Title);
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  Project.Vb = tk::ItemTable[0].ItemValue;
  Project.Fb = tk::ItemTable[1].ItemValue;
  Project.Dt = tk::ItemTable[2].ItemValue;
  Project.Dm = tk::ItemTable[3].ItemValue;
  return true;
}

}  // namespace

void multipleDucts() {
  if (Project.Dt == 0) Project.Dt = Project.DtComp;
  if (!editDucts()) shell::returnToMenu();
  const MultipleDuctsValues m =
      multipleDuctsOf(Project.Vb, Project.Fb, Project.Dt, Project.Dm, Project.Pi);
  Project.Nc = m.Nc;
  Project.StMulti = m.StMulti;
  Project.Sc = m.Sc;
  Project.Sr = m.Sr;
  Project.De = m.De;
  Project.Lv = m.Lv;
  Last = currentValues();
  record::markComputed(1);
  showMultipleDucts();
}

bool multipleDuctsShown() {
  return Last.Done && sameValues(Last, currentValues());
}

void showMultipleDucts() {
  const record::ProjectRecord& p = Project;
  const bool known = multipleDuctsShown();
  tk::openWindow(ResultTop, ResultLeft, ResultHeight, ResultWidth, Config.WinFg, Config.WinBg,
                 Title);
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  shell::printProjectLine(1, TextCol, fg, bg);
  printResultLines(multipleResultLines(p, known), 2, TextCol);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
