// SPDX-License-Identifier: GPL-3.0-or-later
// "condotto esponenziale...": a flared duct of rectangular cross-section,
// the width of its straight centre found step by step, then the panels that
// build its flared walls.

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/exponential_duct_search.hpp"
#include "design/procedures.hpp"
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
using record::ProjectRecord;

constexpr std::string_view Title = "CONDOTTO ESPONENZIALE";
constexpr std::string_view Impossible = "accordo impossibile";
constexpr std::string_view FlaresTooShort = "Dati immessi errati: Lt - Lc minore di 2 mm";
constexpr int FormTop = 3, FormLeft = 10, FormLast = 7;
constexpr int ProgressTop = 5, ProgressLeft = 10, ProgressHeight = 7, ProgressWidth = 23;
constexpr int ResultTop = 5, ResultLeft = 10, ResultHeight = 14, ResultWidth = 55;
constexpr int PanelLeft = 10, PanelWidth = 46;
constexpr int TextCol = 2;

struct Field {
  std::string_view Label;
  Real ProjectRecord::*Value;
  Real Min, Max;
};
constexpr std::array<Field, FormLast + 1> Fields = {{
    {"Volume mobile reflex          [dmc] Vb  :", &ProjectRecord::Vb, 0.1f, 1000},
    {"Frequenza di risonanza cassa   [Hz] Fb  :", &ProjectRecord::Fb, 5, 1000},
    {"Lunghezza totale condotto      [mm] Lt  :", &ProjectRecord::Lt, 1, 1000},
    {"Lunghezza sezione centrale     [mm] Lc  :", &ProjectRecord::Lc, 1, 1000},
    {"Altezza del condotto           [mm] Ac  :", &ProjectRecord::As, 1, 500},
    {"Larghezza massima condotto     [mm] AMax:", &ProjectRecord::AMax, 1, 500},
    {"Spessore dei pannelli          [mm] SPan:", &ProjectRecord::SPan, 1, 100},
    {"Errore massimo                  [%] EMax:", &ProjectRecord::EMax, 0.1f, 100},
}};

// The form on the record's values; false when the user left it with Esc.
bool editDuct() {
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    const Field& f = Fields[i];
    tk::ItemTable[i] = {std::string(f.Label), "", 2, Project.*f.Value, f.Min, f.Max};
  }
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg, Title);
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  for (std::size_t i = 0; i < Fields.size(); ++i)
    Project.*Fields[i].Value = tk::ItemTable[i].ItemValue;
  return true;
}

void showImpossible(ExponentialEnd end) {
  tk::statusMessage(1, std::string(Impossible) + std::string(impossibleReason(end)));
}

void showProgress(const ExponentialProgress& s) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int result = Config.ResultColour;
  tk::printNumberInWindow(1, TextCol, "Passo .....:####", Real(s.Step), fg, bg);
  tk::printNumberInWindow(2, TextCol, "Frequenza..:####.##", s.Fcal, result, bg);
  tk::printNumberInWindow(3, TextCol, "Incremento.:####.##", s.Increment, fg, bg);
  tk::printNumberInWindow(4, TextCol, "Larg. min..:####.##", s.AMin, result, bg);
  tk::printNumberInWindow(5, TextCol, "Errore  [%]:####.##", s.Ecal, fg, bg);
  platform::refresh();
}

// Every key typed since the last step is read and dropped, so that none is
// left over for the result screen; Esc among them stops the search.
bool escTyped() {
  for (std::string key = platform::keyDuringWork(); !key.empty(); key = platform::keyDuringWork())
    if (key == tk::KeyEsc) return true;
  return false;
}

// The form until a search tunes the duct; Esc in the form or during the
// search goes back to the main menu.
void designDuct() {
  for (;;) {
    if (Project.AMax == 0) Project.AMax = Project.Ls;
    if (Project.AMin == 0) Project.AMin = 1;
    if (!editDuct()) shell::returnToMenu();
    if (!flaresLongEnough(Project.Lt, Project.Lc)) {
      tk::statusMessage(1, FlaresTooShort);
      continue;
    }
    if (const std::optional<ExponentialEnd> refused = prepareExponential(Project)) {
      showImpossible(*refused);
      continue;
    }

    tk::openWindow(ProgressTop, ProgressLeft, ProgressHeight, ProgressWidth, Config.WinFg,
                   Config.WinBg, "IN CORSO...");
    tk::clearStatusLine();
    tk::showEscHint(1);
    const ExponentialOutcome out = searchExponential(Project, {showProgress, escTyped});
    if (out.End == ExponentialEnd::Stopped) {
      tk::closeWindow();
      shell::returnToMenu();
    }
    if (out.End == ExponentialEnd::Tuned) {
      tk::closeWindow();
      return;
    }
    showImpossible(out.End);
    tk::closeWindow();
  }
}

bool isPrintKey(const std::string& key) {
  return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'P';
}

void showDuct() {
  tk::openWindow(ResultTop, ResultLeft, ResultHeight, ResultWidth, Config.WinFg, Config.WinBg,
                 Title);
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int result = Config.ResultColour;
  const ProjectRecord& p = Project;
  shell::printProjectLine(1, TextCol, fg, bg);
  struct Line {
    std::string_view Picture;
    Real Value;
    bool Result;
  };
  const Line lines[] = {
      {"Volume mobile reflex            [dmc] Vb  :####.##", p.Vb, false},
      {"Frequenza di risonanza cassa     [Hz] Fb  :####.##", p.Fb, false},
      {"Frequenza di risonanza calcolata [Hz] Fcal:####.##", p.Fcal, true},
      {"Lunghezza totale condotto        [mm] Lt  :####.##", p.Lt, false},
      {"Lunghezza sezione centrale       [mm] Lc  :####.##", p.Lc, false},
      {"Altezza del condotto             [mm] AS  :####.##", p.As, false},
      {"Larghezza minima  del condotto   [mm] AMin:####.##", p.AMin, true},
      {"Larghezza massima del condotto   [mm] AMax:####.##", p.AMax, false},
      {"Sezione   minima  del condotto  [cm\xfd] SMin:####.##",
       common::toReal(double(p.As) * p.AMin / 100), false},
      {"Sezione   massima del condotto  [cm\xfd] SMax:####.##",
       common::toReal(double(p.As) * p.AMax / 100), false},
      {"Errore massimo                    [%] EMax:####.##", p.Ecal, false},
  };
  int row = 2;
  for (const Line& line : lines)
    tk::printNumberInWindow(row++, TextCol, line.Picture, line.Value, line.Result ? result : fg,
                            bg);
}

// The first result waits like every result screen, but any key that does
// not print goes on to the panels.
void firstResultLoop() {
  tk::clearStatusLine();
  tk::showKeyHints(3);
  tk::showEscHint(1);
  while (isPrintKey(tk::readKey())) shell::printReport();
  tk::closeWindow();
}

// The top row that centres the table on the work area, a half to the even
// row; openWindow moves a table too tall for the screen.
int panelTop(int panels) {
  return common::roundCount((19 - panels) / 2.0 + 1);
}

void showPanels() {
  const ProjectRecord& p = Project;
  tk::openWindow(panelTop(p.NPan), PanelLeft, p.NPan + 3, PanelWidth, Config.WinFg, Config.WinBg,
                 Title);
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int result = Config.ResultColour;
  tk::printNumberInWindow(1, TextCol, "Altezza pannelli [mm]:####    Lung_. Spess_.", p.As, fg, bg);
  // The search makes at most 20 panels, whose rows reach row 23 at most (the
  // window's shadow row, restored with it); a project file may hold up to
  // 50, and the rows that would fall below row 23 are not drawn.
  const int lastRow = 23 - tk::Windows.CurrentWindow.Top - 1;
  for (int i = 1; i <= p.NPan && i <= lastRow; ++i) {
    const auto k = static_cast<std::size_t>(i);
    tk::printNumberInWindow(1 + i, TextCol, "Pannello  n_.##         [mm] :", Real(i), fg, bg);
    tk::printNumberInWindow(0, 0, "####  ", p.PanL[k], result, bg);
    tk::printNumberInWindow(0, 0, "####.#", p.PanS[k], result, bg);
  }
}

}  // namespace

void exponentialDuct() {
  designDuct();
  panelTable(Project);
  record::markComputed(5);
  showExponentialDuct();
}

void showExponentialDuct() {
  showDuct();
  firstResultLoop();
  showPanels();
  shell::resultScreenLoop();
}

}  // namespace design
