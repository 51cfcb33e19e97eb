// SPDX-License-Identifier: GPL-3.0-or-later
// "condotti multipli...": several equal round ducts in place of one.

#include <array>
#include <string>
#include <string_view>

#include "design/procedures/forms.hpp"
#include "design/procedures/multiple_ducts.hpp"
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
constexpr int ResultTop = 7, ResultLeft = 10, ResultHeight = 12, ResultWidth = 51;

// What the last calculation of this run left in the record, inputs and
// results. The project file keeps Vb, Fb, Dt and Nc but none of the rest:
// after a load the record still holds the Dm and the areas of whatever was
// there before. The result screen shows them only while the record holds
// exactly what the calculation left.
struct Computed {
  Real Vb = 0, Fb = 0, Dt = 0, Dm = 0;
  MultipleDuctsValues Results;
  bool Done = false;
};
Computed Last;

Computed currentValues() {
  const record::ProjectRecord& p = Project;
  return {p.Vb, p.Fb, p.Dt, p.Dm, {p.Nc, p.StMulti, p.Sc, p.Sr, p.De, p.Lv}, true};
}

bool sameValues(const Computed& a, const Computed& b) {
  const MultipleDuctsValues &x = a.Results, &y = b.Results;
  return a.Vb == b.Vb && a.Fb == b.Fb && a.Dt == b.Dt && a.Dm == b.Dm && x.Nc == y.Nc &&
         x.StMulti == y.StMulti && x.Sc == y.Sc && x.Sr == y.Sr && x.De == y.De && x.Lv == y.Lv;
}

const Procedure& Multiple = *procedureOf(record::ProjectType::MultipleDucts);

}  // namespace

void multipleDucts() {
  designOnScreen(Multiple, [] { return editProcedureForm(Multiple, FormTop, FormLeft); });
  Last = currentValues();
  showMultipleDucts();
}

void rememberMultipleDucts() {
  Last = currentValues();
}

bool multipleDuctsShown() {
  return Last.Done && sameValues(Last, currentValues());
}

void showMultipleDucts() {
  openResults(Multiple, ResultTop, ResultLeft, ResultHeight, ResultWidth,
              Multiple.Shown(Project, multipleDuctsShown()).Lines);
  const shell::ResultKey keys[] = {verificaKey()};
  shell::resultScreenLoop(keys);
}

}  // namespace design
