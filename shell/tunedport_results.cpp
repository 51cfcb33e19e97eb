// SPDX-License-Identifier: GPL-3.0-or-later
// What every result screen shares: "visualizza", the wait for P or the way
// back, and the printed report.

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "platform/language.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/tunedport.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {

using record::Project;
using record::ProjectRecord;

namespace {

namespace tk = toolkit;

constexpr int ReportRule = 80;  // the printer's whole line

bool isPrintKey(const std::string& key) {
  return key == "P" || key == "p";
}

}  // namespace

const ProcedureTable ShellProcedures = {
    .MenuActions = {nullptr, nullptr, showProject, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr},
    .ResultScreens = {},
};
ProcedureTable Procedures = ShellProcedures;

void showProject() {
  ProjectRecord& p = Project;
  if (p.ProjectDir.empty()) p.ProjectDir = p.DataDir;
  p.ProjectPath = p.ProjectDir + p.ProjectName;
  const int type = p.ProjectType;
  if (type >= 1 && type <= static_cast<int>(Procedures.ResultScreens.size())) {
    if (const Procedure screen = Procedures.ResultScreens[static_cast<std::size_t>(type - 1)])
      screen();
  }
  returnToMenu();
}

void drawResultKeyHints(std::span<const ResultKey> keys) {
  for (const ResultKey& k : keys) {
    // A key label black on white, its description white on black, as the
    // toolkit's own hints.
    tk::printAt(25, k.HintCol, k.Hint.substr(0, 3), 0, 7);
    if (k.Hint.size() > 3) tk::printAt(0, 0, k.Hint.substr(3), 7, 0);
  }
}

void showResultHints(std::span<const ResultKey> keys) {
  tk::clearStatusLine();
  tk::showKeyHints(3);
  drawResultKeyHints(keys);
  tk::showEscHint(1);
}

const ResultKey* resultKeyOf(std::span<const ResultKey> keys, const std::string& key) {
  if (key.size() != 1) return nullptr;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  for (const ResultKey& k : keys)
    if (k.Letter == letter) return &k;
  return nullptr;
}

void waitOnResult(std::span<const ResultKey> keys) {
  showResultHints(keys);
  // Printing leaves the window as it is: the same screen waits again.
  for (;;) {
    const std::string key = tk::readKey();
    if (isPrintKey(key)) {
      printReport();
    } else if (const ResultKey* own = resultKeyOf(keys, key)) {
      own->Run();
      showResultHints(keys);
    } else {
      return;
    }
  }
}

void resultScreenLoop(std::span<const ResultKey> keys) {
  waitOnResult(keys);
  tk::closeWindow();
  returnToMenu();
}

void printProjectLine(int row, int col, int fg, int bg) {
  const std::string Label = platform::trFixed("Progetto :");
  // The columns from col to the last one inside the frame.
  const int room = tk::Windows.CurrentWindow.Width - 1 - col - static_cast<int>(Label.size());
  tk::printInWindow(
      row, col,
      Label + tk::fitPath(Project.ProjectPath, static_cast<std::size_t>(std::max(room, 0))), fg,
      bg);
}

void printReport() {
  printReport(tk::printWindow);
}

void printReport(const std::function<void()>& body) {
  if (tk::preparePrinter() != 0 || tk::Input.LastKey == tk::KeyEsc) return;
  tk::printLine("\x0e" + std::string(12, ' ') + platform::tr("PROGETTO CONDOTTO") + "\x14");
  tk::printLine(std::string(ReportRule, '-'));
  body();
  tk::printLine(std::string(ReportRule, '='));
  tk::endPrintJob();
}

}  // namespace shell
