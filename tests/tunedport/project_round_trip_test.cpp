// SPDX-License-Identifier: GPL-3.0-or-later
// A project saved and loaded back through the whole program's procedure
// table: the design procedures' own result screens, not recorders.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "shell/project_actions.hpp"
#include "shell/project_actions_testing.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using namespace project_actions_testing;
using common::Real;

// "visualizza" draws the same windows from the project loaded back as from
// the project that was saved: the result screens of the design procedures,
// every screen shown while they wait for their keys.
TEST_F(ProjectActions, VisualizzaShowsTheSameWindowsAfterALoad) {
  const auto designScreens = [] {
    shell::Procedures.ResultScreens = {design::showMultipleDucts, design::showRectangularSection,
                                       design::showFb, design::showLength,
                                       design::showExponentialDuct};
  };
  // The rows that differ, as text.
  const auto differences = [](const platform::VideoMemory& a, const platform::VideoMemory& b) {
    std::string rows;
    for (int row = 1; row <= platform::ScreenRows; ++row)
      for (int col = 1; col <= platform::ScreenCols; ++col)
        if (a.at(row, col) != b.at(row, col)) {
          rows += textAt(a, row, 1, 80) + "\n" + textAt(b, row, 1, 80) + "\n";
          break;
        }
    return rows;
  };
  // "visualizza" from the main menu, which allows Esc; every screen shown.
  const auto visualizza = [this](int type) {
    Console.Shown.clear();
    tk::Input.ExitAllowed = 1;
    if (type == 5) Console.keys("x");  // from the duct to its panels
    EXPECT_EQ(act(shell::showProject), End::WaitingForKey);
    return Console.Shown;
  };
  Drive.makeDir("prog");
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    again();
    designScreens();
    storage::testing::fillProject(Project, type);
    // Magnitudes a design has: a window shows up to 7 digits of them, as
    // many as the file holds (a value beyond 10^7 would show an 8th).
    for (Real ProjectRecord::*field : storage::testing::LayoutReals)
      Project.*field = std::fmod(Project.*field, Real(5000));
    for (Real& v : Project.SecD) v = std::fmod(v, Real(5000));
    for (Real& v : Project.SecL) v = std::fmod(v, Real(5000));
    for (Real& v : Project.PanL) v = std::fmod(v, Real(5000));
    for (Real& v : Project.PanS) v = std::fmod(v, Real(5000));
    record::markComputed(type);
    Project.ProjectDir = "C:\\PROG\\";
    Project.ProjectName = "T" + std::to_string(type) + ".CNX";
    const std::vector<platform::VideoMemory> computed = visualizza(type);
    ASSERT_EQ(computed.size(), type == 5 ? 2u : 1u);
    bool pathShown = false;
    for (int row = 1; row <= platform::ScreenRows; ++row)
      pathShown |= textAt(computed[0], row, 1, 80).find("Progetto :" + Project.ProjectPath) !=
                   std::string::npos;
    EXPECT_TRUE(pathShown) << Project.ProjectPath;
    Console.keys("\r");
    ASSERT_EQ(save(2), End::Menu);

    again();
    designScreens();
    enter("C:\\PROG\\T" + std::to_string(type));
    // The load ends on the result screens too; a key (two for the panels)
    // leaves them.
    Console.keys(type == 5 ? "xx" : "x");
    EXPECT_EQ(act(loadProject), End::Menu);
    ASSERT_EQ(LastShown.Type, 0);  // the design's screens, not the recorder
    const std::vector<platform::VideoMemory> loaded = visualizza(type);
    ASSERT_EQ(loaded.size(), computed.size());
    for (std::size_t i = 0; i < computed.size(); ++i)
      EXPECT_TRUE(loaded[i] == computed[i]) << "screen " << i << ":\n"
                                            << differences(computed[i], loaded[i]);
  }
}

}  // namespace
}  // namespace shell
