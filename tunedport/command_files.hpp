// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "common/numbered_error.hpp"

// The files the command line names: the host paths as the user gave them,
// what reaches them through the disk service, and what is said of each
// failure.
namespace tunedport {

// The message of a file's failure: the host path as the user gave it and
// the real reason, in the program's words and the language in force
// ("file PATH non trovato", "PATH: permesso negato"...). `folder`: a folder
// was asked for (--drawing), else a file. A reason the error carries is
// said as it stands, translated where the catalogue has it: "PATH:
// collegamento di un altro utente: non seguito".
std::string fileMessage(int number, const std::string& host, bool folder = false,
                        const std::string& reason = "");
std::string fileMessage(const common::NumberedError& e, const std::string& host,
                        bool folder = false);

// A file named on the command line: the host path as given (what every
// message and result names), its DOS form (what the project file holds) and
// the DOS path that reaches the host name itself. A project's name without
// an extension takes ".cnx" (projectPath). Raises the disk's errors.
struct FilePaths {
  std::string Host, Shown, Reach;
};
std::string projectPath(const std::string& given);
FilePaths filePaths(const std::string& given, bool project = false);

// The DOS names fold case: a name given in other capitals than a file that
// is there would reach that file. Raises 70, naming the file there, where
// `host` does not exist but `reach` leads to another file.
void refuseOtherCase(const std::string& host, const std::string& reach);

// The host name of the file (its last component).
std::string fileName(const std::string& host);

}  // namespace tunedport
