// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the title screen, the main menu and quitting.

#include "shell/tunedport.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "storage/settings_files.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {

using record::Project;
using record::seedProject;

namespace {

using record::Config;
namespace tk = toolkit;

// The program's name in block letters seven rows high, "#" for a stroke.
constexpr int LetterRows = 7;
using Letter = std::array<std::string_view, LetterRows>;
constexpr Letter LetterC = {" ##### ", "##   ##", "##     ", "##     ",
                            "##     ", "##   ##", " ##### "};
constexpr Letter LetterA = {" ##### ", "##   ##", "##   ##", "#######",
                            "##   ##", "##   ##", "##   ##"};
constexpr Letter LetterN = {"##   ##", "###  ##", "#### ##", "## ####",
                            "##  ###", "##   ##", "##   ##"};
constexpr Letter LetterL = {"##     ", "##     ", "##     ", "##     ",
                            "##     ", "##     ", "#######"};
constexpr Letter LetterI = {"######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "######"};
constexpr Letter LetterX = {"##   ##", "##   ##", " ## ## ", "  ###  ",
                            " ## ## ", "##   ##", "##   ##"};
constexpr std::array<const Letter*, 7> Name = {&LetterC, &LetterA, &LetterN, &LetterA,
                                               &LetterL, &LetterI, &LetterX};
constexpr char Stroke = static_cast<char>(177);  // ▒

// Row `row` (1-7) of the block letters, two blanks between letters.
std::string nameRow(int row) {
  std::string text;
  for (const Letter* letter : Name) {
    if (!text.empty()) text += "  ";
    for (char c : (*letter)[static_cast<std::size_t>(row - 1)]) text += c == '#' ? Stroke : ' ';
  }
  return text;
}

// The credits under the name, by row of the box; the first and the last in
// the banner colour. Each may take the box's inner width from its column
// (69 cells).
struct Credit {
  int Row;
  const char* Text;
  bool Banner;
};
constexpr std::array<Credit, 7> Credits = {{
    // TRANSLATORS: width 69
    {9, N_("Progetto del condotto di accordo delle casse reflex"), true},
    // TRANSLATORS: width 69
    {10, N_("Fb, lunghezza, condotto esponenziale, sezione rettangolare, multipli"), false},
    // TRANSLATORS: width 69
    {12, N_("Un programma per chi costruisce da sé i propri diffusori:"), false},
    // TRANSLATORS: width 69
    {13, N_("il condotto è calcolato sezione per sezione, in millimetri,"), false},
    // TRANSLATORS: width 69
    {14, N_("litri ed hertz; ogni risultato si può stampare e ogni progetto"), false},
    // TRANSLATORS: width 69
    {15, N_("conservare in un file .CNX per riprenderlo in seguito."), false},
    // TRANSLATORS: width 69
    {17, N_("Buon lavoro e buon ascolto !"), true},
}};

constexpr int TitleTop = 3, TitleLeft = 4, TitleHeight = 19, TitleWidth = 72;
constexpr int TextCol = 2;                      // where the box's texts start
constexpr int VersionCol = TitleWidth - 2 - 3;  // "v1.0" ends at the box's last inner column
constexpr double CompanionTitleSeconds = 3.0;

constexpr int MenuTop = 3, MenuLeft = 9, MenuLast = 9;
constexpr int QuitEntry = 10;

struct Entry {
  const char* Label;  // 24 characters, as the menu's width is taken from the first
  const char* Hotkey;
  bool NeedsProject;
};
constexpr std::array<Entry, 10> MainMenu = {{
    {N_("carica...               "), "", false},
    {N_("salva...                "), "", true},
    {N_("visualizza              "), NC_("visualizza              ", "v"), true},
    {N_("nuovo nome...           "), "", true},
    {N_("condotti multipli...    "), NC_("condotti multipli...    ", "m"), false},
    {N_("sezione rettangolare... "), NC_("sezione rettangolare... ", "r"), false},
    {N_("calcolo Fb...           "), NC_("calcolo Fb...           ", "f"), false},
    {N_("calcolo lunghezza...    "), NC_("calcolo lunghezza...    ", "l"), false},
    {N_("condotto esponenziale..."), NC_("condotto esponenziale...", "e"), false},
    {N_("fine lavoro             "), NC_("fine lavoro             ", "q"), false},
}};

// "OK ?" beside "fine lavoro". True when the program is to end: the
// console is finished then, cleared unless the companion's screen is to
// stay.
bool quit() {
  // Unsaved changes are lost by quitting: the question says so beside it.
  const std::string_view note =
      Project.ProjectModified == 1 ? std::string_view(platform::tr("progetto non salvato")) : "";
  if (tk::confirm(tk::Menu.SubmenuTop, tk::Menu.SubmenuLeft, Config.WinFg, Config.WinBg, note) == 0)
    return false;
  const bool companion = Project.FromCompanion == 1;
  if (!companion) {
    tk::Windows.CurrentFg = 7;
    tk::Windows.CurrentBg = 0;
    platform::clearScreen(tk::textAttr(7, 0));
  }
  platform::Screen.CursorRow = 2;
  platform::Screen.CursorCol = 1;
  platform::console().finish(companion ? platform::EndMode::LeaveScreen
                                       : platform::EndMode::ClearScreen);
  return true;
}

// The entry's action; true when the user has quit.
bool runEntry(int entry) {
  if (entry == QuitEntry) return quit();
  if (entry >= 1 && entry <= static_cast<int>(Procedures.MenuActions.size())) {
    if (const Procedure action = Procedures.MenuActions[static_cast<std::size_t>(entry - 1)])
      action();
  }
  return false;
}

// Failures that are no numbered error and come before the menu has taken a
// choice, one after the other: the menu itself cannot run (the keyboard is
// gone), and after this many the failure ends the program after all.
constexpr int MaxMenuFailures = 3;

// One pass of the main loop: the menu, then the entry chosen. `chosen` is
// set once the menu has given its answer.
bool menuPass(bool& chosen) {
  tk::Input.ExitAllowed = 0;
  fillMainMenu();
  Project.MenuChoice = static_cast<common::Integer>(
      tk::showMenu(MenuTop, MenuLeft, Config.WinFg, Config.WinBg,
                   platform::trFixed("CONDOTTO DI ACCORDO"), MenuLast, Project.MenuChoice));
  chosen = true;
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  tk::Input.ExitAllowed = 1;
  return runEntry(Project.MenuChoice);
}

// What a procedure cut short leaves behind: its windows (a result screen
// whose report failed, say). The menu opens on a clean screen.
void abandonProcedure() {
  while (tk::Windows.OpenWindows > 0) tk::closeWindow();
  tk::Menu = {};
}

}  // namespace

void titleScreen() {
  if (Project.FromCompanion == 0) tk::initScreen(Config.TitleFg, Config.TitleBg, 0);
  tk::openWindow(TitleTop, TitleLeft, TitleHeight, TitleWidth, Config.WinFg, Config.WinBg, "");
  // In the box's own colours, which a monochrome display makes black on
  // white whatever WinFg and WinBg say.
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  const int bannerFg = Config.ColourDisplay == 1 ? 15 : 8;
  for (int row = 1; row <= LetterRows; ++row) tk::printInWindow(row, TextCol, nameRow(row), fg, bg);
  tk::printInWindow(LetterRows, VersionCol, "v1.0", fg, bg);
  for (const Credit& credit : Credits)
    tk::printInWindow(credit.Row, TextCol, platform::tr(credit.Text), credit.Banner ? bannerFg : fg,
                      bg);
  if (Project.FromCompanion == 0)
    tk::statusMessage(25, platform::tr("premere un tasto  per iniziare"));
  else
    platform::wait(CompanionTitleSeconds);  // the companion's user is not asked for a key
  tk::closeWindow();
}

void fillMainMenu() {
  for (std::size_t i = 0; i < MainMenu.size(); ++i) {
    const Entry& e = MainMenu[i];
    tk::Item& item = tk::ItemTable[i];
    item.ItemLabel = platform::tr(e.Label);
    if (*e.Hotkey != '\0')
      tk::setHotkey(item, e.Label, e.Hotkey);
    else
      item.ItemHotkey = item.ItemAlsoKey = "";
    if (i + 1 == QuitEntry)
      item.ItemKind = 3;  // the question opens beside it
    else
      item.ItemKind = e.NeedsProject && Project.ProjectPresent == 0 ? 0 : 1;
  }
}

void mainLoop() {
  int menuFailures = 0;
  for (;;) {
    bool chosen = false;
    try {
      if (menuPass(chosen)) return;
    } catch (const ReturnToMenu&) {
      abandonProcedure();
    } catch (...) {
      const common::NumberedError failure = currentFailure();
      const bool unknown = failure.number() == UnknownFailure;
      menuFailures = chosen || !unknown ? 0 : menuFailures + 1;
      if (menuFailures >= MaxMenuFailures) throw;
      handleError(failure);
      abandonProcedure();
    }
  }
}

void run() {
  tk::Texts.BannerText = platform::trFixed(Identification.data());
  tk::Texts.NumPicture = "####.##";
  Project.MenuChoice = 1;
  Project.FromCompanion = 0;
  try {
    storage::readStartupFiles();  // under the start-up handler
  } catch (...) {
    // The start-up handler takes every failure as it takes the numbered
    // errors: without a word, start-up going on at the title screen. What
    // is no failure goes on its way.
    static_cast<void>(currentFailure());
    storage::makeTitleReadable();
  }
  titleScreen();
  if (Project.FromCompanion == 0) {
    Project.MenuChoice = 1;
    if (Config.ClockOn == 1) tk::showClock();
  }
  seedProject();
  tk::showKeyHints(0);
  mainLoop();
}

}  // namespace shell
