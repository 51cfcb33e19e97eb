// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.hpp"
#include "platform/language.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "taperport/program.hpp"

namespace {

// The usage text, in the language in force (UTF-8, for the terminal).
constexpr const char* Usage =
    N_("Uso: taperport [--help | --version]\n"
       "\n"
       "Progetta un condotto di accordo conico per una cassa bass-reflex e il\n"
       "condotto piramidale equivalente (rettangolare, ad altezza costante). Chiede\n"
       "la frequenza di accordo, il volume, il diametro e l'escursione del woofer,\n"
       "l'angolo di svasatura, la lunghezza del condotto e l'altezza del condotto\n"
       "rettangolare, e mostra i diametri e le larghezze trovati.\n"
       "\n"
       "Per uscire: Ctrl+C durante una domanda; dopo i risultati Q termina il\n"
       "programma, R ricomincia il calcolo.\n"
       "\n"
       "  -h, --help  mostra questo testo\n"
       "  --version   mostra la versione");

}  // namespace

int main(int argc, char** argv) {
  // Comes first because the usage text is translated while the arguments of the next call are
  // evaluated, so the language must already be in force.
  platform::startLanguage();
  // The test is on whether there is a status, not on its value: a status of 0 also ends the
  // program here, before any question is asked.
  if (const auto status =
          platform::commandLine(argc, argv, platform::trUtf8(Usage), "taperport 1.0"))
    return *status;
  // The calculator is handed over as a function, not called here; it returns after Q, and the exit
  // code is whatever runOnTerminal gives back.
  return platform::runOnTerminal(taperport::run);
}
