// SPDX-License-Identifier: GPL-3.0-or-later
// The "Progetto :" line of every result screen with a path longer than its
// row: shortened from its start so that the file name stays whole, inside
// the frame, and printed as shown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "platform/printer/printer.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "shell/project_actions_testing.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using namespace project_actions_testing;
using common::Real;

const std::string LongDir = "C:\\PROGETTI\\" + test_support::repeat("CASSE\\REFLEX\\", 6);

class ProjectLine : public ProjectActions {
 protected:
  void SetUp() override {
    ProjectActions::SetUp();
    platform::setPrinter(&Printer);
  }
  void TearDown() override {
    platform::setPrinter(nullptr);
    ProjectActions::TearDown();
  }
  // A project of the type as a design leaves it, with the long path.
  void project(int type) {
    again();
    shell::Procedures.ResultScreens = {design::showMultipleDucts, design::showRectangularSection,
                                       design::showFb, design::showLength,
                                       design::showExponentialDuct};
    storage::testing::fillProject(Project, type);
    for (Real ProjectRecord::*field : storage::testing::LayoutReals)
      Project.*field = std::fmod(Project.*field, Real(5000));
    record::markComputed(type);
    Project.ProjectDir = LongDir;
    Project.ProjectName = "BASSO.CNX";
    tk::Input.ExitAllowed = 1;
  }
  // The row of the first screen shown that holds "Progetto :", from there
  // to the end of the row; "" when none does.
  std::string projectRow(int& row, int& col) const {
    const platform::VideoMemory& s = Console.Shown.front();
    for (row = 1; row <= platform::ScreenRows; ++row) {
      const std::string text = textAt(s, row, 1, 80);
      const std::size_t at = text.find("Progetto :");
      if (at != std::string::npos) {
        col = static_cast<int>(at) + 1;
        return text.substr(at);
      }
    }
    return "";
  }
  platform::RecordingPrinter Printer;
};

TEST_F(ProjectLine, EveryResultScreenKeepsTheFileNameInsideItsFrame) {
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    project(type);
    EXPECT_EQ(act(shell::showProject), End::WaitingForKey);
    ASSERT_FALSE(Console.Shown.empty());
    int row = 0, col = 0;
    const std::string line = projectRow(row, col);
    ASSERT_FALSE(line.empty()) << dump();
    // "..." and the path's end up to the frame, which stays; the file name
    // whole at the end.
    const std::string frame = "│";
    const std::size_t end = line.find(frame);
    ASSERT_NE(end, std::string::npos) << line;
    const std::string shown = line.substr(0, end);
    ASSERT_EQ(shown.substr(0, 13), "Progetto :...") << line;
    const std::string path = LongDir + "BASSO.CNX";
    const std::string tail = shown.substr(13);
    EXPECT_GT(tail.size(), 30u);
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << line;
    // Nothing of the path spills onto the row below.
    const std::string below = textAt(Console.Shown.front(), row + 1, col, 10);
    EXPECT_EQ(below.find("REFLEX"), std::string::npos) << below;
    EXPECT_EQ(below.find("BASSO"), std::string::npos) << below;
  }
}

TEST_F(ProjectLine, ThePrintOutShowsWhatTheScreenShows) {
  project(2);
  Console.keys("pxy");
  EXPECT_EQ(act(shell::showProject), End::WaitingForKey);
  int row = 0, col = 0;
  std::string line = projectRow(row, col);
  line = line.substr(0, line.find("│"));
  ASSERT_EQ(Printer.Printed.size(), 1u);
  // The row as printed: its cells up to the frame, then the line's end.
  EXPECT_NE(Printer.Printed[0].find(line + "\r\n"), std::string::npos) << line << "\n"
                                                                       << Printer.Printed[0];
  EXPECT_EQ(Printer.Printed[0].find("CASSE\\REFLEX\\CASSE\\REFLEX\\CASSE\\REFLEX\\CASSE\\REFLEX"),
            std::string::npos);
}

}  // namespace
}  // namespace shell
