// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/project_actions.hpp"

#include <string>

#include "common/numbered_error.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_file.hpp"
#include "storage/settings_files.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

namespace tk = toolkit;
using record::Project;

constexpr std::string_view Extension = ".CNX";
constexpr int SaveChoice = 2;  // "salva..."; "nuovo nome..." is 4

// Esc ends the chooser while it runs; the menu takes it away again on every
// way out, an error in the listing included.
class EscAllowed {
 public:
  EscAllowed() { tk::Input.ExitAllowed = 1; }
  ~EscAllowed() { tk::Input.ExitAllowed = 0; }
  EscAllowed(const EscAllowed&) = delete;
  EscAllowed& operator=(const EscAllowed&) = delete;
};

// The directory a project is looked for and saved in.
void settleProjectDir() {
  record::ProjectRecord& p = Project;
  if (p.ProjectDir.empty()) p.ProjectDir = p.DataDir;
  if (p.ProjectDir.empty()) p.ProjectDir = tk::currentDrive() + tk::currentDir();
}

// The path typed or chosen becomes the project's name and directory. A bare
// name stays in ProjectDir: taken as it stands it would be the current
// directory's file now and the root's (dirPart "\") at the next save. The
// path used is rebuilt from the two parts for the same reason.
void takePath(const std::string& typed) {
  record::ProjectRecord& p = Project;
  if (typed.find_first_of("\\:") == std::string::npos) {
    p.ProjectName = typed;
  } else {
    p.ProjectName = tk::namePart(typed);
    p.ProjectDir = tk::dirPart(typed);
  }
  p.ProjectPath = p.ProjectDir + p.ProjectName;
}

// What a value the result screens cannot take raises; none of these
// errors has a message of its own. A printer's error, say, is not one.
const char* valueErrorName(int number) {
  switch (number) {
    case common::Err::IllegalFunctionCall:
      return "funzione non valida";
    case common::Err::Overflow:
      return "overflow";
    case common::Err::SubscriptOutOfRange:
      return "indice fuori dei limiti";
    case common::Err::DivisionByZero:
      return "divisione per zero";
  }
  return nullptr;
}

}  // namespace

void loadProject() {
  record::ProjectRecord& p = Project;
  settleProjectDir();
  std::string path = p.ProjectDir + "*.*";
  {
    EscAllowed esc;
    tk::chooseFile(path, Extension, record::Config.WinFg, record::Config.WinBg, "CARICA PROGETTO");
  }
  if (path.empty()) shell::returnToMenu();  // Esc: the record as it was
  takePath(path);
  if (storage::fileExists(p.ProjectPath) == 0) {
    record::forgetProject();
    p.ErrorCode = common::Err::FileNotFound;
    shell::reportError();
    tk::clearStatusLine();
    shell::returnToMenu();
  }
  shell::underFileHandler([] { storage::readProjectFile(Project.ProjectPath); });
  tk::clearStatusLine();
  record::markLoaded();
  try {
    shell::showProject();
  } catch (const common::NumberedError& error) {
    // Values its result screen cannot take: the project is not taken, and
    // the error is named instead of passing unsaid.
    const char* name = valueErrorName(error.number());
    if (name == nullptr) throw;
    record::forgetProject();
    p.ErrorCode = static_cast<common::Integer>(error.number());
    const platform::VideoMemory screen = platform::Screen;
    tk::statusMessage(
        1, "errore " + std::to_string(error.number()) + " (" + name + ") nei valori del progetto");
    platform::Screen = screen;
    shell::returnToMenu();
  }
}

void saveProject() {
  record::ProjectRecord& p = Project;
  if (!p.ProjectName.empty() && p.ProjectModified == 1) {
    // Shown while the beep sounds; the name entry takes the line after it.
    tk::clearStatusLine();
    tk::printAt(25, 1, "ATTENZIONE :il progetto e' stato variato", 23, 0);
    tk::showEscHint(1);
    tk::beep();
  }
  settleProjectDir();
  p.ProjectPath = p.ProjectDir + p.ProjectName;
  p.ProjectPath = tk::enterFileName(p.ProjectPath, Extension);
  tk::clearStatusLine();
  if (p.ProjectPath.empty()) shell::returnToMenu();  // Esc: nothing named, nothing written
  takePath(p.ProjectPath);
  if (p.MenuChoice == SaveChoice) {
    tk::statusText("Registrazione |" + p.ProjectPath);
    shell::underFileHandler([] { storage::writeProjectFile(Project.ProjectPath); });
    record::markSaved();
  }
  tk::clearStatusLine();
  shell::returnToMenu();
}

}  // namespace shell
