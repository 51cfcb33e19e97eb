// SPDX-License-Identifier: GPL-3.0-or-later
// A look at the toolkit on a real terminal: a menu like tunedport's, a form,
// a result window, a message and the closing question. Not one of the
// programs of the suite; built on request only (target toolkit_demo).
// "toolkit_demo mono" shows the monochrome display.

#include <string>

#include "platform/console.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "record/configuration.hpp"
#include "toolkit/toolkit.hpp"

namespace {

using namespace toolkit;

// Refills the first ten rows of ItemTable before each showing of the menu, because formAndResult
// puts its own fields in rows 0 to 2 of the same table.
void fillMenu() {
  const Item entries[] = {
      {"carica...               ", "", 1},  {"salva...                ", "", 0},
      {"visualizza              ", "v", 0}, {"nuovo nome...           ", "", 0},
      {"condotti multipli...    ", "m", 1}, {"sezione rettangolare... ", "r", 1},
      {"calcolo Fb...           ", "f", 1}, {"calcolo lunghezza...    ", "l", 1},
      {"condotto esponenziale...", "e", 1}, {"fine lavoro             ", "q", 3},
  };
  for (int i = 0; i < 10; ++i) ItemTable[i] = entries[i];
}

// Runs the form, then shows its values in a result window. editForm writes each accepted value
// back to ItemTable and clears only the limits when it closes, so the values can still be read
// from the rows afterwards.
void formAndResult() {
  const int fg = record::Config.WinFg, bg = record::Config.WinBg;
  // Kind 2 takes a decimal point but no minus sign; the field opens at 50 and accepts 1 to 1000.
  ItemTable[0] = {"Volume mobile reflex          [dmc] Vb :", "", 2, 50, 1, 1000};
  ItemTable[1] = {"Frequenza di accordo           [Hz] Fb :", "", 2, 35, 10, 200};
  ItemTable[2] = {"Diametro condotto              [mm] Dt :", "", 2, 100, 10, 1000};
  // The 2 is the index of the last row, not a count: rows 0 to 2 make three fields.
  editForm(5, 12, 2, fg, bg, "CONDOTTI MULTIPLI");
  // editForm has closed its own window by now, so nothing is left to undo on Esc.
  if (Input.LastKey == KeyEsc) return;
  openWindow(4, 6, 9, 60, fg, bg, "RISULTATI");
  printInWindow(1, 2, "Progetto : C:\\CASSE\\DEFAULT.CNX", fg, bg);
  printNumberInWindow(3, 2, "Volume mobile reflex   [dmc] Vb :####.##", ItemTable[0].ItemValue, fg,
                      bg);
  printNumberInWindow(4, 2, "Frequenza di accordo    [Hz] Fb :####.##", ItemTable[1].ItemValue, fg,
                      bg);
  printNumberInWindow(5, 2, "Diametro condotto       [mm] Dt :####.##", ItemTable[2].ItemValue,
                      record::Config.ResultColour, bg);
  clearStatusLine();
  showKeyHints(3);
  showEscHint(1);
  readKey();
  closeWindow();
}

}  // namespace

int main(int argc, char** argv) {
  const bool mono = argc > 1 && std::string(argv[1]) == "mono";
  return platform::runOnTerminal([mono] {
    record::Config.ColourDisplay = mono ? 0 : 1;
    record::Config.ResultColour = mono ? 8 : 4;
    Texts.BannerText = " TOOLKIT demo v1.0 ";
    initScreen(7, 1, 1);
    openWindow(6, 20, 7, 40, record::Config.WinFg, record::Config.WinBg, "");
    printInWindow(3, 10, "toolkit demo", record::Config.WinFg, record::Config.WinBg);
    statusMessage(25, "premere un tasto  per iniziare");
    closeWindow();
    showClock();
    showKeyHints(0);
    int choice = 1;
    for (;;) {
      // Esc must not leave the main menu; it is allowed again below, since the field editor ends
      // on Esc only while this is 1.
      Input.ExitAllowed = 0;
      fillMenu();
      choice = showMenu(3, 9, record::Config.WinFg, record::Config.WinBg, "CONDOTTO DI ACCORDO", 9,
                        choice);
      if (Input.LastKey == KeyEsc) continue;
      Input.ExitAllowed = 1;
      // Choices count from 1, so 10 is entries[9], "fine lavoro", and 5 is entries[4], "condotti
      // multipli".
      if (choice == 10) {
        // Any answer but 1 goes round the loop to the menu again, with the same choice passed in.
        if (confirm(Menu.SubmenuTop, Menu.SubmenuLeft, record::Config.WinFg,
                    record::Config.WinBg) == 1) {
          platform::console().finish(platform::EndMode::ClearScreen);
          return;
        }
      } else if (choice == 5) {
        formAndResult();
      } else {
        statusMessage(1, "Dati immessi errati !");
      }
    }
  });
}
