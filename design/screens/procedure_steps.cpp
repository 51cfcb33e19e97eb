// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/procedure_steps.hpp"

#include <string>

#include "design/screens/result_lines.hpp"
#include "platform/console.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "shell/tunedport.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;

constexpr int ProgressTop = 5, ProgressLeft = 10, ProgressWidth = 23;

// A lower limit of 0 in a field that refuses the minus sign: the form
// holds a range only when neither end is 0, so the lower end stands just
// below 0. Without it such a field took seven digits, whose value ran out
// of the form.
constexpr Real formMin(Real min) {
  return min == 0 ? -1 : min;
}

void openProgress(int lines) {
  tk::openWindow(ProgressTop, ProgressLeft, lines + 2, ProgressWidth, Config.WinFg, Config.WinBg,
                 platform::trFixed("IN CORSO..."));
  tk::clearStatusLine();
  tk::showEscHint(1);
}

void showProgress(std::span<const ProgressLine> lines) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  int row = 1;
  for (const ProgressLine& line : lines)
    tk::printNumberInWindow(row++, TextCol, localPicture(line.Picture, line.Label), line.Value,
                            line.Result ? Config.ResultColour : fg, bg);
  platform::refresh();
}

// Every key typed since the last step is read and dropped, so that none is
// left over for the result screen; Esc among them stops the search.
bool escTyped() {
  for (std::string key = platform::keyDuringWork(); !key.empty(); key = platform::keyDuringWork())
    if (key == tk::KeyEsc) return true;
  return false;
}

}  // namespace

bool editProcedureForm(const Procedure& procedure, int top, int left,
                       const tk::FormRanges& ranges) {
  const auto& form = procedure.Form;
  for (std::size_t i = 0; i < form.size(); ++i)
    tk::ItemTable[i] = {platform::trFixed(form[i].Label.data()),
                        "",
                        2,
                        Project.*form[i].Value,
                        formMin(form[i].Min),
                        form[i].Max};
  tk::editForm(top, left, static_cast<int>(form.size()) - 1, Config.WinFg, Config.WinBg,
               platform::trFixed(procedure.FormTitle.data()), ranges);
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  for (std::size_t i = 0; i < form.size(); ++i) Project.*form[i].Value = tk::ItemTable[i].ItemValue;
  procedure.Keep(Project);
  return true;
}

RunOutcome runOnScreen(const Procedure& procedure) {
  bool searching = false;
  const SearchWatch watch = {[&](int lines) {
                               openProgress(lines);
                               searching = true;
                             },
                             showProgress, escTyped};
  const RunOutcome out = procedure.Run(Project, watch);
  if (out.End == RunEnd::Stopped) {
    if (searching) tk::closeWindow();
    shell::returnToMenu();
  }
  // The last step stays in view under the message.
  if (out.End != RunEnd::Made) tk::statusMessage(1, out.Shown);
  if (searching) tk::closeWindow();
  return out;
}

void openResults(const Procedure& procedure, int top, int left, int height, int width,
                 const ResultLines& lines) {
  tk::openWindow(top, left, height, width, Config.WinFg, Config.WinBg,
                 platform::trFixed(procedure.Title.data()));
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  shell::printProjectLine(1, TextCol, fg, bg);
  printResultLines(lines, 2, TextCol);
}

}  // namespace design
