// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/tunedport.hpp"

namespace tunedport {

// The whole program's procedure table: the project file's actions and the
// design procedures in the main menu's places, and their result screens.
// main() installs it as shell::Procedures before the program runs.
extern const shell::ProcedureTable BuiltProcedures;

}  // namespace tunedport
