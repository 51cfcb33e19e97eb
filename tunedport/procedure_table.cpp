// SPDX-License-Identifier: GPL-3.0-or-later
// What the main menu runs and what "visualizza" shows. The project file's
// actions and the design procedures take their places here as they come.

#include "tunedport/procedure_table.hpp"

#include "design/procedures.hpp"
#include "shell/project_actions.hpp"

namespace tunedport {

using shell::ProcedureTable;
using shell::showProject;

const ProcedureTable BuiltProcedures = {
    .MenuActions =
        {
            shell::loadProject,          // 1 "carica...": load a project
            shell::saveProject,          // 2 "salva...": save it
            showProject,                 // 3 "visualizza"
            shell::saveProject,          // 4 "nuovo nome...": rename it, without writing
            design::multipleDucts,       // 5 "condotti multipli..."
            design::rectangularSection,  // 6 "sezione rettangolare..."
            design::computeFb,           // 7 "calcolo Fb..."
            design::computeLength,       // 8 "calcolo lunghezza..."
            design::exponentialDuct,     // 9 "condotto esponenziale..."
        },
    .ResultScreens =
        {
            design::showMultipleDucts,       // 1 multiple ducts
            design::showRectangularSection,  // 2 rectangular section
            design::showFb,                  // 3 Fb of a multi-section duct
            design::showLength,              // 4 length of a multi-section duct
            design::showExponentialDuct,     // 5 exponential duct
        },
};

}  // namespace tunedport
