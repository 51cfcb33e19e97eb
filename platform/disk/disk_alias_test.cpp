// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk/disk.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "platform/disk/disk_testing.hpp"

namespace platform::disk {
namespace {

using common::errorNumberOf;

// Aliases of real folders, over runs and beside folders that come and go.

// What a fresh run of the disk service, in a process of its own started
// anew (C: the host root again, then the drive mounted as a program
// would), gives for `look`.
std::string inAnotherRun(const std::string& root, const std::function<std::string()>& look) {
  int out[2];
  if (::pipe(out) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    std::string answer;
    try {
      reset();
      mount(root, root);
      answer = look();
    } catch (const common::NumberedError& e) {
      answer = "error " + std::to_string(e.number());
    }
    ssize_t written = ::write(out[1], answer.data(), answer.size());
    ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "(the other run failed)";
}

// Started in /mnt/projects-b, a save proposes C:\MNT\PR~YLEGN\DEFAULT.CNX;
// folders created and removed beside it meanwhile never make that path lead
// elsewhere, in this run or the next.
TEST_F(DiskTest, AnAliasNamesTheSameFolderWhateverComesAndGoesBesideIt) {
  makeDir("mnt/projects-b");
  enter("mnt/projects-b");
  const std::string proposed = "C:\\" + currentDirectory() + "\\DEFAULT.CNX";
  ASSERT_EQ(proposed, "C:\\MNT\\PR~YLEGN\\DEFAULT.CNX");

  struct Step {
    const char* What;
    std::function<void()> Change;
  };
  const Step steps[] = {
      {"projects-a created", [&] { makeDir("mnt/projects-a"); }},
      {"projects-c created", [&] { makeDir("mnt/projects-c"); }},
      {"Projects-B created", [&] { makeDir("mnt/Projects-B"); }},
      {"projects-a removed", [&] { ::rmdir(at("mnt/projects-a").c_str()); }},
      {"projects-a back, projects-c removed",
       [&] {
         makeDir("mnt/projects-a");
         ::rmdir(at("mnt/projects-c").c_str());
       }},
  };
  auto listing = [] {
    std::string names;
    for (const Entry& e : findFiles("\\MNT\\*.*")) names += e.Name + " ";
    return names;
  };
  for (const Step& step : steps) {
    step.Change();
    EXPECT_EQ(currentDirectory(), "MNT\\PR~YLEGN") << step.What;
    EXPECT_EQ(hostPath(proposed), at("mnt/projects-b/DEFAULT.CNX")) << step.What;
    EXPECT_NE(listing().find(" PR~YLEGN "), std::string::npos) << step.What;
  }
  save(proposed, "saved");
  EXPECT_EQ(contents("mnt/projects-b/DEFAULT.CNX"), "saved");
  EXPECT_EQ(names("mnt/projects-a"), std::vector<std::string>{});

  // The next run, with the folders as they are now, lists them as this one
  // does and takes the stored path to the same folder.
  EXPECT_EQ(inAnotherRun(Root, listing), listing());
  EXPECT_EQ(inAnotherRun(Root, [&] { return hostPath(proposed); }),
            at("mnt/projects-b/DEFAULT.CNX"));
}

// The current directory is the folder it was when taken, not a DOS text
// resolved again: a folder that comes to share its alias makes the alias
// useless, never the current directory another one.
TEST_F(DiskTest, TheCurrentDirectoryStaysTheFolderItWasWhenTaken) {
  makeDir("project folder 6636");
  makeFile("project folder 6636/box.cnx", "mine");
  enter("project folder 6636");
  ASSERT_EQ(currentDirectory(), "PR~GRTOS");

  makeDir("project folder 14593");  // its alias is PR~GRTOS as well
  makeFile("project folder 14593/box.cnx", "theirs");
  EXPECT_EQ(errorNumberOf([] { hostPath("\\PR~GRTOS\\BOX.CNX"); }), 76);
  EXPECT_EQ(hostPath("BOX.CNX"), at("project folder 6636/box.cnx"));
  EXPECT_EQ(fileLength("BOX.CNX"), 4);
  save("NEW.CNX", "new");
  EXPECT_EQ(contents("project folder 6636/NEW.CNX"), "new");
  EXPECT_EQ(findFiles("*.CNX"), (std::vector<Entry>{{"BOX.CNX", false, 4}, {"NEW.CNX", false, 3}}));
  EXPECT_EQ(currentDirectory(), "PR~GRTOS");

  std::filesystem::remove_all(at("project folder 14593"));
  EXPECT_EQ(hostPath("\\PR~GRTOS\\BOX.CNX"), at("project folder 6636/box.cnx"));
}

// Two entries of one directory with the same alias: both are listed, and
// the alias is refused wherever it is typed, as a missing folder (76) or
// file (53); nothing is read, written or created through it. Each still
// answers to its full host name, and once one is gone the alias is the
// other's again.
TEST_F(DiskTest, AnAliasTwoEntriesShareIsRefused) {
  struct Case {
    const char* Dir;
    std::string First, Second, Alias;
    bool Folders;
  };
  const Case cases[] = {
      {"folders", "project folder 6636", "project folder 14593", "PR~GRTOS", true},
      {"files", "long project 5550.cnx", "long project 7422.cnx", "LO~PYKMU.CNX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dir);
    const std::string dir = c.Dir, dos = "\\" + upperText(c.Dir) + "\\";
    makeDir(dir);
    for (const std::string& name : {c.First, c.Second}) {
      if (c.Folders) {
        makeDir(dir + "/" + name);
        makeFile(dir + "/" + name + "/x.cnx", name);
      } else {
        makeFile(dir + "/" + name, name);
      }
    }
    const std::vector<std::string> before = names(dir);
    const int error = c.Folders ? 76 : 53;

    const std::vector<Entry> listed = findFiles(dos + "*.*");
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [&](const Entry& e) { return e.Name == c.Alias; }),
              2);
    const std::string typed = dos + c.Alias;
    EXPECT_EQ(errorNumberOf([&] { hostPath(typed); }), error);
    EXPECT_EQ(errorNumberOf([&] { InputFile in(typed); }), error);
    EXPECT_EQ(errorNumberOf([&] { save(typed, "lost"); }), error);
    EXPECT_EQ(fileLength(typed), -1);
    if (c.Folders) {
      EXPECT_EQ(errorNumberOf([&] { hostPath(typed + "\\X.CNX"); }), 76);
      EXPECT_EQ(errorNumberOf([&] { save(typed + "\\X.CNX", "lost"); }), 76);
      EXPECT_EQ(errorNumberOf([&] { findFiles(typed + "\\*.*"); }), 76);
    }
    EXPECT_EQ(names(dir), before);
    for (const std::string& name : {c.First, c.Second})
      EXPECT_EQ(hostPath(dos + name), at(dir + "/" + name));

    std::filesystem::remove_all(at(dir + "/" + c.Second));
    EXPECT_EQ(hostPath(typed), at(dir + "/" + c.First));
  }
}

}  // namespace
}  // namespace platform::disk
