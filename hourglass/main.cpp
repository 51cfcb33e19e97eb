// SPDX-License-Identifier: GPL-3.0-or-later
#include "hourglass/program.hpp"
#include "platform/command_line.hpp"
#include "platform/language.hpp"
#include "platform/terminal/terminal_console.hpp"

namespace {

// The usage text, in the language in force (UTF-8, for the terminal).
constexpr const char* Usage =
    N_("Uso: hourglass [--help | --version]\n"
       "\n"
       "Progetta un condotto di accordo a clessidra per una cassa bass-reflex: un\n"
       "tratto centrale dritto fra due svasature coniche. Chiede la frequenza di\n"
       "accordo, il volume, il diametro e l'escursione del woofer, poi la lunghezza\n"
       "del condotto, quella del tratto costante e l'altezza del condotto\n"
       "rettangolare equivalente, e mostra i diametri e le larghezze trovati.\n"
       "\n"
       "Per uscire: Ctrl+C durante una domanda; dopo i risultati R ricomincia il\n"
       "calcolo, qualsiasi altro tasto termina il programma.\n"
       "\n"
       "  -h, --help  mostra questo testo\n"
       "  --version   mostra la versione");

}  // namespace

// Starts the language, lets the command line answer for itself, and otherwise runs the calculator
// on the terminal, whose result becomes the exit status. The language must come first: Usage is
// only marked for translation above and is translated here, while the arguments are being read.
int main(int argc, char** argv) {
  platform::startLanguage();
  // A status means the command line has settled the run, so the program ends with it and never
  // opens the terminal.
  if (const auto status =
          platform::commandLine(argc, argv, platform::trUtf8(Usage), "hourglass 1.0"))
    return *status;
  return platform::runOnTerminal(hourglass::run);
}
