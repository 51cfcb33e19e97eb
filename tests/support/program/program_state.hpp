// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// tunedport's whole state put back in one call, for the whole-program tests:
// the screen, the toolkit's state, the configuration, the project record,
// the error state, the woofer of the verifica, drive C: on the host root,
// and the procedure table the program installs.

#include "platform/scripted_console.hpp"
#include "tests/support/console/scenario.hpp"

namespace test_support {

struct ProgramState {
  static void reset();
};

inline void resetProgramState() {
  ProgramState::reset();
}

template <class ConsoleType = platform::ScriptedConsole>
using ProgramTest = ScenarioTest<ConsoleType, ProgramState>;

}  // namespace test_support
