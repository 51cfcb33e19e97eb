// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design/procedures/procedure_table.hpp"
#include "design/procedures/result_lines.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "toolkit/toolkit.hpp"

// What every procedure does on the screen: its form on the record, its run
// with the "IN CORSO..." window of a search, its result window.
namespace design {

// The procedure's form on Project's values at `top`, `left`; what was
// typed goes into Project as the form keeps it (Keep). false when the user
// left the form with Esc.
bool editProcedureForm(const Procedure& procedure, int top, int left,
                       const toolkit::FormRanges& ranges = {});

// The run on Project. A search is shown step by step in "IN CORSO..."
// and Esc stops it, back at the main menu; an end that is no design says
// why on the status line, over the last step shown.
RunOutcome runOnScreen(const Procedure& procedure);

// Form and run until a design is made: each time the form opens on the
// values Open sets, and an end that is no design brings the form again.
// Esc in the form goes back to the main menu. edit: the form, and whatever
// the procedure asks for after it (the section table).
template <class Edit>
void designOnScreen(const Procedure& procedure, Edit&& edit) {
  for (;;) {
    procedure.Open(record::Project);
    if (!edit()) shell::returnToMenu();
    if (runOnScreen(procedure).End == RunEnd::Made) return;
  }
}

// The result window: the procedure's title, "Progetto :" and the lines.
void openResults(const Procedure& procedure, int top, int left, int height, int width,
                 const ResultLines& lines);

// Where the windows write their lines.
inline constexpr int TextCol = 2;

}  // namespace design
