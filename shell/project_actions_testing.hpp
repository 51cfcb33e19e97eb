// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the project file's actions on the scripted console over real
// files of a temporary drive: the main menu's state as start-up leaves it,
// the actions run to their end, and the screens they showed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/keys.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "shell/project_actions.hpp"
#include "shell/shell_testing.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/toolkit.hpp"

namespace shell::project_actions_testing {

namespace dos = platform::dos;
namespace tk = toolkit;
using record::Project;
using record::ProjectRecord;
using test_support::dump;
using test_support::textAt;

const std::string Warning = "ATTENZIONE :il progetto e' stato variato";

// The worked example of a rectangular section saved at C:\PROG\BOX.CNX.
const std::string WorkedExample = storage::testing::crlfLines({
    "\"1.0\",2",
    "\"C:\\PROG\\BOX.CNX\",0,0,0",
    "80,1,5026.548,0,0",
    "100,50.26548,1,2",
    "0,0",
    "0,0,0,0,1,0",
    "1,0,0",
    "0",
    "0,0",
});

// How an action ended.
enum class End { Menu, WaitingForKey };

// The result screens the load ends in: which type was shown, and how the
// state stood then.
struct Shown {
  int Type = 0;
  std::string Path;
  int ExitAllowed = -1;
  std::string StatusLine;
};
Shown LastShown;

template <int Type>
void recordResultScreen() {
  LastShown = {Type, Project.ProjectPath, tk::Input.ExitAllowed, test_support::restOfRow(25, 1)};
}

class ProjectActions : public ShellTest<test_support::RecordingConsole> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    startState();
  }
  void TearDown() override {
    shell::Procedures = {};
    ScenarioTest::TearDown();
  }
  // What start-up leaves before the menu runs an entry.
  void startState() {
    Drive.enter("");  // the start-up state put C: back on the host root
    Project.CurrentDrive = "C:";
    Project.DataDir = "C:\\";
    tk::Input.ExitAllowed = 1;  // the main menu allows Esc in what it runs
    Console.Record = true;
    LastShown = {};
    shell::Procedures = {};
    shell::Procedures.MenuActions[0] = loadProject;
    shell::Procedures.MenuActions[1] = saveProject;
    shell::Procedures.MenuActions[2] = shell::showProject;
    shell::Procedures.MenuActions[3] = saveProject;
    shell::Procedures.ResultScreens = {recordResultScreen<1>, recordResultScreen<2>,
                                       recordResultScreen<3>, recordResultScreen<4>,
                                       recordResultScreen<5>};
  }
  void again() {
    fresh();
    startState();
  }

  End act(void (*action)()) {
    try {
      if (!run(action)) return End::WaitingForKey;
    } catch (const shell::ReturnToMenu&) {
      return End::Menu;
    }
    ADD_FAILURE() << "the action returned";
    return End::Menu;
  }
  End save(int menuChoice) {
    Project.MenuChoice = static_cast<common::Integer>(menuChoice);
    return act(saveProject);
  }
  // The field cleared, the name typed, Enter.
  void enter(const std::string& name) {
    Console.key(dos::CtrlHome);
    Console.keys(name + "\r");
  }

  // A screen shown with the text at the start of the status line.
  const platform::VideoMemory* shownOnStatusLine(const std::string& text) const {
    for (const platform::VideoMemory& s : Console.Shown)
      if (textAt(s, 25, 1, static_cast<int>(text.size())) == text) return &s;
    return nullptr;
  }
  // The message of the handler was shown, blinking, and waited for its key.
  void expectMessage(const std::string& text) const {
    const platform::VideoMemory* s = shownOnStatusLine(text);
    ASSERT_NE(s, nullptr) << text << "\n" << dump();
    EXPECT_EQ(textAt(*s, 25, 1, 80), text + std::string(80 - text.size(), ' '));
    EXPECT_EQ(s->attrAt(25, 1), tk::textAttr(23, 0));
  }
  static bool statusLineBlank() { return test_support::blank(25, 1, 80); }

  test_support::TempDrive Drive;
};

}  // namespace shell::project_actions_testing
