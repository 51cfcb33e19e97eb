// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program/program_state.hpp"

#include "design/screens/verifica.hpp"
#include "shell/shell_testing.hpp"
#include "shell/tunedport.hpp"
#include "tunedport/procedure_table.hpp"

namespace test_support {

void ProgramState::reset() {
  shell::ShellState::reset();
  design::resetVerifica();  // the woofer typed for the verifica
  shell::Procedures = tunedport::BuiltProcedures;
}

}  // namespace test_support
