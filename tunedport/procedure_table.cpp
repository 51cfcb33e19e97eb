// SPDX-License-Identifier: GPL-3.0-or-later
// What the main menu runs and what "visualizza" shows: the project file's
// actions, then the design procedures in the order of their ProjectType.

#include "tunedport/procedure_table.hpp"

#include <cstddef>

#include "design/procedures/procedure_table.hpp"
#include "design/screens/procedure_screens.hpp"
#include "shell/project_actions.hpp"

namespace tunedport {

namespace {

using shell::ProcedureTable;

// "condotti multipli..." (ProjectType 1) is the fifth entry of the menu.
constexpr std::size_t FirstDesignEntry = 5;

ProcedureTable builtTable() {
  ProcedureTable table = {
      .MenuActions =
          {
              shell::loadProject,  // 1 "carica...": load a project
              shell::saveProject,  // 2 "salva...": save it
              shell::showProject,  // 3 "visualizza"
              shell::saveProject,  // 4 "nuovo nome...": rename it, without writing
          },
      .ResultScreens = {},
  };
  for (const design::Procedure& procedure : design::procedures()) {
    const auto type = static_cast<std::size_t>(procedure.Type);
    const design::ProcedureScreens screens = design::screensOf(procedure.Type);
    table.MenuActions[FirstDesignEntry + type - 2] = screens.Design;
    table.ResultScreens[type - 1] = screens.Show;
  }
  return table;
}

}  // namespace

const ProcedureTable BuiltProcedures = builtTable();

}  // namespace tunedport
