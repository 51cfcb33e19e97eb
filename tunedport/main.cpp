// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language.hpp"
#include "platform/printer/cups_printer.hpp"
#include "platform/printer/printer.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "shell/tunedport.hpp"
#include "tunedport/command_mode.hpp"
#include "tunedport/procedure_table.hpp"

// Returns commandMode's status if it gives one, and otherwise runs the shell on the terminal, with
// the printer and the procedure table installed first.
int main(int argc, char** argv) {
  platform::startLanguage();
  // Arguments run the command line; without any the program opens its
  // screen.
  if (const auto status = tunedport::commandMode(argc, argv, "tunedport 1.0 (CANALIX v1.0)"))
    return *status;
  platform::CupsPrinter printer("tunedport");
  platform::setPrinter(&printer);
  shell::Procedures = tunedport::BuiltProcedures;
  const int status = platform::runOnTerminal(shell::run);
  // The printer is local to main, so the pointer to it is cleared before it is destroyed.
  platform::setPrinter(nullptr);
  return status;
}
