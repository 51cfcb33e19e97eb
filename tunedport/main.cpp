// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.hpp"
#include "platform/cups_printer.hpp"
#include "platform/printer.hpp"
#include "platform/terminal_console.hpp"
#include "shell/tunedport.hpp"
#include "tunedport/procedure_table.hpp"

namespace {

constexpr const char* Usage =
    "Uso: tunedport [--help | --version]\n"
    "\n"
    "Progetta il condotto di accordo di una cassa bass-reflex: l'accordo di un\n"
    "condotto fino a 16 sezioni, la lunghezza di un condotto per un accordo\n"
    "voluto, un condotto esponenziale a sezione rettangolare e i pannelli che lo\n"
    "costruiscono, la sezione rettangolare equivalente a un condotto tondo, più\n"
    "condotti al posto di uno. I progetti si salvano in file .CNX; le\n"
    "impostazioni si leggono dalla directory di avvio (WOOF30.DEF o CANA10.DEF).\n"
    "\n"
    "Senza file di definizione gli schermi sono monocromatici. Per i colori si\n"
    "copia nella directory di avvio il CANA10.DEF di esempio installato con il\n"
    "programma (man tunedport, COLORI):\n"
    "  cp /usr/share/doc/tunedport/examples/CANA10.DEF .\n"
    "(in /usr/local/share/doc/tunedport/examples/ se installato con cmake).\n"
    "\n"
    "Per uscire: \"fine lavoro\" nel menu principale (tasto q), poi \"si\";\n"
    "Ctrl+C in qualsiasi momento.\n"
    "\n"
    "  -h, --help  mostra questo testo\n"
    "  --version   mostra la versione";

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = platform::commandLine(argc, argv, Usage, "tunedport 1.0 (CANALIX v1.0)"))
    return *status;
  platform::CupsPrinter printer("tunedport");
  platform::setPrinter(&printer);
  shell::Procedures = tunedport::BuiltProcedures;
  const int status = platform::runOnTerminal(shell::run);
  platform::setPrinter(nullptr);
  return status;
}
