// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo Fb...": the tuning that a duct of up to 16 round sections gives.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/procedures/fb_duct.hpp"
#include "design/procedures/forms.hpp"
#include "design/procedures/result_lines.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_steps.hpp"
#include "design/screens/result_lines.hpp"
#include "design/screens/verifica.hpp"
#include "platform/language.hpp"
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

constexpr int FormTop = 5, FormLeft = 10;
constexpr int TableTop = 3, TableLeft = 10, TableWidth = 66;
constexpr int ResultTop = 7, ResultLeft = 10, ResultWidth = 66;
constexpr int DiameterCol = 49, LengthCol = 57;  // the cells' fields in the table window
constexpr int MaxSections = MostFbSections;
constexpr Real CellMin = SectionCellMin, CellMax = SectionCellMax;
constexpr std::string_view CellPicture = "####.##";
// Each row's number, as the result window numbers the sections.
constexpr const char* SectionLabel = N_("Sezione N° ");
constexpr std::string_view SectionPicture = "Sezione N\xf8 ##";

// The sections as a count of rows, as the result window counts them.
int sectionRows() {
  return std::clamp(common::roundCount(Project.NsFb), 0, MaxSections);
}

const Procedure& Fb = *procedureOf(record::ProjectType::Fb);

void tableHints(int rows) {
  tk::clearStatusLine();
  if (rows > 2) {
    tk::printAt(25, 1, " \x18 \xdb \x19 \xdb Tab ", 0, 7);
    tk::printAt(0, 0, platform::trFixed(" nuova immissione "), 7, 0);
  } else {
    tk::showKeyHints(1);
  }
  tk::printAt(25, 43, " Enter ", 0, 7);
  tk::printAt(0, 0, platform::trFixed(" conferma "), 7, 0);
  tk::showEscHint(1);
}

TableKey tableKey(const std::string& key) {
  if (key == tk::KeyEnter) return TableKey::Enter;
  if (key == tk::KeyUp) return TableKey::Up;
  if (key == tk::KeyDown) return TableKey::Down;
  if (key == tk::KeyTab) return TableKey::Tab;
  if (key == tk::KeyBackTab) return TableKey::BackTab;
  return TableKey::Other;
}

// The section table, cell by cell, straight into the record's lists; false
// when the user left it with Esc (the cells confirmed so far stay).
bool editSections(int rows) {
  tk::openWindow(TableTop, TableLeft, rows + 2, TableWidth, Config.WinFg, Config.WinBg,
                 platform::trFixed("CALCOLO Fb: dimensioni condotto"));
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  // The cells as their fields show them: a value of a project file too wide
  // for a cell stays inside it.
  for (int i = 1; i <= rows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    tk::printNumberInWindow(i, TextCol, localPicture(SectionPicture, SectionLabel),
                            static_cast<Real>(i), fg, bg);
    tk::printInWindow(0, 0, platform::trFixed("  diametro/lunghezza (Dt/Lt) [mm]:"), fg, bg);
    tk::printInWindow(0, 0, tk::fieldText(CellPicture, Project.SecD[k]), fg, bg);
    tk::printInWindow(0, 0, "/", fg, bg);
    tk::printInWindow(0, 0, tk::fieldText(CellPicture, Project.SecL[k]), fg, bg);
  }
  tableHints(rows);
  // From here on Tab and Shift+Tab end every field of the run.
  tk::Input.TableMode = 1;

  bool confirmed = true;
  std::optional<TableCell> cell = TableCell{1, false};
  while (cell) {
    const auto k = static_cast<std::size_t>(cell->Row);
    Real& value = cell->Length ? Project.SecL[k] : Project.SecD[k];
    const Real typed = tk::editNumber(cell->Row, cell->Length ? LengthCol : DiameterCol,
                                      CellPicture, 1, value, CellMin, CellMax);
    if (tk::Input.LastKey == tk::KeyEsc) {
      confirmed = false;
      break;
    }
    value = typed;
    cell = nextCell(*cell, tableKey(tk::Input.LastKey), rows);
  }
  tk::closeWindow();
  tk::clearStatusLine();
  return confirmed;
}

}  // namespace

void computeFb() {
  designOnScreen(
      Fb, [] { return editProcedureForm(Fb, FormTop, FormLeft) && editSections(sectionRows()); });
  showFb();
}

void showFb() {
  openResults(Fb, ResultTop, ResultLeft, sectionRows() + 5, ResultWidth,
              Fb.Shown(Project, true).Lines);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
