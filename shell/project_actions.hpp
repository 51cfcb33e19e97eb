// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main menu's actions on the project file. Both end at the main menu
// (shell::ReturnToMenu), the load through the project's result screen; a
// failure of the file's read or write is reported by the file handler and
// ends the action there, the record's flags untouched.
//
// A name typed without drive or directory names a file in ProjectDir (else
// DataDir, else the current directory); a path beginning with "\" the root
// of the current drive. The file read or written is always the one that
// ProjectDir + ProjectName names, so that what the screens show as the
// project's path is the file itself.
namespace shell {

// "carica...": the file chooser on ProjectDir, then the file read into the
// record and shown. A file that is missing or empty leaves the values and
// takes the project entries of the menu away.
[[noreturn]] void loadProject();

// "salva..." (MenuChoice 2) and "nuovo nome..." (4): the file-name entry
// with ProjectDir + ProjectName; "salva..." then writes the file, "nuovo
// nome..." only keeps the name for the next save.
[[noreturn]] void saveProject();

}  // namespace shell
