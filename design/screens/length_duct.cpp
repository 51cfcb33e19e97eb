// SPDX-License-Identifier: GPL-3.0-or-later
// "calcolo lunghezza...": how long each part of a duct must be for a wanted
// tuning, one round duct or a narrow and a wide section of a given total.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "design/procedures/forms.hpp"
#include "design/procedures/length_duct.hpp"
#include "design/procedures/result_lines.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_steps.hpp"
#include "design/screens/result_lines.hpp"
#include "design/screens/verifica.hpp"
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
constexpr int ResultTop = 7, ResultLeft = 10, ResultWidth = 57;

// What the last calculation of this run left of the two lengths. The
// project file keeps Lt and the first length but the second only when the
// file's section table has two rows; after a load the record may hold the
// second length of whatever was there before.
struct Computed {
  Real Lt = 0, L1 = 0, L2 = 0;
  bool Done = false;
};
Computed Last;

// With one section the fields it does not use hold any value; they are
// ranged again as soon as the count says two.
void lengthRanges() {
  const bool one = oneLengthSection(tk::ItemTable[LengthCountField].ItemValue);
  for (std::size_t row : LengthTwoSectionFields) {
    tk::ItemTable[row].ItemMin = one ? 0 : LengthForm[row].Min;
    tk::ItemTable[row].ItemMax = one ? 0 : LengthForm[row].Max;
  }
}

const Procedure& Length = *procedureOf(record::ProjectType::Length);

}  // namespace

void computeLength() {
  designOnScreen(Length, [] { return editProcedureForm(Length, FormTop, FormLeft, lengthRanges); });
  rememberLength();
  showLength();
}

void rememberLength() {
  Last = {Project.Lt, Project.SecL[1], Project.SecL[2], true};
}

void showLength() {
  const record::ProjectRecord& p = Project;
  const int rows = std::clamp(common::roundCount(p.NsLen), 0, 2);
  const bool known = Last.Done && Last.Lt == p.Lt && Last.L1 == p.SecL[1] && Last.L2 == p.SecL[2];
  openResults(Length, ResultTop, ResultLeft, rows + 11, ResultWidth, Length.Shown(p, known).Lines);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
