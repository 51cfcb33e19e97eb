// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toolkit's tests, and those of the layers on it, run from the state the
// toolkit starts with: its input and window state, the configuration and the
// record it draws from, and the platform's.

#include "platform/scripted_console.hpp"
#include "record/project.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

struct ToolkitState {
  static void reset() {
    test_support::PlatformState::reset();
    resetToolkit();
    record::resetProject();  // the configuration with it
  }
};

template <class ConsoleType = platform::ScriptedConsole>
using ToolkitTest = test_support::ScenarioTest<ConsoleType, ToolkitState>;

}  // namespace toolkit
