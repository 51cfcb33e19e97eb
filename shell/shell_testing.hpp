// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's tests, and the design procedures', run from the state the
// shell starts with: the toolkit's, the error state and the project's own
// file. The procedure table is the test's to set (tests/support/program puts
// tunedport's back).

#include "platform/scripted_console.hpp"
#include "shell/errors.hpp"
#include "shell/project_actions.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace shell {

struct ShellState {
  static void reset() {
    toolkit::ToolkitState::reset();
    Errors = {};
    ProjectFiles = {};
  }
};

template <class ConsoleType = platform::ScriptedConsole>
using ShellTest = test_support::ScenarioTest<ConsoleType, ShellState>;

}  // namespace shell
