// SPDX-License-Identifier: GPL-3.0-or-later
// The printing of tunedport through the system spooler, for the CUPS test:
// a result window and the report around it, as the result screen prints
// them, sent with the CUPS printer of the programs.
//
//   print_probe status             prints the status byte, two hex digits
//   print_probe report             prints the report
//   print_probe report --hold      the same, but waits for a line on standard
//                                  input before the report goes to the
//                                  spooler ("held" on standard output first)
//
// Standard output ends with "printed", "not ready" or "error N"; the exit
// status is 0, 2 or 3 accordingly.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/cups_printer.hpp"
#include "platform/printer.hpp"
#include "platform/scripted_console.hpp"
#include "toolkit/toolkit.hpp"

namespace {

using platform::cp437;

void drawResultWindow() {
  toolkit::drawBackdrop(7, 1, 1);
  toolkit::openWindow(3, 4, 9, 72, 15, 1, "CALCOLO Fb");
  toolkit::printInWindow(1, 2, "Volume netto Vb        50.00 litri", 15, 1);
  toolkit::printInWindow(2, 2, "Accordo Fcal           35.21 Hz", 15, 1);
  toolkit::printInWindow(3, 2, cp437("────────────────────"), 15, 1);
  toolkit::printInWindow(4, 2, cp437("sezione 1: 12.50 cm² a 20°"), 15, 1);
  toolkit::printInWindow(5, 2, cp437("┌ velocità dell'aria ┐"), 15, 1);
  toolkit::printInWindow(6, 2, "FINE DEL CONDOTTO", 15, 1);
}

int report(bool hold) {
  drawResultWindow();
  if (toolkit::preparePrinter() != 0) {
    std::cout << "not ready" << std::endl;
    return 2;
  }
  toolkit::printLine("\x0e" + std::string(12, ' ') + "PROGETTO CONDOTTO" + "\x14");
  toolkit::printLine(std::string(80, '-'));
  toolkit::printWindow();
  toolkit::printLine(std::string(80, '='));
  if (hold) {
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
  }
  toolkit::endPrintJob();
  std::cout << "printed" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const bool hold = argc > 2 && std::string_view(argv[2]) == "--hold";
  platform::ScriptedConsole console;
  // The paper is aligned (two keys); a third for "errore sulla stampante".
  console.keys("xyz");
  platform::setConsole(&console);
  platform::CupsPrinter printer("print_probe");
  platform::setPrinter(&printer);
  try {
    if (mode == "status") {
      std::printf("%02X\n", printer.status());
      return 0;
    }
    if (mode == "report") return report(hold);
  } catch (const common::NumberedError& e) {
    std::cout << "error " << e.number() << std::endl;
    return 3;
  }
  std::cerr << "usage: print_probe status | report [--hold]\n";
  return 64;
}
