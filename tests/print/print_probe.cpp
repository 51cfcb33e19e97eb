// SPDX-License-Identifier: GPL-3.0-or-later
// The printing of tunedport through the system spooler, for the CUPS test:
// a result window and the report around it, as the result screen prints
// them, sent with the CUPS printer of the programs.
//
//   print_probe [limits] status         prints the status byte, two hex digits
//   print_probe [limits] report         prints the report
//   print_probe [limits] report --hold  the same, but waits for a line on
//                                       standard input before the report goes
//                                       to the spooler ("held" on standard
//                                       output first)
//
// limits: --status-timeout SECONDS and --submit-timeout SECONDS, the
// printer's waiting limits for a status and for a job's submission, the
// programs' own where not given.
//
// Standard output ends with "printed", "not ready" or "error N"; the exit
// status is 0, 2 or 3 accordingly, 64 for a command line it does not take.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/printer/cups_printer.hpp"
#include "platform/printer/printer.hpp"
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

// A number of seconds above zero from the command line.
bool seconds(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CupsTimeLimits limits;
  std::string_view mode;
  bool hold = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--status-timeout" && hasValue && seconds(argv[i + 1], limits.StatusSeconds)) {
      ++i;
    } else if (arg == "--submit-timeout" && hasValue &&
               seconds(argv[i + 1], limits.SubmitSeconds)) {
      ++i;
    } else if (arg == "--hold" && mode == "report") {
      hold = true;
    } else if (mode.empty() && (arg == "status" || arg == "report")) {
      mode = arg;
    } else {
      mode = "";
      break;
    }
  }
  platform::ScriptedConsole console;
  // The paper is aligned (two keys); a third for "errore sulla stampante".
  console.keys("xyz");
  platform::setConsole(&console);
  platform::CupsPrinter printer("print_probe", limits);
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
  std::cerr << "usage: print_probe [--status-timeout S] [--submit-timeout S] status | report "
               "[--hold]\n";
  return 64;
}
