// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/project_actions.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/disk/disk.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/tunedport.hpp"
#include "storage/error_messages.hpp"
#include "storage/project_file.hpp"
#include "storage/settings_files.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

namespace tk = toolkit;
using record::Project;

constexpr std::string_view Extension = ".CNX";
constexpr int SaveChoice = 2;  // "salva..."; "nuovo nome..." is 4

// How long the warning of a changed project stays, at least, before the
// name entry takes the line: long enough to be read.
constexpr double WarningSeconds = 1.5;
constexpr double SecondsPerDay = 86400;

// The question before a file is replaced, centred on the screen: the menu
// of "OK ?" is 18 columns wide (its labels of 8 and the frame) and 4 rows
// high.
constexpr int ReplaceWidth = 18, ReplaceHeight = 4;
constexpr int ReplaceTop = (platform::ScreenRows - ReplaceHeight) / 2 + 1;
constexpr int ReplaceLeft = (platform::ScreenCols - ReplaceWidth) / 2 + 1;

// Esc ends the chooser while it runs; the menu takes it away again on every
// way out, an error in the listing included.
class EscAllowed {
 public:
  EscAllowed() { tk::Input.ExitAllowed = 1; }
  ~EscAllowed() { tk::Input.ExitAllowed = 0; }
  EscAllowed(const EscAllowed&) = delete;
  EscAllowed& operator=(const EscAllowed&) = delete;
};

// The directory a project is looked for and saved in: the last one that
// exists. A folder typed wrong, or removed since, must not be where every
// later "carica..." and "salva..." fails at once.
void settleProjectDir() {
  record::ProjectRecord& p = Project;
  if (tk::directoryExists(p.ProjectDir) == 1) return;
  if (tk::directoryExists(p.DataDir) == 1)
    p.ProjectDir = p.DataDir;
  else
    p.ProjectDir = tk::currentDrive() + tk::currentDir();
}

// The path typed or chosen becomes the project's name and directory, and
// the path used is rebuilt from the two, so that what the screens show as
// the project's path is the file itself.
void takePath(const std::string& typed) {
  record::ProjectRecord& p = Project;
  p.ProjectName = tk::namePart(typed);
  p.ProjectDir = tk::dirPart(typed);
  p.ProjectPath = p.ProjectDir + p.ProjectName;
}

// The warning of a changed project stays until it can have been read, or
// until a key: that key was typed for the name entry, which gets it.
void holdWarning(double shownAt) {
  platform::Console& console = platform::console();
  for (;;) {
    double elapsed = console.secondsSinceMidnight() - shownAt;
    if (elapsed < 0) elapsed += SecondsPerDay;  // past midnight
    if (elapsed >= WarningSeconds) return;
    const int left = static_cast<int>(std::ceil((WarningSeconds - elapsed) * 1000));
    std::string key = platform::pollKey(left);
    if (!key.empty()) {
      tk::Input.PendingKey = std::move(key);
      return;
    }
  }
}

// Whether saving replaces a file that is not this project's own: a file is
// there, and it is not the one the project was last loaded from or saved
// to, or it no longer holds a project of the project's type.
bool replacesAnotherFile(const std::string& path) {
  if (platform::disk::fileLength(path) < 0) return false;
  return platform::disk::hostPath(path) != ProjectFiles.OwnFile ||
         storage::projectFileType(path) != Project.ProjectType;
}

}  // namespace

void loadProject() {
  record::ProjectRecord& p = Project;
  settleProjectDir();
  std::string path = p.ProjectDir + "*.*";
  {
    EscAllowed esc;
    try {
      tk::chooseFile(path, Extension, record::Config.WinFg, record::Config.WinBg,
                     platform::tr("CARICA PROGETTO"));
    } catch (const common::NumberedError&) {
      // A listing that fails (a folder that is not there, a pattern that
      // matches nothing, a drive that does not answer) is reported by the
      // main handler, whose messages name ProjectPath and CurrentDrive: they
      // name the path listed and its drive, not whatever an earlier action
      // left there.
      p.ProjectPath = path;
      p.CurrentDrive = tk::driveOf(path);
      throw;
    }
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
  // The file's line 2 replaces ProjectPath with the path the file was
  // written under; a message about the file names the one chosen.
  const std::string chosen = p.ProjectPath;
  shell::underFileHandler(
      [&chosen] {
        storage::readProjectFile(chosen);
        ProjectFiles.OwnFile = platform::disk::hostPath(chosen);
      },
      [&chosen] { Project.ProjectPath = chosen; });
  tk::clearStatusLine();
  record::markLoaded();
  try {
    shell::showProject();
  } catch (const common::NumberedError& error) {
    // Values its result screen (or the verifica, or the correction, opened
    // from it) cannot take: the error is named instead of passing unsaid,
    // and the project stays as it was loaded, as the main handler leaves
    // it.
    const std::string message = storage::valueErrorMessage(error.number());
    if (message.empty()) throw;
    p.ErrorCode = static_cast<common::Integer>(error.number());
    const platform::VideoMemory screen = platform::Screen;
    tk::statusMessage(1, message);
    platform::Screen = screen;
    shell::returnToMenu();
  }
}

void saveProject() {
  record::ProjectRecord& p = Project;
  if (!p.ProjectName.empty() && p.ProjectModified == 1) {
    tk::clearStatusLine();
    tk::printAt(25, 1, platform::tr("ATTENZIONE :il progetto e' stato variato"), 23, 0);
    tk::showEscHint(1);
    const double shownAt = platform::console().secondsSinceMidnight();
    tk::beep();
    holdWarning(shownAt);
  }
  settleProjectDir();
  const std::string oldName = p.ProjectName, oldDir = p.ProjectDir;
  p.ProjectPath = p.ProjectDir + p.ProjectName;
  p.ProjectPath = tk::enterFileName(p.ProjectPath, Extension);
  tk::clearStatusLine();
  if (p.ProjectPath.empty()) shell::returnToMenu();  // Esc: nothing named, nothing written
  takePath(p.ProjectPath);
  if (p.MenuChoice == SaveChoice) {
    // The existence test examines the path's drive: the disk messages name
    // the drive saved to.
    storage::fileExists(p.ProjectPath);
    bool ask = false;
    shell::underFileHandler([&ask] { ask = replacesAnotherFile(Project.ProjectPath); });
    if (ask && tk::confirm(ReplaceTop, ReplaceLeft, record::Config.WinFg, record::Config.WinBg,
                           platform::tr("file esistente: sostituire ?")) == 0) {
      // Nothing written, and nothing named either: the project is where
      // it was, unsaved.
      p.ProjectName = oldName;
      p.ProjectDir = oldDir;
      p.ProjectPath = p.ProjectDir + p.ProjectName;
      tk::clearStatusLine();
      shell::returnToMenu();
    }
    tk::statusText(platform::tr("Registrazione |") + p.ProjectPath);
    shell::underFileHandler([] {
      storage::writeProjectFile(Project.ProjectPath);
      ProjectFiles.OwnFile = platform::disk::hostPath(Project.ProjectPath);
    });
    record::markSaved();
  }
  tk::clearStatusLine();
  shell::returnToMenu();
}

}  // namespace shell
