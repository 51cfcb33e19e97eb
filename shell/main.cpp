/*
 * Runs the shell on the terminal with a CUPS printer and exits with its status.
 */
#include "platform/cups_printer.hpp"
#include "platform/printer.hpp"
#include "platform/terminal_console.hpp"
#include "shell/tunedport.hpp"

int main() {
  platform::CupsPrinter printer("tunedport");
  platform::setPrinter(&printer);
  shell::Procedures = shell::BuiltProcedures;
  const int status = platform::runOnTerminal(shell::run);
  // The printer is local to main, so it is deregistered before it is destroyed.
  platform::setPrinter(nullptr);
  return status;
}
