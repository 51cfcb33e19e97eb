// SPDX-License-Identifier: GPL-3.0-or-later
// "carica...", "salva..." and "nuovo nome..." on the scripted console over
// real files of a temporary drive: the dialogs, the messages, the flags,
// the files written, and what a failure leaves.
#include "shell/project_actions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/keys.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/project_actions_testing.hpp"
#include "shell/shell_testing.hpp"
#include "shell/tunedport.hpp"
#include "storage/project_file.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using namespace project_actions_testing;
using common::Real;

TEST_F(ProjectActions, SaveWritesTheWorkedExample) {
  Drive.makeDir("prog");
  ProjectRecord& p = Project;
  record::markComputed(2);
  p.Dt = 80;
  p.Ls = 100;
  p.As = 50.26548f;
  p.St = 5026.548f;
  enter("C:\\PROG\\BOX.CNX");
  EXPECT_EQ(save(2), End::Menu);
  EXPECT_EQ(Drive.contents("prog/BOX.CNX"), WorkedExample);
  EXPECT_EQ(Drive.names("prog"), std::vector<std::string>{"BOX.CNX"});
  EXPECT_EQ(p.ProjectModified, 0);
  EXPECT_EQ(p.ProjectPresent, 1);
  EXPECT_EQ(p.ProjectName, "BOX.CNX");
  EXPECT_EQ(p.ProjectDir, "C:\\PROG\\");
  EXPECT_EQ(p.ProjectPath, "C:\\PROG\\BOX.CNX");
  EXPECT_TRUE(statusLineBlank()) << dump();
}

// The warning comes only for a changed project with a name; the name entry
// follows it at once. Esc there writes nothing and changes no flag.
TEST_F(ProjectActions, WarningThenEscInTheNameEntry) {
  struct Case {
    int Modified;
    std::string Name;
    bool Warned;
  };
  const Case cases[] = {{1, "BOX.CNX", true}, {0, "BOX.CNX", false}, {1, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Modified);
    SCOPED_TRACE(c.Name);
    again();
    Project.ProjectPresent = 1;
    Project.ProjectModified = static_cast<common::Flag>(c.Modified);
    Project.ProjectName = c.Name;
    Console.key(dos::Esc);
    EXPECT_EQ(save(2), End::Menu);
    const platform::VideoMemory* warned = shownOnStatusLine(Warning);
    ASSERT_EQ(warned != nullptr, c.Warned) << dump();
    if (warned) {
      EXPECT_EQ(warned->attrAt(25, 1), tk::textAttr(23, 0));
      EXPECT_EQ(textAt(*warned, 25, 64, 16), "     ESC  uscita");
    }
    EXPECT_EQ(beeps(), c.Warned ? 1 : 0);
    // The name entry came next, with ProjectDir + ProjectName.
    ASSERT_NE(shownOnStatusLine("Nome file |C:\\" + c.Name), nullptr) << dump();
    EXPECT_EQ(Project.ProjectModified, c.Modified);
    EXPECT_EQ(Project.ProjectName, c.Name);
    EXPECT_EQ(Project.ProjectDir, "C:\\");
    EXPECT_TRUE(Drive.names().empty());
    EXPECT_TRUE(statusLineBlank()) << dump();
  }
}

TEST_F(ProjectActions, NewNameThenSave) {
  Drive.makeDir("prog");
  record::markComputed(2);
  enter("C:\\PROG\\NEW");
  EXPECT_EQ(save(4), End::Menu);
  EXPECT_TRUE(Drive.names("prog").empty());  // "nuovo nome..." writes nothing
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_EQ(Project.ProjectName, "NEW.CNX");
  EXPECT_EQ(Project.ProjectDir, "C:\\PROG\\");

  Console.keys("\r");  // the new name is proposed
  EXPECT_EQ(save(2), End::Menu);
  ASSERT_NE(shownOnStatusLine("Nome file |C:\\PROG\\NEW.CNX"), nullptr) << dump();
  EXPECT_EQ(Drive.names("prog"), std::vector<std::string>{"NEW.CNX"});
  EXPECT_EQ(Drive.contents("prog/NEW.CNX").substr(0, 27), "\"1.0\",2\r\n\"C:\\PROG\\NEW.CNX\",");
  EXPECT_EQ(Project.ProjectModified, 0);
}

// A bare name is a file of ProjectDir (else DataDir, else the current
// directory), and so is a path typed without a drive or "\" in front; a
// path from "\" is on the root of the current drive; "/" is typed for "\".
// What is saved is written, and the record names the file written.
TEST_F(ProjectActions, WhereANameIsSaved) {
  struct Case {
    const char* What;
    std::string ProjectDir, DataDir, Current, Typed;
    std::string File, Dir, Path;
  };
  const Case cases[] = {
      {"bare, in ProjectDir", "C:\\PROG\\", "C:\\DATI\\", "work", "BOX.CNX", "prog/BOX.CNX",
       "C:\\PROG\\", "C:\\PROG\\BOX.CNX"},
      {"bare, in DataDir", "", "C:\\DATI\\", "work", "BOX", "dati/BOX.CNX", "C:\\DATI\\",
       "C:\\DATI\\BOX.CNX"},
      {"bare, in the current directory", "", "", "work", "BOX", "work/BOX.CNX", "C:\\WORK\\",
       "C:\\WORK\\BOX.CNX"},
      {"from the root", "C:\\PROG\\", "C:\\DATI\\", "work", "\\BOX.CNX", "BOX.CNX", "\\",
       "\\BOX.CNX"},
      {"a folder without \\ before it: in ProjectDir", "C:\\WORK\\", "", "", "PROG\\BOX.CNX",
       "work/prog/BOX.CNX", "C:\\WORK\\PROG\\", "C:\\WORK\\PROG\\BOX.CNX"},
      {"a full path", "C:\\PROG\\", "", "work", "C:\\DATI\\BOX.CNX", "dati/BOX.CNX", "C:\\DATI\\",
       "C:\\DATI\\BOX.CNX"},
      {"\"/\" typed for \"\\\"", "C:\\PROG\\", "", "work", "c:/dati/box", "dati/BOX.CNX",
       "C:\\DATI\\", "C:\\DATI\\BOX.CNX"},
      {"\"/\" in a folder of ProjectDir", "C:\\WORK\\", "", "", "prog/box", "work/prog/BOX.CNX",
       "C:\\WORK\\PROG\\", "C:\\WORK\\PROG\\BOX.CNX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    for (const char* dir : {"prog", "dati", "work", "work/prog"}) Drive.makeDir(dir);
    Drive.enter(c.Current);
    Project.ProjectDir = c.ProjectDir;
    Project.DataDir = c.DataDir;
    record::markComputed(3);
    enter(c.Typed);
    EXPECT_EQ(save(2), End::Menu);
    EXPECT_TRUE(Drive.exists(c.File)) << dump();
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(Project.ProjectName, "BOX.CNX");
    EXPECT_EQ(Project.ProjectDir, c.Dir);
    EXPECT_EQ(Project.ProjectPath, c.Path);
    // The file holds the path the record names, and the next save proposes it.
    EXPECT_NE(Drive.contents(c.File).find("\"" + c.Path + "\""), std::string::npos);
    std::filesystem::remove_all(Drive.at("prog"));
    std::filesystem::remove_all(Drive.at("dati"));
    std::filesystem::remove_all(Drive.at("work"));
    std::filesystem::remove(Drive.at("BOX.CNX"));
  }
}

// Names that cannot be saved: the message, nothing written, the project
// still changed. Another drive names the drive the last existence test
// examined (here C:, where start-up looked); a directory typed comes back
// as a pattern, which names no file.
TEST_F(ProjectActions, NamesThatCannotBeSaved) {
  struct Case {
    std::string Typed, Message;
  };
  const Case cases[] = {
      {"A:\\BOX.CNX", "drive C: non accessibile"},
      {"C:\\PROG\\", "nome del file errato"},
      {"C:\\PROG\\A?.CNX", "nome del file errato"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    again();
    Drive.makeDir("prog");
    record::markComputed(2);
    enter(c.Typed);
    Console.keys("x");  // the message's key
    EXPECT_EQ(save(2), End::Menu);
    expectMessage(c.Message);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_TRUE(Drive.names("prog").empty());
    std::filesystem::remove_all(Drive.at("prog"));
  }
}

// A path longer than 255 characters cannot be written into the file: the
// save is refused before anything is written, with a message that says why
// and shows the end of the path.
TEST_F(ProjectActions, SaveUnderAPathTooLongForTheFile) {
  std::string dir = "C:\\", host;
  for (int i = 0; i < 28; ++i) {
    dir += "DDDDDDDD\\";
    host += "dddddddd/";
  }
  Drive.makeDir(host);
  Project.ProjectDir = dir;
  record::markComputed(2);
  enter("BOX");
  Console.keys("x");
  EXPECT_EQ(save(2), End::Menu);
  EXPECT_EQ(Project.ProjectPath, dir + "BOX.CNX");
  expectMessage("percorso troppo lungo ..." + (dir + "BOX.CNX").substr(dir.size() + 7 - 55));
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_TRUE(Drive.names(host).empty());
}

// Each failure caused for real: the old file as it was, byte for byte, no
// temporary file left, the message for the error, the project still changed.
TEST_F(ProjectActions, FailedSavesLeaveTheOldFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* What;
    std::function<bool(test_support::TempDrive&)> Prepare;  // false: cannot be made here
    std::string Dir, Host, Message;
    bool AsNobody = false;
  };
  const std::string old = WorkedExample;
  const Case cases[] = {
      {"a full file system",
       [&old](test_support::TempDrive& d) {
         if (!d.mountTmpfs("small", "64k")) return false;
         d.makeFile("small/BOX.CNX", old);
         d.fill("small");
         return true;
       },
       "C:\\SMALL\\", "small", "spazio su disco C: insufficiente"},
      {"a read-only file system",
       [&old](test_support::TempDrive& d) {
         if (!d.mountTmpfs("ro", "64k")) return false;
         d.makeFile("ro/BOX.CNX", old);
         return d.remountReadOnly("ro");
       },
       "C:\\RO\\", "ro", "disco C: protetto dalla scrittura"},
      {"a missing directory", [](test_support::TempDrive&) { return true; }, "C:\\NODIR\\", "",
       "percorso C:\\NODIR\\BOX.CNX non esistente"},
      {"a directory we may not write",
       [&old](test_support::TempDrive& d) {
         d.makeDir("locked");
         d.makeFile("locked/BOX.CNX", old);
         fs::permissions(d.at(), fs::perms(0755));
         fs::permissions(d.at("locked"), fs::perms(0555));
         return true;
       },
       "C:\\LOCKED\\", "locked", "disco C: protetto dalla scrittura", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    test_support::TempDrive& drive = Drive;
    if (!c.Prepare(drive)) {
      ADD_FAILURE() << "cannot be made here (mount refused?)";
      continue;
    }
    const std::vector<std::string> before = c.Host.empty() ? drive.names() : drive.names(c.Host);
    storage::testing::fillProject(Project, 3);
    record::markComputed(3);
    Project.ProjectDir = c.Dir;
    Project.ProjectName = "BOX.CNX";
    Console.keys("\r");
    Console.keys("x");
    End end;
    {
      std::optional<test_support::AsNobody> nobody;  // permissions do not stop root
      if (c.AsNobody) nobody.emplace();
      end = save(2);
    }
    EXPECT_EQ(end, End::Menu);
    expectMessage(c.Message);
    EXPECT_EQ(Project.ProjectModified, 1);
    if (!c.Host.empty()) {
      EXPECT_EQ(drive.contents(c.Host + "/BOX.CNX"), old);
    }
    EXPECT_EQ(c.Host.empty() ? drive.names() : drive.names(c.Host), before);
  }
}

TEST_F(ProjectActions, LoadReadsAndShowsTheProject) {
  Drive.makeDir("prog");
  storage::testing::fillProject(Project, 4);
  const ProjectRecord written = Project;
  storage::writeProjectFile("C:\\PROG\\BOX.CNX");
  again();
  Drive.makeFile("prog/OTHER.CNX", "x");
  Project.ProjectDir = "C:\\PROG\\";
  enter("BOX.CNX");  // a bare name: in ProjectDir, whatever the current directory
  EXPECT_EQ(act(loadProject), End::Menu);
  // The chooser listed ProjectDir, and gave the screen back.
  const platform::VideoMemory* chooser = nullptr;
  for (const platform::VideoMemory& s : Console.Shown)
    if (!chooser && textAt(s, 2, 1, 25) == "CARICA PROGETTO |C:\\PROG\\") chooser = &s;
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(textAt(*chooser, 25, 1, 22), "Nome file |C:\\PROG\\*.*");
  EXPECT_NE(textAt(*chooser, 4, 1, 80).find("BOX     .CNX"), std::string::npos);

  storage::testing::expectAsWritten(written, Project);
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(Project.ProjectName, "BOX.CNX");
  EXPECT_EQ(Project.ProjectDir, "C:\\PROG\\");
  // Shown as its type, the path rebuilt, Esc no longer allowed, the status
  // line cleared.
  EXPECT_EQ(LastShown.Type, 4);
  EXPECT_EQ(LastShown.Path, "C:\\PROG\\BOX.CNX");
  EXPECT_EQ(LastShown.ExitAllowed, 0);
  EXPECT_EQ(LastShown.StatusLine, std::string(80, ' '));
}

// A file of version 0.9 has no panel table: the one in the record stays.
// Three sections write three section lines, and SecL[1] once more.
TEST_F(ProjectActions, VersionNineAndThreeSections) {
  Drive.makeFile("OLD.CNX", storage::testing::crlfLines({"\"0.9\",3", "\"C:\\OLD.CNX\",45,0,38.5",
                                                         "0,1,0,0,0", "0,0,3,2", "50,100", "60,80",
                                                         "70,60", "100,0,0,0,1,0", "1,0,0"}));
  Project.NPan = 2;
  Project.PanL = {10, 20, 30};
  Project.PanS = {1, 2, 3};
  enter("C:\\OLD.CNX");
  EXPECT_EQ(act(loadProject), End::Menu);
  EXPECT_EQ(LastShown.Type, 3);
  EXPECT_EQ(Project.Vb, 45);
  EXPECT_EQ(Project.SecD[3], 70);
  EXPECT_EQ(Project.SecL[1], 100);
  EXPECT_EQ(Project.NPan, 2);
  EXPECT_EQ(Project.PanL[2], 30);
  EXPECT_EQ(Project.PanS[0], 1);

  // Saved again: the version now, the same sections, the panels kept.
  Project.ProjectModified = 1;
  tk::Input.ExitAllowed = 1;  // as the menu runs "salva..."
  Console.keys("\r");
  EXPECT_EQ(save(2), End::Menu);
  EXPECT_EQ(Drive.names(), std::vector<std::string>{"OLD.CNX"});
  EXPECT_EQ(Drive.contents("OLD.CNX"),
            storage::testing::crlfLines({"\"1.0\",3", "\"C:\\OLD.CNX\",45,0,38.5", "0,1,0,0,0",
                                         "0,0,3,2", "50,100", "60,80", "70,60", "100,0,0,0,1,0",
                                         "1,0,0", "2", "10,1", "20,2", "30,3"}));
}

TEST_F(ProjectActions, EscInTheChooser) {
  Drive.makeFile("OTHER.CNX");  // the listing of an empty directory fails
  Project.ProjectDir = "";
  Project.ProjectName = "BOX.CNX";
  Project.ProjectPath = "C:\\BOX.CNX";
  record::markComputed(2);
  Project.Vb = 40;
  Console.key(dos::Esc);
  EXPECT_EQ(act(loadProject), End::Menu);
  EXPECT_EQ(tk::Input.ExitAllowed, 0);
  EXPECT_EQ(Project.ProjectDir, "C:\\");  // from DataDir
  EXPECT_EQ(Project.ProjectPath, "C:\\BOX.CNX");
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_EQ(Project.Vb, 40);
  EXPECT_EQ(LastShown.Type, 0);
}

// A file missing or empty: the message, the values kept, the project's
// entries of the menu gone; the empty file is still there.
TEST_F(ProjectActions, MissingOrEmptyFile) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    again();
    Drive.makeFile("OTHER.CNX");
    if (empty) Drive.makeFile("NONE.CNX", "");
    record::markComputed(3);
    Project.Vb = 40;
    enter("C:\\NONE.CNX");
    Console.keys("x");
    EXPECT_EQ(act(loadProject), End::Menu);
    expectMessage("file C:\\NONE.CNX non trovato");
    EXPECT_TRUE(statusLineBlank()) << dump();
    EXPECT_EQ(Project.ProjectPresent, 0);
    EXPECT_EQ(Project.ProjectModified, 0);
    EXPECT_EQ(Project.ErrorCode, common::Err::FileNotFound);
    EXPECT_EQ(Project.ProjectType, 3);
    EXPECT_EQ(Project.Vb, 40);
    EXPECT_EQ(tk::Input.ExitAllowed, 0);
    EXPECT_EQ(Drive.exists("NONE.CNX"), empty);
    shell::fillMainMenu();
    for (int entry : {2, 3, 4}) EXPECT_EQ(tk::ItemTable[entry - 1].ItemKind, 0) << entry;
  }
}

// A file that stops matching: its message, the flags as before the load,
// the values read until then in the record, the type the file's.
TEST_F(ProjectActions, FileThatDoesNotMatch) {
  const std::string head = "\"1.0\",4\r\n\"C:\\BAD.CNX\",55,2,3\r\n4,5,6,0,0\r\n";
  struct Case {
    const char* What;
    std::string Text;
    int Type;
    Real Vb;
  };
  const Case cases[] = {
      {"ends in the section table", head + "7,8,3,2\r\n11,12\r\n13,14\r\n", 4, 55},
      {"2000 sections", head + "7,8,2000,2\r\n", 4, 55},
      {"panel index 60", head + "7,8,0,2\r\n1,2,3,4,5,6\r\n7,8,9\r\n60\r\n", 4, 55},
      {"a number that is none", head + "7,8,1,2\r\n1,2\r\n3,4,5,6,7,8\r\n9,1O,11\r\n", 4, 55},
      {"no project file at all", "MZ\x90\x00\x03", 3, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    Drive.makeFile("BAD.CNX", c.Text);
    record::markComputed(3);
    Project.Vb = 40;
    enter("C:\\BAD.CNX");
    Console.keys("x");
    EXPECT_EQ(act(loadProject), End::Menu);
    expectMessage("file C:\\BAD.CNX incompatibile con Canalix");
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_EQ(Project.ProjectType, c.Type);
    EXPECT_EQ(Project.Vb, c.Vb);
    EXPECT_EQ(LastShown.Type, 0);
  }
}

// The program itself, started afresh: a project of each type saved before
// comes back whole and is shown as its type.
class ProjectProgram : public ProjectActions {
 protected:
  bool start() {
    Project = ProjectRecord{};  // as the program finds it, before any seeding
    return run([] { shell::run(); });
  }
  static bool menuEntryDimmed(const platform::VideoMemory& s, int entry) {
    for (int col = 10; col < 38; ++col)
      if (s.attrAt(3 + entry, col) != 0x78) return false;
    return true;
  }
};

TEST_F(ProjectProgram, EveryTypeSavedComesBackAfterAFreshStart) {
  Drive.makeDir("prog");
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    again();
    storage::testing::fillProject(Project, type);
    record::markComputed(type);
    const std::string path = "C:\\PROG\\T" + std::to_string(type) + ".CNX";
    enter(path);
    ASSERT_EQ(save(2), End::Menu);
    const ProjectRecord written = Project;

    again();
    Console.keys("x\r");  // the title screen's key, then "carica..."
    enter(path);
    EXPECT_FALSE(start());
    storage::testing::expectAsWritten(written, Project);
    EXPECT_EQ(LastShown.Type, type);
    EXPECT_EQ(LastShown.Path, path);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 0);
    // Back at the menu, the project's entries enabled.
    EXPECT_FALSE(menuEntryDimmed(platform::Screen, 2)) << dump();
    EXPECT_EQ(tk::Input.ExitAllowed, 0);
  }
}

TEST_F(ProjectProgram, AMissingFileTakesTheProjectEntriesAway) {
  Drive.makeFile("GOOD.CNX", WorkedExample);
  Console.keys("x\r");
  enter("C:\\GOOD.CNX");
  Console.keys("\r");  // "carica..." again
  enter("C:\\NONE.CNX");
  Console.keys("x");  // the message's key
  EXPECT_FALSE(start());
  const platform::VideoMemory* message = shownOnStatusLine("file C:\\NONE.CNX non trovato");
  ASSERT_NE(message, nullptr) << dump();
  // Before the message the project's entries were there, after it not.
  bool enabledBefore = false;
  for (const platform::VideoMemory& s : Console.Shown) {
    if (&s == message) break;
    if (textAt(s, 3, 16, 19) == "CONDOTTO DI ACCORDO" && !menuEntryDimmed(s, 2))
      enabledBefore = true;
  }
  EXPECT_TRUE(enabledBefore);
  ASSERT_EQ(textAt(3, 16, 19), "CONDOTTO DI ACCORDO") << dump();
  for (int entry : {2, 3, 4}) EXPECT_TRUE(menuEntryDimmed(platform::Screen, entry)) << entry;
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(Project.Dt, 80);  // the values of the project loaded before
}

}  // namespace
}  // namespace shell
