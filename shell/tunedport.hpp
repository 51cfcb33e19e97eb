// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "platform/language.hpp"

// tunedport itself: start-up, the title screen, the main menu and what its
// entries run, the common ending of every result screen and its printed
// report, quitting. Everything runs on platform::console() and
// platform::printer(), which main() installs.
namespace shell {

// The program's identification, which start-up makes the BannerText of the
// title bar.
inline constexpr std::string_view Identification = N_(" CANALIX v1.0 - condotti di accordo ");

// The whole program: the start-up steps in their order, then the main loop
// until the user quits. The console is finished on the way out.
void run();

// The title box over the backdrop (or over the companion's screen, which
// stays), until a key or, started by the companion, for 3 seconds.
void titleScreen();

// The ten entries of the main menu in ItemTable rows 0-9; "salva...",
// "visualizza" and "nuovo nome..." only while a project exists.
void fillMainMenu();

// The main menu and the entry chosen, again and again; every procedure and
// every numbered error ends back here. Returns once the user has quit.
void mainLoop();

// "visualizza": the result screen of ProjectType drawn again from the
// record, ProjectPath set first. Ends at the main menu, also for a type
// that has no result screen.
[[noreturn]] void showProject();

// A key of a result window beside P: its letter (typed in either case),
// its hint on the status line (a label of three characters, " V ", and its
// description) at column HintCol, and what it does. Run returns with the
// result window on the screen as it was; the window's loop then draws its
// hints again and goes on waiting.
struct ResultKey {
  char Letter;  // upper case
  int HintCol;
  std::string_view Hint;  // " V  verifica": the first three characters are the label
  std::function<void()> Run;
};

// The status line of a result window: the print and Esc hints and the
// hints of its own keys.
void showResultHints(std::span<const ResultKey> keys = {});
// The hints of the keys alone, over what the status line shows.
void drawResultKeyHints(std::span<const ResultKey> keys);
// The key of `keys` that `key` types, or nullptr.
const ResultKey* resultKeyOf(std::span<const ResultKey> keys, const std::string& key);

// The wait of a result window once it is drawn: its hints, then P or p
// prints the report and waits again, a key of `keys` runs and waits again
// with the hints drawn anew; any other key ends the wait (the window stays
// open).
void waitOnResult(std::span<const ResultKey> keys = {});

// The common ending of a result screen, once its window is drawn: P or p
// prints the report and waits again, a key of `keys` runs and waits again;
// any other key closes the window and goes back to the main menu
// (ReturnToMenu).
[[noreturn]] void resultScreenLoop(std::span<const ResultKey> keys = {});

// "Progetto :" and ProjectPath at row, col of the current window, on that
// one row: a path too long for it is shortened from its start behind "...",
// so that the file name stays whole (and the print-out, a copy of the
// window, shows the same).
void printProjectLine(int row, int col, int fg, int bg);

// The report of the current window: the paper and printer check, then the
// heading, a rule of "-", the window's inside and a rule of "=" as one job.
// Nothing is printed when the check fails or the user cancels.
void printReport();
// The same report with `body` in the window's place, for a window that
// shows its rows a page at a time: `body` prints every row.
void printReport(const std::function<void()>& body);

// What the main menu runs and what "visualizza" shows. A missing entry
// (nullptr) is a procedure not there yet: choosing it leads straight back
// to the menu.
using Procedure = void (*)();
struct ProcedureTable {
  // Main-menu entries 1 to 9 at index entry - 1; entry 10 (quitting) is
  // the main loop's own.
  std::array<Procedure, 9> MenuActions;
  // The result screens by ProjectType 1 to 5, at index type - 1.
  std::array<Procedure, 5> ResultScreens;
};
// The table the program dispatches through. It starts as ShellProcedures,
// the shell on its own, which knows only "visualizza"; the program installs
// its whole table (tunedport::BuiltProcedures, which links the procedures
// themselves) before it runs, and a test may put its own procedures in.
extern ProcedureTable Procedures;
extern const ProcedureTable ShellProcedures;

}  // namespace shell
