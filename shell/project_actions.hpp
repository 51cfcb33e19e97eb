// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The main menu's actions on the project file. Both end at the main menu
// (shell::ReturnToMenu), the load through the project's result screen; a
// failure of the file's read or write is reported by the file handler and
// ends the action there, the record's flags untouched.
//
// A path typed without a drive or a "\" in front names a file in the folder
// the name line proposed: ProjectDir, or, when that folder no longer exists
// (a failed load or save left one typed wrong), DataDir, else the current
// directory. A path beginning with "\" is on the root of the current drive.
// The file read or written is always the one that ProjectDir + ProjectName
// names, so that what the screens show as the project's path is the file
// itself.
//
// Saving onto a file that exists asks first ("OK ?", centred), unless the
// file is the project's own: the one it was last loaded from or saved to,
// still holding a project of its type.
namespace shell {

struct ProjectFileState {
  // The project's own file, as the host names it; "" before any load or
  // save.
  std::string OwnFile;
};
inline ProjectFileState ProjectFiles;

// "carica...": the file chooser on ProjectDir, then the file read into the
// record and shown. A file that is missing or empty leaves the values and
// takes the project entries of the menu away.
[[noreturn]] void loadProject();

// "salva..." (MenuChoice 2) and "nuovo nome..." (4): the file-name entry
// with ProjectDir + ProjectName; "salva..." then writes the file, "nuovo
// nome..." only keeps the name for the next save.
[[noreturn]] void saveProject();

}  // namespace shell
