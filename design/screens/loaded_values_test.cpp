// SPDX-License-Identifier: GPL-3.0-or-later
// A project file may hold any 32-bit values, also values the result screens
// of the design procedures cannot take: loading such a project names the
// error met and does not take the project.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "design/screens/procedure_screens.hpp"
#include "record/project.hpp"
#include "shell/project_actions.hpp"
#include "shell/project_actions_testing.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_file.hpp"
#include "storage/project_testing.hpp"

namespace design {
namespace {

using namespace shell::project_actions_testing;
using common::Real;

class LoadedValues : public ProjectActions {
 protected:
  static void designScreens() {
    shell::Procedures.ResultScreens = {showMultipleDucts, showRectangularSection, showFb,
                                       showLength, showExponentialDuct};
  }
  // A project of `type` with its values as `set` makes them, saved at
  // C:\BOX.CNX and loaded back from a fresh start.
  template <class Set>
  End load(int type, Set&& set) {
    again();
    storage::testing::fillProject(Project, type);
    set(Project);
    storage::writeProjectFile("C:\\BOX.CNX");
    again();
    designScreens();
    enter("C:\\BOX.CNX");
    Console.keys("xx");  // the message's key, or the result screens'
    return act(shell::loadProject);
  }
};

TEST_F(LoadedValues, ValuesTheResultScreenCannotTakeNameTheErrorAndTheProjectStays) {
  struct Case {
    const char* What;
    int Type;
    void (*Set)(ProjectRecord&);
  };
  const Case cases[] = {
      {"the sections of an exponential duct beyond 32 bits", 5,
       [](ProjectRecord& p) {
         p.As = 1e30f;
         p.AMin = 1e30f;
       }},
      {"the second length of a duct beyond 32 bits", 4,
       [](ProjectRecord& p) {
         p.NsLen = 2;
         p.Lt = FLT_MAX;
         p.SecL[1] = -FLT_MAX;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(load(c.Type, c.Set), End::Menu);
    const std::string message = "errore 6 (overflow) nei valori del progetto";
    expectMessage(message);
    // Said before any window of the project opens: none stands empty
    // behind the message.
    if (const platform::VideoMemory* s = shownOnStatusLine(message)) {
      for (int row = 2; row <= 23; ++row)
        EXPECT_EQ(textAt(*s, row, 1, 80), std::string(80, ' ')) << row;
    }
    EXPECT_EQ(Project.ErrorCode, common::Err::Overflow);
    // The project stays as it was loaded: "salva...", "visualizza" and
    // "nuovo nome..." stay in the menu.
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(Project.ProjectType, c.Type);
    EXPECT_EQ(Console.keysLeft(), 1u);  // one key for the message, none more
  }

  // The same project with values it can take is shown, and taken.
  EXPECT_EQ(load(5, [](ProjectRecord& p) { p.As = 100; }), End::Menu);
  EXPECT_EQ(shownOnStatusLine("errore"), nullptr);
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Console.keysLeft(), 0u);  // both result screens took their key
}

}  // namespace
}  // namespace design
