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
//   print_probe [limits] power          prints the air speed's plot and the
//                                       figures at power of the worked flared
//                                       duct with an 8-inch woofer at 100 W,
//                                       as P on the plot prints them
//
// limits: --status-timeout SECONDS and --submit-timeout SECONDS, the
// printer's waiting limits for a status and for a job's submission, the
// programs' own where not given.
//
// Standard output ends with "printed", "not ready" or "error N"; the exit
// status is 0, 2 or 3 accordingly, 1 where the worked design gives no
// figures at power, 64 for a command line it does not take.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "common/real.hpp"
#include "design/procedures/procedure_table.hpp"
#include "design/screens/power.hpp"
#include "design/screens/verifica.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/printer/cups_printer.hpp"
#include "platform/printer/printer.hpp"
#include "platform/scripted_console.hpp"
#include "record/project.hpp"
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

// The CUPS printer, counting the jobs it has sent to the spooler.
class CountingPrinter : public platform::CupsPrinter {
 public:
  using CupsPrinter::CupsPrinter;
  int Sent = 0;

 protected:
  void finish() override {
    CupsPrinter::finish();
    ++Sent;
  }
};

// The flared duct of the worked example as its form is typed (Vb 50, Fb 30,
// Lt 300, Lc 1, Ac 100, AMax 200, SPan 10, EMax 1), worked out; then the
// woofer's data (Dd 170, Xmax 5) and its parameters at 100 W as their forms
// take them. False where the design is not made.
bool workedDesignAtPower() {
  record::resetProject();
  const design::Procedure& flared = *design::procedureOf(record::ProjectType::Exponential);
  flared.Open(record::Project);
  const std::array<common::Real, 8> typed = {50, 30, 300, 1, 100, 200, 10, 1};
  if (flared.Form.size() != typed.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i) record::Project.*flared.Form[i].Value = typed[i];
  flared.Keep(record::Project);
  if (flared.Run(record::Project, {}).End != design::RunEnd::Made) return false;
  design::resetVerifica();
  design::VerificaInput.Typed = {170, 5};
  design::VerificaInput.Driven = {30, 0.4f, 4, 50, 6, 100};
  return true;
}

int power(const CountingPrinter& printer) {
  if (!workedDesignAtPower() || !design::printPlotAtPower(design::PlotCurve::AirSpeed)) {
    std::cerr << "the worked design gives no figures at power\n";
    return 1;
  }
  if (printer.Sent == 0) {
    std::cout << "not ready" << std::endl;
    return 2;
  }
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
  // In the language the environment names, as the programs start.
  platform::startLanguage();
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
    } else if (mode.empty() && (arg == "status" || arg == "report" || arg == "power")) {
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
  CountingPrinter printer("print_probe", limits);
  platform::setPrinter(&printer);
  try {
    if (mode == "status") {
      std::printf("%02X\n", printer.status());
      return 0;
    }
    if (mode == "report") return report(hold);
    if (mode == "power") return power(printer);
  } catch (const common::NumberedError& e) {
    std::cout << "error " << e.number() << std::endl;
    return 3;
  }
  std::cerr << "usage: print_probe [--status-timeout S] [--submit-timeout S] status | report "
               "[--hold] | power\n";
  return 64;
}
