// SPDX-License-Identifier: GPL-3.0-or-later
// "sezione rettangolare...": the rectangle and the circle of the same
// cross-section, completed from what the user gives.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "design/forms.hpp"
#include "design/procedures.hpp"
#include "design/rectangular_section_search.hpp"
#include "design/result_lines.hpp"
#include "design/result_window.hpp"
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

constexpr std::string_view Title = "SEZIONE RETTANGOLARE";
constexpr int FormTop = 5, FormLeft = 10, FormLast = 2;
constexpr int ResultTop = 7, ResultLeft = 10, ResultHeight = 7, ResultWidth = 51;
constexpr int TextCol = 2;

// A 0 in a field is a value to calculate. The fields take 0 to 1000; the
// form holds a range only when neither end is 0, so the lower end stands
// just below 0 (the minus sign is refused in any case). Without it a field
// took seven digits, whose value ran out of the form.
constexpr Real formMin(Real min) {
  return min == 0 ? -1 : min;
}

// The form on the record's values; false when the user left it with Esc.
bool editSection() {
  const std::array<Real, 3> values = {Project.Dt, Project.Ls, Project.As};
  for (std::size_t i = 0; i < RectangularForm.size(); ++i) {
    const FormField& f = RectangularForm[i];
    tk::ItemTable[i] = {std::string(f.Label), "", 2, values[i], formMin(f.Min), f.Max};
  }
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg, Title);
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  Project.Dt = tk::ItemTable[0].ItemValue;
  Project.Ls = tk::ItemTable[1].ItemValue;
  Project.As = tk::ItemTable[2].ItemValue;
  return true;
}

}  // namespace

void rectangularSection() {
  if (Project.Dt == 0) Project.Dt = Project.DtComp;
  for (;;) {
    if (!editSection()) shell::returnToMenu();
    if (const std::optional<SectionValues> s =
            completeSection(Project.Dt, Project.Ls, Project.As, Project.Pi)) {
      Project.Dt = s->Dt;
      Project.Ls = s->Ls;
      Project.As = s->As;
      Project.St = s->St;
      break;
    }
    tk::statusMessage(1, "Dati immessi errati !");
  }
  record::markComputed(2);
  showRectangularSection();
}

void showRectangularSection() {
  tk::openWindow(ResultTop, ResultLeft, ResultHeight, ResultWidth, Config.WinFg, Config.WinBg,
                 Title);
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  shell::printProjectLine(1, TextCol, fg, bg);
  printResultLines(rectangularResultLines(Project), 2, TextCol);
  shell::resultScreenLoop();
}

}  // namespace design
