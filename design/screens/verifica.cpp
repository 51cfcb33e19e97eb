// SPDX-License-Identifier: GPL-3.0-or-later
// The verifica: "DATI DEL WOOFER", then the VERIFICA window over the result
// window, and for the flared duct the design corrected for its panels.

#include "design/screens/verifica.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;

constexpr std::string_view Title = "VERIFICA";
constexpr std::string_view ReplaceNote = "sostituire il progetto ?";
constexpr int FormTop = 9, FormLeft = 14, FormLast = 1;
// Over the result windows (rows 5 or 7 on, column 10), a little to the
// right and up, so that the one under it still shows.
constexpr int WindowTop = 4, WindowLeft = 12, WindowWidth = 56;
constexpr int CorrectionTop = 5, CorrectionLeft = 12;
constexpr int QuestionTop = 13, QuestionLeft = 31;
constexpr int TextCol = 2;
constexpr std::string_view ValuePicture = "####.##";

struct Field {
  std::string_view Label;
  Real Woofer::*Value;
  Real Max;
};
constexpr std::array<Field, 2> Fields = {{
    {"Diametro effettivo del cono   [mm] Dd  :", &Woofer::Dd, MostConeDiameter},
    {"Escursione lineare massima    [mm] Xmax:", &Woofer::Xmax, MostExcursion},
}};
// 0 is "not known", yet a value above the maximum is refused: a lower
// limit below 0 in a field without the minus sign stands for 0 or more.
constexpr Real AnyFromZero = -1;

// The woofer's form on the run's values; false when left with Esc.
bool editWoofer() {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    tk::ItemTable[i] = {std::string(Fields[i].Label),         "",          2,
                        VerificaInput.Typed.*Fields[i].Value, AnyFromZero, Fields[i].Max};
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg, "DATI DEL WOOFER");
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  for (std::size_t i = 0; i < Fields.size(); ++i)
    VerificaInput.Typed.*Fields[i].Value = tk::ItemTable[i].ItemValue;
  return true;
}

// Each line's row below "Progetto :": a line that is not there (the
// verdict while Va/c is blank) leaves its row empty, so that the window
// keeps its shape.
constexpr std::array<std::string_view, 10> RowOrder = {"Fd", "Sv", "Va", "Va/c", "verdict",
                                                       "F1", "Fc", "Ec", "Vd",   "Fn"};
int rowOf(std::string_view name) {
  const auto* it = std::find(RowOrder.begin(), RowOrder.end(), name);
  return 2 + static_cast<int>(std::distance(RowOrder.begin(), it));
}

void printLine(int row, const VerificaLine& line) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  tk::printInWindow(row, TextCol, line.Label, fg, bg);
  if (line.Value) tk::printNumberInWindow(0, 0, ValuePicture, *line.Value, Config.ResultColour, bg);
}

void openVerifica(int top, int left, int rows) {
  tk::openWindow(top, left, rows + 3, WindowWidth, Config.WinFg, Config.WinBg, Title);
  shell::printProjectLine(1, TextCol, tk::Windows.CurrentWindow.Fg, tk::Windows.CurrentWindow.Bg);
}

// The corrected lines alone, and the question; yes puts the correction in
// the record. Either way the flared duct's first result follows, drawn
// from the record, with its loop, and the main menu after it.
[[noreturn]] void correctDesign() {
  const std::optional<Correction> c = correctExponential(Project);
  if (!c) {
    tk::statusMessage(1, noCorrection());
  } else {
    // The verifica and the result window under it.
    tk::closeWindow();
    tk::closeWindow();
    const std::vector<VerificaLine> lines = correctionLines(*c);
    openVerifica(CorrectionTop, CorrectionLeft, static_cast<int>(lines.size()));
    int row = 2;
    for (const VerificaLine& line : lines) printLine(row++, line);
    tk::clearStatusLine();
    if (tk::confirm(QuestionTop, QuestionLeft, Config.WinFg, Config.WinBg, ReplaceNote) == 1)
      applyCorrection(Project, *c);
    tk::clearStatusLine();
  }
  while (tk::Windows.OpenWindows > 0) tk::closeWindow();
  showExponentialDuct();
  shell::returnToMenu();
}

}  // namespace

shell::ResultKey verificaKey() {
  return {'V', 1, " V  verifica", runVerifica};
}

shell::ResultKey verificaLabelKey(int hintCol) {
  return {'V', hintCol, " V ", runVerifica};
}

void runVerifica() {
  if (!editWoofer()) return;
  const Verifica v = verificaOf(Project, VerificaInput.Typed, multipleDuctsShown());
  const std::vector<VerificaLine> lines = verificaLines(v);
  openVerifica(WindowTop, WindowLeft, v.AsBuilt ? 10 : 6);
  for (const VerificaLine& line : lines) printLine(rowOf(line.Name), line);

  // Only the flared duct has a design to correct.
  const std::array<shell::ResultKey, 1> correct = {
      shell::ResultKey{'C', 1, " C  corregge il progetto", correctDesign}};
  const std::span<const shell::ResultKey> keys =
      v.AsBuilt ? std::span<const shell::ResultKey>(correct) : std::span<const shell::ResultKey>();
  shell::waitOnResult(keys);
  tk::closeWindow();
}

}  // namespace design
