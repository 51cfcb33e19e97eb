// SPDX-License-Identifier: GPL-3.0-or-later
// "carica...", "salva..." and "nuovo nome..." on the scripted console over
// real files of a temporary drive: the dialogs, the messages, the flags,
// the files written, and what a failure leaves.
#include "shell/project_actions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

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
      {"a bare name when ProjectDir is gone", "C:\\GONE\\", "C:\\DATI\\", "work", "BOX",
       "dati/BOX.CNX", "C:\\DATI\\", "C:\\DATI\\BOX.CNX"},
      {"a full path", "C:\\PROG\\", "", "work", "C:\\DATI\\BOX.CNX", "dati/BOX.CNX", "C:\\DATI\\",
       "C:\\DATI\\BOX.CNX"},
      {"\"/\" typed for \"\\\"", "C:\\PROG\\", "", "work", "c:/dati/box", "dati/BOX.CNX",
       "C:\\DATI\\", "C:\\DATI\\BOX.CNX"},
      {"\"/\" in a folder of ProjectDir", "C:\\WORK\\", "", "", "prog/box", "work/prog/BOX.CNX",
       "C:\\WORK\\PROG\\", "C:\\WORK\\PROG\\BOX.CNX"},
  };
  std::vector<std::string> notMade;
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
// still changed. Another drive is named in its message, as the save looked
// there; a directory typed comes back as a pattern, which names no file.
TEST_F(ProjectActions, NamesThatCannotBeSaved) {
  struct Case {
    std::string Typed, Message;
  };
  const Case cases[] = {
      {"A:\\BOX.CNX", "drive A: non accessibile"},
      {"D:\\X", "drive D: non accessibile"},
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
  std::vector<std::string> notMade;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    test_support::TempDrive& drive = Drive;
    if (!c.Prepare(drive)) {
      // Only root may mount; root must be able to.
      if (::geteuid() == 0) ADD_FAILURE() << "cannot be made here (mount refused?)";
      notMade.push_back(c.What);
      continue;
    }
    const std::vector<std::string> before = c.Host.empty() ? drive.names() : drive.names(c.Host);
    storage::testing::fillProject(Project, 3);
    record::markComputed(3);
    Project.ProjectName = "BOX.CNX";
    enter(c.Dir + "BOX.CNX");
    if (!c.Host.empty()) Console.keys("s");  // the old file replaced: yes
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
  if (!notMade.empty())
    GTEST_SKIP() << "needs root, to mount a file system: " << notMade.size()
                 << " of the cases not run (" << notMade.front() << ")";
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
  // Written elsewhere once: the message names the file chosen, not the
  // path that the file holds.
  const std::string head = "\"1.0\",4\r\n\"C:\\ALTROVE\\VECCHIO.CNX\",55,2,3\r\n4,5,6,0,0\r\n";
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
    EXPECT_EQ(Project.ProjectPath, "C:\\BAD.CNX");
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(Project.ProjectModified, 1);
    EXPECT_EQ(Project.ProjectType, c.Type);
    EXPECT_EQ(Project.Vb, c.Vb);
    EXPECT_EQ(LastShown.Type, 0);
  }
}

// After a failed load or save, the next "carica..." and "salva..." start
// from the last folder that exists: ProjectDir, else DataDir, else the
// current directory. A folder typed wrong no longer fails them at once.
TEST_F(ProjectActions, AfterAFailureTheNextStartsFromAFolderThatExists) {
  struct Case {
    const char* What;
    bool Load;
    std::string Typed, Message;
    bool DataDirThere;
    std::string Next;  // the folder the next load lists and the next save proposes
  };
  const Case cases[] = {
      {"a load from a folder typed wrong", true, "many\\p1",
       "file C:\\PROG\\MANY\\P1.CNX non trovato", true, "C:\\DATI\\"},
      {"a load of a missing file", true, "none", "file C:\\PROG\\NONE.CNX non trovato", true,
       "C:\\PROG\\"},
      {"a save to a missing folder", false, "c:\\nodir\\box",
       "percorso C:\\NODIR\\BOX.CNX non esistente", true, "C:\\DATI\\"},
      {"a save to a missing folder, DataDir gone too", false, "nodir\\box",
       "percorso C:\\PROG\\NODIR\\BOX.CNX non esistente", false, "C:\\WORK\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    Drive.makeDir("work");
    Drive.makeDir("prog");
    Drive.makeFile("prog/P1.CNX", WorkedExample);
    std::filesystem::remove_all(Drive.at("dati"));
    if (c.DataDirThere) Drive.makeDir("dati");
    Drive.enter("work");
    Project.DataDir = "C:\\DATI\\";
    Project.ProjectDir = "C:\\PROG\\";
    record::markComputed(2);
    enter(c.Typed);
    Console.keys("x");  // the message's key
    EXPECT_EQ(c.Load ? act(loadProject) : save(2), End::Menu);
    expectMessage(c.Message);

    // Both actions again, each ended with Esc where it proposes its folder.
    tk::Input.ExitAllowed = 1;
    Console.Shown.clear();
    Console.key(dos::Esc);
    EXPECT_EQ(act(loadProject), End::Menu);
    ASSERT_NE(shownOnStatusLine("Nome file |" + c.Next + "*.*"), nullptr) << dump();
    EXPECT_EQ(Project.ProjectDir, c.Next);
    tk::Input.ExitAllowed = 1;
    Project.ProjectPresent = 1;
    Console.key(dos::Esc);
    EXPECT_EQ(save(2), End::Menu);
    ASSERT_NE(shownOnStatusLine("Nome file |" + c.Next + Project.ProjectName), nullptr) << dump();
  }
}

// Saving onto a file that exists asks first, unless it is the project's
// own file (last loaded from or saved to) and still holds a project of its
// type. "no" or Esc writes nothing and leaves the project unsaved, under
// the name it had.
TEST_F(ProjectActions, OverwritingAsksFirst) {
  const std::string other = WorkedExample;  // a rectangular section, type 2
  struct Case {
    const char* What;
    int Type;                         // of the project saved
    bool Own;                         // CASSA.CNX loaded first
    std::string Meanwhile;            // CASSA.CNX written over by another after the load
    std::vector<std::string> Answer;  // empty: no question
    bool Written;
  };
  const Case cases[] = {
      {"another project's file: si", 5, false, "", {"s"}, true},
      {"another project's file: no", 5, false, "", {"n"}, false},
      {"another project's file: Esc", 5, false, "", {dos::Esc}, false},
      {"another project's file of the same type", 2, false, "", {"\r"}, true},
      {"the project's own file", 2, true, "", {}, true},
      {"the own file, the project now of another type", 5, true, "", {"n"}, false},
      {"the own file, since holding another type",
       2,
       true,
       storage::testing::crlfLines({"\"1.0\",3", "\"C:\\CASSA.CNX\",1,2,3"}),
       {"s"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    Drive.makeFile("CASSA.CNX", other);
    Drive.makeFile("ALTRO.CNX", other);
    if (c.Own) {
      enter("cassa");
      ASSERT_EQ(act(loadProject), End::Menu);
      ASSERT_EQ(LastShown.Type, 2);
      tk::Input.ExitAllowed = 1;
      if (!c.Meanwhile.empty()) Drive.makeFile("CASSA.CNX", c.Meanwhile);
    } else {
      Project.ProjectName = "ALTRO.CNX";
    }
    const std::string before = Drive.contents("CASSA.CNX");
    storage::testing::fillProject(Project, c.Type);
    record::markComputed(c.Type);
    Console.Shown.clear();
    enter("cassa");
    for (const std::string& k : c.Answer) Console.key(k);
    EXPECT_EQ(save(2), End::Menu);
    EXPECT_EQ(Console.keysLeft(), 0u);

    const platform::VideoMemory* asked = shownOnStatusLine("file esistente: sostituire ?");
    ASSERT_EQ(asked != nullptr, !c.Answer.empty()) << dump();
    if (asked) {
      // "OK ?" in the middle of the screen, "si" highlighted first.
      EXPECT_EQ(textAt(*asked, 11, 32, 18), "┌──────OK ?──────┐");
      EXPECT_EQ(textAt(*asked, 13, 33, 16), " √    si    (s) ");
      EXPECT_EQ(asked->attrAt(13, 33), tk::textAttr(15, 0));
      EXPECT_EQ(textAt(*asked, 25, 1, 45), "file esistente: sostituire ?                 ");
    }
    const std::string after = Drive.contents("CASSA.CNX");
    if (c.Written) {
      EXPECT_NE(after, before);
      EXPECT_EQ(after.substr(0, 9), "\"1.0\"," + std::to_string(c.Type) + "\r\n");
      EXPECT_EQ(Project.ProjectModified, 0);
      EXPECT_EQ(Project.ProjectName, "CASSA.CNX");
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(Project.ProjectModified, 1);
      EXPECT_EQ(Project.ProjectName, c.Own ? "CASSA.CNX" : "ALTRO.CNX");
      EXPECT_EQ(Project.ProjectPath, "C:\\" + Project.ProjectName);
    }
    EXPECT_EQ(Drive.names(), (std::vector<std::string>{"ALTRO.CNX", "CASSA.CNX"}));
    EXPECT_TRUE(statusLineBlank()) << dump();
    EXPECT_EQ(tk::Windows.OpenWindows, 0);

    // Saved once, the file is the project's own: no question the next time.
    if (c.Written) {
      Project.ProjectModified = 1;
      Console.Shown.clear();
      Console.keys("\r");
      EXPECT_EQ(save(2), End::Menu);
      EXPECT_EQ(shownOnStatusLine("file esistente: sostituire ?"), nullptr);
      EXPECT_EQ(Project.ProjectModified, 0);
    }
  }
}

// An empty file is a file all the same: saving onto one that is not the
// project's own asks first, and so does saving onto the own file once it
// was emptied; "no" leaves it empty and the project unsaved.
TEST_F(ProjectActions, AnEmptyFileIsAskedAboutAsAnyOther) {
  struct Case {
    const char* What;
    bool Own;  // CASSA.CNX loaded first, then emptied
    std::string Answer;
    bool Written;
  };
  const Case cases[] = {
      {"an empty file of another name: no", false, "n", false},
      {"an empty file of another name: si", false, "s", true},
      {"the own file, emptied since: no", true, "n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    Drive.makeFile("CASSA.CNX", c.Own ? WorkedExample : "");
    if (c.Own) {
      enter("cassa");
      ASSERT_EQ(act(loadProject), End::Menu);
      ASSERT_EQ(LastShown.Type, 2);
      tk::Input.ExitAllowed = 1;
      Drive.makeFile("CASSA.CNX", "");
    } else {
      Project.ProjectName = "ALTRO.CNX";
    }
    storage::testing::fillProject(Project, 2);
    record::markComputed(2);
    Console.Shown.clear();
    enter("cassa");
    Console.key(c.Answer);
    EXPECT_EQ(save(2), End::Menu);
    EXPECT_EQ(Console.keysLeft(), 0u);
    EXPECT_NE(shownOnStatusLine("file esistente: sostituire ?"), nullptr) << dump();
    const std::string after = Drive.contents("CASSA.CNX");
    if (c.Written) {
      EXPECT_EQ(after.substr(0, 9), "\"1.0\",2\r\n");
      EXPECT_EQ(Project.ProjectModified, 0);
    } else {
      EXPECT_EQ(after, "");
      EXPECT_EQ(Project.ProjectModified, 1);
      EXPECT_EQ(Project.ProjectName, c.Own ? "CASSA.CNX" : "ALTRO.CNX");
    }
    EXPECT_EQ(Drive.names(), std::vector<std::string>{"CASSA.CNX"});
  }
}

// The console of the warning's test: the scripted clock, and each screen
// shown with the time it was shown at.
class TimedConsole : public platform::ScriptedConsole {
 public:
  void present(const platform::VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    Shown.push_back({now(), screen});
  }
  // When a text first stood at the start of the status line; -1 never.
  double firstShown(const std::string& text) const {
    for (const auto& [time, screen] : Shown)
      if (textAt(screen, 25, 1, static_cast<int>(text.size())) == text) return time;
    return -1;
  }
  std::vector<std::pair<double, platform::VideoMemory>> Shown;
};

// The warning of a changed project stays 1.5 s before the name entry takes
// its line, or until a key, which the name entry then gets.
TEST_F(ProjectActions, TheWarningStaysUntilReadOrAKey) {
  struct Case {
    const char* What;
    double Pause;  // before the keys
    std::vector<std::string> Keys;
    double ShownMin, ShownMax;
    std::vector<std::string> Written;
  };
  const Case cases[] = {
      {"no key: 1.5 s", 5, {"\r"}, 1.5, 1.6, {"BOX.CNX"}},
      // The first key clears the field: it reached the name entry.
      {"a key at once", 0, {dos::CtrlHome, "n", "e", "w", "\r"}, 0, 0.5, {"BOX.CNX", "NEW.CNX"}},
      {"a key after a second", 1, {dos::Esc}, 1.0, 1.1, {"BOX.CNX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    TimedConsole timed;
    platform::setConsole(&timed);
    for (const std::string& name : Drive.names()) std::filesystem::remove(Drive.at(name));
    Drive.makeFile("BOX.CNX", WorkedExample);
    timed.key(dos::CtrlHome).keys("box\r");
    ASSERT_EQ(act(loadProject), End::Menu);
    tk::Input.ExitAllowed = 1;
    record::markComputed(2);
    timed.Shown.clear();
    if (c.Pause > 0) timed.pause(c.Pause);
    for (const std::string& k : c.Keys) timed.key(k);
    EXPECT_EQ(save(2), End::Menu);
    const double warned = timed.firstShown(Warning);
    const double named = timed.firstShown("Nome file |");
    ASSERT_GE(warned, 0);
    ASSERT_GE(named, 0);
    EXPECT_GE(named - warned, c.ShownMin);
    EXPECT_LE(named - warned, c.ShownMax);
    EXPECT_EQ(timed.keysLeft(), 0u);
    EXPECT_EQ(Drive.names(), c.Written);
    platform::setConsole(&Console);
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

// A listing in the chooser that fails names what it listed and its drive,
// not the path an earlier load left in the record nor the drive of
// start-up; the next "carica..." lists the project's folder again.
TEST_F(ProjectProgram, AFailedListingNamesThePathListed) {
  struct Case {
    const char* What;
    std::string Typed, Message;
  };
  const Case cases[] = {
      {"a folder typed wrong", "nodir\\*.*", "percorso C:\\PROG\\NODIR\\*.* non esistente"},
      {"a pattern that matches nothing", "*.zzz", "file C:\\PROG\\*.ZZZ non trovato"},
      {"a folder from the root", "\\nodir\\", "percorso \\NODIR\\*.* non esistente"},
      {"a drive that does not answer", "e:\\", "drive E: non accessibile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    again();
    Drive.makeDir("prog");
    Drive.makeFile("prog/P1.CNX", WorkedExample);
    Drive.enter("prog");
    Console.keys("x\r");  // the title screen's key, then "carica..."
    enter("p1");
    Console.keys("\r");  // "carica..." again
    enter(c.Typed);
    Console.keys("x\r");  // the message's key, then "carica..." once more
    EXPECT_FALSE(start());
    expectMessage(c.Message);
    EXPECT_EQ(LastShown.Type, 2);
    EXPECT_EQ(Project.ProjectPresent, 1);
    EXPECT_EQ(textAt(25, 1, 23), "Nome file |C:\\PROG\\*.* ") << dump();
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

// In English the title screen, the main menu, the chooser, a missing file's
// message and the question before a file is replaced stand in the Italian
// cells: every screen the same keys show has its frames where the Italian
// one has them, and the English texts stand at the Italian places.
TEST_F(ProjectProgram, TheScreensInEnglish) {
  struct Text {
    int Row, Col;
    std::string Text;
  };
  struct Case {
    const char* What;
    std::function<void()> Keys;
    std::vector<Text> English;
  };
  const Case cases[] = {
      {"the title screen",
       [] {},
       {{1, 44, "        CANALIX v1.0 - tuning ducts "},
        {12, 6, "Design of the tuning duct of vented boxes"},
        {15, 6, "A program for those who build their own loudspeakers:"},
        {20, 6, "Happy building and happy listening !"},
        {25, 25, "press a key to begin"}}},
      {"the main menu",
       [this] { Console.keys("x"); },
       {{3, 9, "┌──────    TUNING DUCT    ───────┐"},
        {4, 10, " √ load...                      "},
        {25, 1, " ↑  previous    ↓  next                       Enter  select"}}},
      {"the chooser",
       [this] { Console.keys("x\r"); },
       {{2, 1, "LOAD PROJECT |C:\\PROG\\"}, {25, 1, "File name |C:\\PROG\\*.* "}}},
      {"a missing file",
       [this] {
         Console.keys("x\r");
         enter("none");
       },
       {{25, 1, "file C:\\PROG\\NONE.CNX not found "}}},
      {"a file replaced",
       [this] {
         Console.keys("x\r");
         enter("p1");
         Console.key(dos::Down).keys("\r");  // "salva..."
         enter("other");
       },
       {{25, 1, "file exists: replace it ?"}, {13, 32, "│ √   yes    (y) │"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<platform::VideoMemory> italian;
    for (const bool english : {false, true}) {
      again();
      Drive.makeDir("prog");
      Drive.makeFile("prog/P1.CNX", WorkedExample);
      Drive.makeFile("prog/OTHER.CNX", WorkedExample);
      Drive.enter("prog");
      std::optional<test_support::InLanguage> language;
      if (english) language.emplace(platform::Language::English);
      c.Keys();
      EXPECT_FALSE(start());
      if (!english) {
        italian = Console.Shown;
        continue;
      }
      ASSERT_EQ(Console.Shown.size(), italian.size());
      for (std::size_t i = 0; i < italian.size(); ++i)
        EXPECT_EQ(test_support::frameDifferences(italian[i], Console.Shown[i]), "")
            << i << "\n"
            << test_support::screenText(Console.Shown[i]);
      // Each text on a screen shown (a message is gone once its key has
      // been read).
      for (const Text& t : c.English) {
        const int cells = static_cast<int>(platform::cp437(t.Text).size());
        bool found = false;
        for (const platform::VideoMemory& screen : Console.Shown)
          found = found || textAt(screen, t.Row, t.Col, cells) == t.Text;
        EXPECT_TRUE(found) << t.Text << "\n" << dump();
      }
    }
  }
}

}  // namespace
}  // namespace shell
