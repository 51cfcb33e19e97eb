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

// What DOS paths name on the host, the names a listing shows, the directory
// search, and the current directory.

// ---- resolution ----

TEST_F(DiskTest, ResolvesDosPaths) {
  makeFile("box.cnx");
  makeFile("a.b.c");
  makeDir("Prog");
  makeFile("Prog/Data.CNX");
  makeFile("Prog/Long File Name.cnx");
  makeDir("sub");
  makeDir("sub/inner");
  makeFile("sub/inner/x.txt");
  mount(Root, at("sub/inner"));

  struct Case {
    std::string Dos, Host;
  };
  const Case cases[] = {
      {"c:\\box.cnx", "box.cnx"},  // exact
      {"C:\\BOX.CNX", "box.cnx"},  // case-insensitive
      {"\\PROG\\DATA.CNX", "Prog/Data.CNX"},
      {"\\prog\\lo~es2ql.CNX", "Prog/Long File Name.cnx"},        // the alias, in any case
      {"\\Prog\\Long File Name.cnx", "Prog/Long File Name.cnx"},  // the full host name
      {"\\PROG\\long file name.CNX", "Prog/Long File Name.cnx"},
      {"\\AB~RCBSA.C", "a.b.c"},
      {"\\A.B.C", "a.b.c"},
      {"X.TXT", "sub/inner/x.txt"},  // from the current directory
      {"C:X.TXT", "sub/inner/x.txt"},
      {".\\X.TXT", "sub/inner/x.txt"},
      {"..\\..\\BOX.CNX", "box.cnx"},
      {"..\\..\\..\\..\\..\\BOX.CNX", "box.cnx"},  // never above the root
      {"\\..\\SUB\\.\\INNER\\..", "sub"},
      {"\\", ""},
      {"C:\\", ""},
      {"C:", "sub/inner"},
      {"", "sub/inner"},
      {"\\SUB\\", "sub"},
      {"\\SUB\\INNER\\", "sub/inner"},
      {"\\PROG\\NEW.CNX", "Prog/NEW.CNX"},  // a new file: as typed
      {"\\prog\\new.cnx", "Prog/new.cnx"},
      {"\\PROG\\NEW.", "Prog/NEW"},  // DOS reads "NEW." as NEW
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.Dos), at(c.Host)) << c.Dos;
}

// Host names that fold onto one DOS name: the first in byte order (the
// all-capitals one, when there is one) answers to it, as the listing shows
// it; each other answers to the alias the listing shows for it. Reading and
// saving through a shown name reach that file and leave the others alone.
TEST_F(DiskTest, NamesThatFoldTogetherAnswerAsTheListingShowsThem) {
  struct Case {
    std::vector<std::string> Host;
    std::vector<std::pair<std::string, std::string>> Listed;  // shown name, host name it reaches
  };
  const Case cases[] = {
      {{"box2.cnx", "Box2.cnx"}, {{"BOX2.CNX", "Box2.cnx"}, {"BO~OJ8I6.CNX", "box2.cnx"}}},
      {{"box2.cnx", "BOX2.CNX", "Box2.cnx"},
       {{"BOX2.CNX", "BOX2.CNX"}, {"BO~4K1F9.CNX", "Box2.cnx"}, {"BO~OJ8I6.CNX", "box2.cnx"}}},
  };
  auto read = [](const std::string& dosPath) {
    InputFile in(dosPath);
    std::string text;
    for (int c = in.get(); c != -1; c = in.get()) text += static_cast<char>(c);
    return text;
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string dir = "case" + std::to_string(i), dos = "\\CASE" + std::to_string(i) + "\\";
    makeDir(dir);
    for (const std::string& host : c.Host) makeFile(dir + "/" + host, host);  // each holds its name

    std::vector<std::string> listed;
    for (const Entry& e : findFiles(dos + "*.CNX")) listed.push_back(e.Name);
    std::vector<std::string> expected;
    for (const auto& [shown, host] : c.Listed) expected.push_back(shown);
    EXPECT_EQ(listed, expected) << dir;
    for (const auto& [shown, host] : c.Listed) {
      EXPECT_EQ(hostPath(dos + shown), at(dir + "/" + host)) << shown;
      EXPECT_EQ(read(dos + shown), host) << shown;
    }

    // A save through each shown name replaces the file it reaches, no other.
    for (const auto& [shown, host] : c.Listed) save(dos + shown, "saved as " + shown);
    for (const auto& [shown, host] : c.Listed)
      EXPECT_EQ(contents(dir + "/" + host), "saved as " + shown) << shown;
    std::vector<std::string> hosts = c.Host;
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(names(dir), hosts) << dir;
  }

  // Typed in any case the name is the same; the exact host name comes first.
  struct Typed {
    std::string Dos, Host;
  };
  const Typed typed[] = {{"\\CASE0\\bOx2.CnX", "case0/Box2.cnx"},
                         {"\\case0\\bo~oj8i6.cnx", "case0/box2.cnx"},
                         {"\\CASE0\\box2.cnx", "case0/box2.cnx"},
                         {"\\CASE1\\Box2.Cnx", "case1/BOX2.CNX"},
                         {"\\CASE1\\Box2.cnx", "case1/Box2.cnx"}};
  for (const Typed& t : typed) EXPECT_EQ(hostPath(t.Dos), at(t.Host)) << t.Dos;
}

// In a folder of many files a name not there in the case typed is looked
// up by its spellings, in a small one through the listing: both answer
// alike. Each typed name reaches the same host name, with the same length,
// and the listing and the DOS paths are the same, in a folder of a few
// entries and in the same entries among 3000 others.
TEST_F(DiskTest, ALargeFolderAnswersAsASmallOne) {
  const std::vector<std::string> files = {"box.cnx", "Cana10.def", "cANA10.DEF", "DUP.CNX",
                                          "dup.cnx", "Dup.cnx",    "readme"};
  struct Typed {
    std::string Dos, Host;  // Host empty: not there
  };
  const Typed typed[] = {
      {"BOX.CNX", "box.cnx"},       {"CANA10.DEF", "Cana10.def"},
      {"cana10.def", "Cana10.def"}, {"DUP.CNX", "DUP.CNX"},
      {"dup.cnx", "dup.cnx"},       {"DuP.CnX", "DUP.CNX"},
      {"README.", "readme"},        {"SUB\\", "Sub"},
      {"sub\\X.CNX", ""},           {"MISSING.DEF", ""},
      {"WOOF30ST.TMP", ""},
  };
  // What the folder answers, its own path left out.
  auto answers = [&](const std::string& dir) {
    enter(dir);
    const std::string dos = dosPathOf(at(dir));
    std::string seen;
    for (const Typed& t : typed) {
      const std::string host = hostPath(t.Dos);
      if (!t.Host.empty()) {
        EXPECT_EQ(host, at(dir + "/" + t.Host)) << dir << " " << t.Dos;
      }
      seen += t.Dos + " -> " + host.substr(at(dir).size()) + " " +
              std::to_string(fileLength(t.Dos)) + "\n";
    }
    for (const Entry& e : findFiles("*.*"))
      if (!e.Name.starts_with("ME~")) seen += e.Name + " ";
    for (const std::string& name : files)
      seen += dosPathOf(at(dir + "/" + name)).substr(dos.size()) + " ";
    return seen;
  };
  for (const std::string dir : {"small", "large"}) {
    makeDir(dir);
    for (const std::string& name : files) makeFile(dir + "/" + name, name);
    makeDir(dir + "/Sub");
    makeDir(dir + "/sub");
  }
  for (int n = 0; n < 3000; ++n) makeFile("large/measure " + std::to_string(n) + ".txt", "");
  const std::string small = answers("small");
  EXPECT_NE(small.find("CANA10.DEF -> /Cana10.def 10\n"), std::string::npos) << small;
  EXPECT_NE(small.find("DuP.CnX -> /DUP.CNX 7\n"), std::string::npos) << small;
  EXPECT_NE(small.find("MISSING.DEF -> /MISSING.DEF -1\n"), std::string::npos) << small;
  EXPECT_EQ(answers("large"), small);
}

TEST_F(DiskTest, RefusesPathsThatLeadNowhere) {
  makeFile("box.cnx");
  ASSERT_EQ(::symlink("loop", at("loop").c_str()), 0);
  struct Case {
    std::string Dos;
    int Error;
  };
  const Case cases[] = {
      {"D:\\BOX.CNX", 71},
      {"a:BOX.CNX", 71},
      {"\\NOWHERE\\BOX.CNX", 76},
      {"\\NOWHERE\\", 76},
      {"NOWHERE\\..\\BOX.CNX", 76},  // DOS looks for NOWHERE before going back
      {"\\BOX.CNX\\X", 76},          // a file is no directory
      {"\\BOX.CNX\\", 76},
      {"\\LOOP\\X", 76},
      {"\\A/B", 64},  // "/" is no separator of DOS paths
      {"\\\\BOX.CNX", 64},
      {"\\SUB\\\\X", 64},
      {std::string("BOX.CNX\0X", 9), 64},
      {"\\" + std::string(300, 'N'), 64},
  };
  for (const Case& c : cases) EXPECT_EQ(errorNumberOf([&] { hostPath(c.Dos); }), c.Error) << c.Dos;
}

// ---- directory search ----

TEST_F(DiskTest, FindFilesListsMatchingEntries) {
  makeDir("dir");
  makeFile("dir/box.cnx", "12345");
  makeFile("dir/Long File Name.cnx", "0123456789");
  makeFile("dir/data.txt", "abc");
  makeFile("dir/empty.cnx", "");
  makeDir("dir/sub");
  ASSERT_EQ(::symlink("nowhere", at("dir/dangling.cnx").c_str()), 0);
  ASSERT_EQ(::symlink("box.cnx", at("dir/link.cnx").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("dir/pipe.cnx").c_str(), 0666), 0);

  const std::vector<Entry> all{{".", true, 0},
                               {"..", true, 0},
                               {"BOX.CNX", false, 5},
                               {"DATA.TXT", false, 3},
                               {"EMPTY.CNX", false, 0},
                               {"LINK.CNX", false, 5},
                               {"LO~ES2QL.CNX", false, 10},
                               {"SUB", true, 0}};
  EXPECT_EQ(findFiles("C:\\DIR\\*.*"), all);
  EXPECT_EQ(findFiles("C:\\DIR\\"), all);
  EXPECT_EQ(findFiles("\\dir\\*.cnx"), (std::vector<Entry>{{"BOX.CNX", false, 5},
                                                           {"EMPTY.CNX", false, 0},
                                                           {"LINK.CNX", false, 5},
                                                           {"LO~ES2QL.CNX", false, 10}}));
  EXPECT_EQ(findFiles("\\DIR\\*"),
            (std::vector<Entry>{{".", true, 0}, {"..", true, 0}, {"SUB", true, 0}}));
  EXPECT_EQ(findFiles("\\DIR\\????.CNX"),
            (std::vector<Entry>{{"BOX.CNX", false, 5}, {"LINK.CNX", false, 5}}));
  EXPECT_EQ(findFiles("\\DIR\\*.BAK"), std::vector<Entry>{});
  EXPECT_EQ(findFiles("\\DIR\\SUB\\*.*"), (std::vector<Entry>{{".", true, 0}, {"..", true, 0}}));

  // The root has no "." and "..".
  EXPECT_EQ(findFiles("\\*.*"), (std::vector<Entry>{{"DIR", true, 0}}));
  mount(Root, at("dir"));
  EXPECT_EQ(findFiles("C:*.TXT"), (std::vector<Entry>{{"DATA.TXT", false, 3}}));
  EXPECT_EQ(findFiles("*.TXT"), (std::vector<Entry>{{"DATA.TXT", false, 3}}));

  EXPECT_EQ(errorNumberOf([] { findFiles("\\NOWHERE\\*.*"); }), 76);
  EXPECT_EQ(errorNumberOf([] { findFiles("\\DIR\\BOX.CNX\\*.*"); }), 76);
  EXPECT_EQ(errorNumberOf([] { findFiles("D:\\*.*"); }), 71);
}

// Ten thousand long names of one form: every one listed under its own
// alias, each alias typed back to its file, except the two that two names
// share, which are listed twice and refused.
TEST_F(DiskTest, FindFilesInALargeDirectory) {
  makeDir("big");
  constexpr int Count = 10000;
  auto hostName = [](int i) {
    char name[64];
    std::snprintf(name, sizeof name, "long file name %05d.txt", i);
    return std::string(name);
  };
  for (int i = 0; i < Count; ++i) {
    int fd = ::open(at("big/" + hostName(i)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  makeFile("big/short.txt", "1234");
  std::vector<Entry> found = findFiles("\\BIG\\*.TXT");
  ASSERT_EQ(found.size(), Count + 1u);
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                             [](const Entry& a, const Entry& b) { return a.Name < b.Name; }));
  std::multiset<std::string> listed;
  for (const Entry& e : found) listed.insert(e.Name);
  EXPECT_EQ(listed.count("SHORT.TXT"), 1u);

  // Every name listed under its own alias; a sample of them (each lookup
  // reads the whole directory) typed back, and the two shared ones refused.
  const std::set<std::string> shared{"LO~JR968.TXT", "LO~WN6M2.TXT"};  // 03411 06321, 03765 09024
  for (int i = 0; i < Count; ++i) {
    const std::string alias = aliasOf(hostName(i));
    ASSERT_EQ(listed.count(alias), shared.count(alias) != 0 ? 2u : 1u) << hostName(i);
    if (shared.count(alias) != 0) {
      EXPECT_EQ(errorNumberOf([&] { hostPath("\\BIG\\" + alias); }), 53) << alias;
    } else if (i % 499 == 0 || i == Count - 1) {
      EXPECT_EQ(hostPath("\\BIG\\" + alias), at("big/" + hostName(i))) << alias;
    }
  }
  EXPECT_EQ(hostPath("\\BIG\\long file name 03411.txt"), at("big/long file name 03411.txt"));
}

// ---- length and existence ----

TEST_F(DiskTest, FileLength) {
  makeFile("box.cnx", "12345");
  makeFile("empty.cnx", "");
  makeDir("sub");
  const std::vector<std::string> before = names("");
  EXPECT_EQ(fileLength("\\BOX.CNX"), 5);
  EXPECT_EQ(fileLength("C:BOX.CNX"), 5);
  EXPECT_EQ(fileLength("\\EMPTY.CNX"), 0);
  EXPECT_EQ(fileLength("\\MISSING.CNX"), -1);
  EXPECT_EQ(fileLength("\\SUB"), -1);
  EXPECT_EQ(fileLength("\\SUB\\"), -1);
  EXPECT_EQ(fileLength("\\NOWHERE\\BOX.CNX"), -1);
  EXPECT_EQ(fileLength("A:\\BOX.CNX"), -1);
  EXPECT_EQ(fileLength("\\A/B"), -1);
  EXPECT_EQ(names(""), before);  // nothing created or removed by looking
}

// ---- current directory and free space ----

TEST_F(DiskTest, CurrentDirectoryIsWholeHoweverLong) {
  std::string host, dos;
  for (int level = 1; level <= 13; ++level) {
    std::string name = "level" + std::to_string(level) + "a";  // short: shown in capitals
    if (level == 7) name = "Cabinet Drawings";                 // long: its alias
    host += (host.empty() ? "" : "/") + name;
    dos += (dos.empty() ? "" : "\\") +
           (level == 7 ? std::string("CA~IDDRL") : "LEVEL" + std::to_string(level) + "A");
    makeDir(host);
  }
  ASSERT_GT(dos.size(), 100u);
  mount(Root, at(host));
  EXPECT_EQ(currentDirectory(), dos);
  EXPECT_EQ(currentDirectory(3), dos);
  EXPECT_EQ(hostPath("\\" + dos), at(host));
  EXPECT_EQ(errorNumberOf([] { currentDirectory(1); }), 71);
  EXPECT_EQ(errorNumberOf([] { currentDirectory(4); }), 71);
  EXPECT_EQ(currentDriveLetter(), 'C');

  mount(Root, Root);
  EXPECT_EQ(currentDirectory(), "");
  mount(at(host), "/");  // a working directory outside the drive: its root
  EXPECT_EQ(currentDirectory(), "");
}

TEST_F(DiskTest, ResetMountsTheHostRootAndWorkingDirectory) {
  reset();
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  std::string expected = cwd;
  std::free(cwd);
  EXPECT_EQ(hostPath("\\" + currentDirectory()), expected);
  EXPECT_EQ(hostPath("\\"), "/");
}

TEST_F(DiskTest, FreeBytesAsStatvfsCountsThem) {
  auto statvfsFree = [&] {
    struct statvfs info;
    EXPECT_EQ(::statvfs(Root.c_str(), &info), 0);
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
  };
  std::int64_t before = statvfsFree();
  std::int64_t ours = freeBytes('C');
  std::int64_t after = statvfsFree();
  EXPECT_GT(ours, 0);
  EXPECT_GE(ours, std::min(before, after));
  EXPECT_LE(ours, std::max(before, after));
  EXPECT_GT(freeBytes('c'), 0);
  for (char other : {'A', 'B', 'D', 'Z', '?', '\0'}) EXPECT_EQ(freeBytes(other), -1) << other;
}

// Beyond 32 bits, and beyond what a 32-bit real holds exactly.
TEST_F(DiskTest, FreeBytesOfALargeFileSystem) {
  if (!mountTmpfs("large", "64g")) GTEST_SKIP() << "mount(2) refused (not root?)";
  mount(Root, at("large"));
  EXPECT_EQ(freeBytes('C'), std::int64_t{64} << 30);
}

// Host paths in DOS form: each component as the listing of its directory
// shows it, and that form reaching the same entry again.
TEST_F(DiskTest, HostPathsInDosForm) {
  makeDir("casse");
  makeDir("casse/Long Folder");
  makeFile("casse/box.cnx");
  makeFile("casse/Long Folder/Progetto Grande.cnx");
  makeFile("casse/DUP.CNX");
  makeFile("casse/dup.cnx");
  mount(Root, at("casse"));

  struct Case {
    std::string Host, Dos;
  };
  const Case cases[] = {
      {at("casse/box.cnx"), "C:\\CASSE\\BOX.CNX"},
      {"box.cnx", "C:\\CASSE\\BOX.CNX"},  // relative: from the current directory
      {"./../casse/box.cnx", "C:\\CASSE\\BOX.CNX"},
      {"Long Folder/Progetto Grande.cnx",
       "C:\\CASSE\\" + aliasOf("Long Folder") + "\\" + aliasOf("Progetto Grande.cnx")},
      {"new.cnx", "C:\\CASSE\\NEW.CNX"},                // not made yet: the name it will show
      {"dup.cnx", "C:\\CASSE\\" + aliasOf("dup.cnx")},  // DUP.CNX keeps the capitals
      {"DUP.CNX", "C:\\CASSE\\DUP.CNX"},
      {at("casse"), "C:\\CASSE\\"},
      {at(), "C:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(dosPathOf(c.Host), c.Dos) << c.Host;
  EXPECT_EQ(hostPath(dosPathOf("dup.cnx")), at("casse/dup.cnx"));
  EXPECT_EQ(hostPath(dosPathOf("Long Folder/Progetto Grande.cnx")),
            at("casse/Long Folder/Progetto Grande.cnx"));

  EXPECT_EQ(errorNumberOf([] { dosPathOf("missing/box.cnx"); }), 76);
  // Outside the drive: no DOS path leads there.
  EXPECT_EQ(errorNumberOf([] { dosPathOf("/"); }), 76);
}

}  // namespace
}  // namespace platform::disk
