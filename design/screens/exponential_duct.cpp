// SPDX-License-Identifier: GPL-3.0-or-later
// "condotto esponenziale...": a flared duct of rectangular cross-section,
// the width of its straight centre found step by step, then the panels that
// build its flared walls.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/forms.hpp"
#include "design/procedures/result_lines.hpp"
#include "design/screens/duct_drawings.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_steps.hpp"
#include "design/screens/result_lines.hpp"
#include "design/screens/verifica.hpp"
#include "platform/console.hpp"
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
using record::ProjectRecord;

constexpr int FormTop = 3, FormLeft = 10;
constexpr int ResultTop = 5, ResultLeft = 10, ResultHeight = 14, ResultWidth = 55;
constexpr int PanelLeft = 10, PanelWidth = 46;
// The tallest window the work area holds (rows 2 to 22, as openWindow fits
// a window) has room inside its frame for the heading and 18 panels; a
// longer table is shown a page of 18 at a time.
constexpr int TallestWindow = 21;
constexpr int PanelsPerPage = TallestWindow - 3;

const Procedure& Exponential = *procedureOf(record::ProjectType::Exponential);

bool isPrintKey(const std::string& key) {
  return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'P';
}

void showDuct() {
  // The lines are worked out before the window opens: values that overflow
  // (a project file may hold any) stop it before it shows empty.
  const ResultLines lines = exponentialResultLines(Project);
  openResults(Exponential, ResultTop, ResultLeft, ResultHeight, ResultWidth, lines);
}

// The keys of the windows beside P. On the pages of a long table the
// status line has room for the verifica's label alone, between the page
// keys' hints and the print hint.
constexpr int PagesVerificaCol = 37;
// Made each time: the hints are in the language in force.
std::array<shell::ResultKey, 1> firstWindowKeys() {
  return {verificaKey()};
}
// The panel window's: V as on the first window, and D, which writes the
// drawings.
constexpr int PagesDrawingCol = 41;
std::array<shell::ResultKey, 2> panelWindowKeys(int pages) {
  if (pages > 1)
    return {verificaLabelKey(PagesVerificaCol),
            shell::ResultKey{'D', PagesDrawingCol, " D ", writeProjectDrawings}};
  return {verificaKey(),
          shell::ResultKey{'D', 14, platform::tr(" D  disegno"), writeProjectDrawings}};
}

// The first result waits like every result screen, but any key that does
// not print (nor is one of the window's own) goes on to the panels.
void firstResultLoop() {
  shell::waitOnResult(firstWindowKeys());
  tk::closeWindow();
}

// The top row that centres the table on the work area, a half to the even
// row.
int panelTop(int panels) {
  return common::roundCount((19 - panels) / 2.0 + 1);
}

int panelPages(int panels) {
  return panels <= PanelsPerPage ? 1 : (panels + PanelsPerPage - 1) / PanelsPerPage;
}

// The panel window on page `page` of `pages`: a table that fits has the
// window of its own size and the plain title, a longer one the tallest
// window on every page and the page in its title.
void openPanelPage(int page, int pages) {
  const ProjectRecord& p = Project;
  const int panels = pages == 1 ? p.NPan : PanelsPerPage;
  // The page follows the title's words, the whole at the Italian width.
  std::string title = platform::tr(Exponential.Title.data());
  if (pages > 1) {
    const std::string of = " " + std::to_string(page) + "/" + std::to_string(pages);
    title += of;
    title.resize(std::max(title.size(), Exponential.Title.size() + of.size()), ' ');
  } else {
    title = platform::trFixed(Exponential.Title.data());
  }
  tk::openWindow(panelTop(panels), PanelLeft, panels + 3, PanelWidth, Config.WinFg, Config.WinBg,
                 title);
  printResultLines(panelHeading(p), 1, TextCol);
  const int first = (page - 1) * PanelsPerPage + 1;
  const int last = std::min(int{p.NPan}, first + PanelsPerPage - 1);
  for (int i = first; i <= last; ++i) printResultLines(panelRow(p, i), 2 + i - first, TextCol);
}

void turnToPage(int page, int pages) {
  tk::closeWindow();
  openPanelPage(page, pages);
}

// Every panel on paper as the pages show them, one after the other: the
// inside of the first page (the heading and its panels), then the panel
// rows of each further page. The page on the screen is drawn again after.
void printEveryPanel(int shown, int pages) {
  for (int page = 1; page <= pages; ++page) {
    turnToPage(page, pages);
    const tk::WindowRecord& w = tk::Windows.CurrentWindow;
    const int panels = std::min(Project.NPan - (page - 1) * PanelsPerPage, PanelsPerPage);
    tk::printScreenRect(page == 1 ? w.Top + 1 : w.Top + 2, w.Left + 1, w.Top + 1 + panels,
                        w.Left + w.Width - 2);
  }
  turnToPage(shown, pages);
}

// The page keys in the status line's place for moving, as the arrows are
// shown there for a form.
void showPageHints() {
  auto hint = [](int col, std::string_view label, std::string_view description) {
    tk::printAt(25, col, label, 0, 7);
    tk::printAt(0, 0, description, 7, 0);
  };
  hint(1, " PgUp ", platform::trFixed(" precedente "));
  hint(19, " PgDn ", platform::trFixed(" successiva          "));
}

void showPanelHints(std::span<const shell::ResultKey> keys) {
  tk::clearStatusLine();
  showPageHints();
  tk::showKeyHints(3);
  shell::drawResultKeyHints(keys);
  tk::showEscHint(1);
}

// The result-screen loop of a table of several pages: PgDn and PgUp turn
// them (a beep past the first or the last), P prints every panel, any other
// key (but the window's own) closes the window and goes back to the main
// menu.
[[noreturn]] void panelPagesLoop(int pages) {
  const std::array<shell::ResultKey, 2> keys = panelWindowKeys(pages);
  int page = 1;
  showPanelHints(keys);
  for (;;) {
    const std::string key = tk::readKey();
    if (isPrintKey(key)) {
      shell::printReport([&] { printEveryPanel(page, pages); });
      showPanelHints(keys);
    } else if (const shell::ResultKey* own = shell::resultKeyOf(keys, key)) {
      own->Run();
      showPanelHints(keys);
    } else if (key == tk::KeyPgDn || key == tk::KeyPgUp) {
      const int next = key == tk::KeyPgDn ? page + 1 : page - 1;
      if (next < 1 || next > pages) {
        tk::beep();
        continue;
      }
      page = next;
      turnToPage(page, pages);
    } else {
      break;
    }
  }
  tk::closeWindow();
  shell::returnToMenu();
}

}  // namespace

void exponentialDuct() {
  designOnScreen(Exponential, [] { return editProcedureForm(Exponential, FormTop, FormLeft); });
  showExponentialDuct();
}

void showExponentialDuct() {
  showDuct();
  firstResultLoop();
  const int pages = panelPages(Project.NPan);
  openPanelPage(1, pages);
  if (pages == 1) shell::resultScreenLoop(panelWindowKeys(1));
  panelPagesLoop(pages);
}

}  // namespace design
