// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the design procedures' scenario tests share: a procedure run on the
// scripted console as the main loop leaves things for it, with the printer
// recorded and the shell's procedure table put back after each test, and
// the ways into and out of a procedure that every one of them uses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.hpp"
#include "platform/printer/printer.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/shell_testing.hpp"
#include "shell/tunedport.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace dos = platform::dos;
namespace tk = toolkit;
using platform::Screen;
using record::Project;

// The rows of a procedure's result window below "Progetto :" for its worked
// example, as tests/design/expected/NAME.txt holds them (UTF-8): the
// terminal tests read the same file.
inline std::vector<std::string> expectedRows(std::string_view name) {
  std::ifstream file(std::string(SUITE_EXPECTED_SCREENS) + "/" + std::string(name) + ".txt");
  std::vector<std::string> rows;
  for (std::string row; std::getline(file, row);) rows.push_back(row);
  EXPECT_FALSE(rows.empty()) << name;
  return rows;
}

template <class ConsoleType = test_support::RecordingConsole>
class ProcedureTest : public test_support::ScenarioTest<ConsoleType, shell::ShellState> {
  using Base = test_support::ScenarioTest<ConsoleType, shell::ShellState>;

 protected:
  void SetUp() override {
    Base::SetUp();
    platform::setPrinter(&Printer);
    SavedProcedures = shell::Procedures;
    tk::Input.ExitAllowed = 1;  // as the main loop leaves it for a procedure
  }
  void TearDown() override {
    shell::Procedures = SavedProcedures;
    platform::setPrinter(nullptr);
    Base::TearDown();
  }

  // A colour display, so that the window and the results differ: 0 on 3
  // and 4 on 3.
  static void onColourDisplay() {
    record::Config.ColourDisplay = 1;
    record::Config.ResultColour = 4;
  }

  // Types each text into its field from empty, moving down; Enter on the
  // last confirms the form. A pause of that many seconds follows when one
  // is asked for, so that a search that reads a key at every step finds
  // none while it runs.
  void typeForm(const std::vector<std::string>& texts, double pause = 0) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      this->Console.key(dos::CtrlHome)
          .keys(texts[i])
          .key(i + 1 < texts.size() ? dos::Down : dos::Enter);
    if (pause > 0) this->Console.pause(pause);
  }

  // Runs f: true when it went back to the main menu, false when it waits
  // for a key the script does not have.
  template <class F>
  static bool toMenu(F&& f) {
    try {
      if (Base::run(f)) ADD_FAILURE() << "the procedure returned instead of going back to the menu";
    } catch (const shell::ReturnToMenu&) {
      return true;
    }
    return false;
  }

  // Every cell of rows 1 to 24 as in `before`.
  static bool rowsAsBefore(const platform::VideoMemory& before) {
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= platform::ScreenCols; ++col)
        if (Screen.at(row, col) != before.at(row, col)) return false;
    return true;
  }

  platform::RecordingPrinter Printer;
  shell::ProcedureTable SavedProcedures{};  // the shell's own, put back after each test
};

// A label and its value as "######.##" shows it; "" for a blank field.
inline std::string shown(const std::string& label, const std::string& number) {
  return label + std::string(9 - number.size(), ' ') + number;
}

}  // namespace design
