// SPDX-License-Identifier: GPL-3.0-or-later
// "sezione rettangolare...": the rectangle and the circle of the same
// cross-section, completed from what the user gives.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "design/procedures/forms.hpp"
#include "design/procedures/rectangular_section.hpp"
#include "design/procedures/result_lines.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_steps.hpp"
#include "design/screens/result_lines.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/tunedport.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;

constexpr int FormTop = 5, FormLeft = 10;
constexpr int ResultTop = 7, ResultLeft = 10, ResultHeight = 7, ResultWidth = 51;

const Procedure& Rectangular = *procedureOf(record::ProjectType::RectangularSection);

}  // namespace

void rectangularSection() {
  // A 0 in a field is a value to calculate.
  designOnScreen(Rectangular, [] { return editProcedureForm(Rectangular, FormTop, FormLeft); });
  showRectangularSection();
}

void showRectangularSection() {
  openResults(Rectangular, ResultTop, ResultLeft, ResultHeight, ResultWidth,
              Rectangular.Shown(Project, true).Lines);
  shell::resultScreenLoop();
}

}  // namespace design
