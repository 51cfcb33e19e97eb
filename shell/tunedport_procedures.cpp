// What the main menu runs and what "visualizza" shows. The project file's
// actions and the design procedures take their places here as they come.

#include "shell/tunedport.hpp"

namespace shell {

const ProcedureTable BuiltProcedures = {
    .MenuActions =
        {
            nullptr,      // 1 "carica...": load a project
            nullptr,      // 2 "salva...": save it
            showProject,  // 3 "visualizza"
            nullptr,      // 4 "nuovo nome...": rename it, without writing
            nullptr,      // 5 "condotti multipli..."
            nullptr,      // 6 "sezione rettangolare..."
            nullptr,      // 7 "calcolo Fb..."
            nullptr,      // 8 "calcolo lunghezza..."
            nullptr,      // 9 "condotto esponenziale..."
        },
    .ResultScreens =
        {
            nullptr,  // 1 multiple ducts
            nullptr,  // 2 rectangular section
            nullptr,  // 3 Fb of a multi-section duct
            nullptr,  // 4 length of a multi-section duct
            nullptr,  // 5 exponential duct
        },
};

}  // namespace shell
