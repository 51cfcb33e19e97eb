// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircoil/program.hpp"
#include "platform/command_line.hpp"
#include "platform/language.hpp"
#include "platform/terminal/terminal_console.hpp"

namespace {

// The usage text, in the language in force (UTF-8, for the terminal).
constexpr const char* Usage =
    N_("Uso: aircoil [--help | --version]\n"
       "\n"
       "Calcola un'induttanza avvolta in aria per un filtro crossover: dal diametro\n"
       "e dall'altezza del supporto, dallo spessore del filo di rame e dal valore\n"
       "dell'induttanza ricava le spire, gli strati, la lunghezza del filo, la\n"
       "resistenza, la corrente e la potenza (su 8 ohm).\n"
       "\n"
       "Per uscire: Ctrl+C durante una domanda; dopo i risultati il programma\n"
       "termina da solo e li lascia sullo schermo.\n"
       "\n"
       "  -h, --help  mostra questo testo\n"
       "  --version   mostra la versione");

}  // namespace

int main(int argc, char** argv) {
  // Must come first: the usage text is looked up with trUtf8 as an argument of the next call, so
  // the language has to be in force by then.
  platform::startLanguage();
  // An empty status means carry on; a status that holds a value, even 0, ends the program here,
  // before the terminal is taken over.
  if (const auto status = platform::commandLine(argc, argv, platform::trUtf8(Usage), "aircoil 1.0"))
    return *status;
  // The run function returns nothing, so the exit status comes from runOnTerminal alone.
  return platform::runOnTerminal(aircoil::run);
}
