// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser on the terminal console, for the real-terminal tests: a
// backdrop, then the chooser over the working directory with the title
// "CARICA PROGETTO". The path it gives back (or the number of the error it
// raised) is shown on row 12; the next key ends the probe.

#include <string>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/disk/disk.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "record/configuration.hpp"
#include "toolkit/toolkit.hpp"

namespace {

using namespace toolkit;

void probe() {
  platform::disk::reset();
  record::Config.ColourDisplay = 1;
  record::Config.TitleFg = 15;
  record::Config.TitleBg = 1;
  Texts.BannerText = " prova dei dialoghi ";
  initScreen(7, 0, 1);
  Input.ExitAllowed = 1;
  std::string path = currentDrive() + currentDir() + "*.*";
  std::string shown;
  try {
    chooseFile(path, ".CNX", record::Config.WinFg, record::Config.WinBg, "CARICA PROGETTO");
    shown = "Scelto: [" + path + "]";
  } catch (const common::NumberedError& e) {
    shown = "Errore " + std::to_string(e.number());
  }
  printAt(12, 1, shown, 7, 0);
  readKey();
  platform::console().finish(platform::EndMode::ClearScreen);
}

}  // namespace

int main() {
  return platform::runOnTerminal(probe);
}
