// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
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
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace platform::disk {
namespace {

using common::errorNumberOf;

// Real files in a temporary directory that is drive C: for the test.
class DiskTest : public ::testing::Test, protected test_support::TempDrive {
 protected:
  // An empty result after a save means that no temporary file was left in that directory; the
  // prefix is the one that the temporary files of a replacement bear.
  std::vector<std::string> temps(const std::string& relative) const {
    std::vector<std::string> found;
    for (const std::string& name : names(relative))
      if (name.starts_with(".~tp")) found.push_back(name);
    return found;
  }
  // Keeps the nine permission bits only, so that the file type stat() returns along with them does
  // not upset a comparison with a plain octal mode. stat() follows links, so for a link this is
  // the mode of its target.
  mode_t modeOf(const std::string& relative) const {
    struct stat info;
    EXPECT_EQ(::stat(at(relative).c_str(), &info), 0) << relative;
    return info.st_mode & 0777;
  }
  // One whole save. Without commit() the old file would stay as it was when `file` goes out of
  // scope. An error raised in any of the three steps leaves through here, so callers can wrap the
  // call in errorNumberOf.
  void save(const std::string& dosPath, const std::string& bytes) {
    ReplacementFile file(dosPath);
    file.write(bytes);
    file.commit();
  }

  // The drive's root as a host path. The base class TempDrive is constructed before this member,
  // so at() can already be used here. Tests pass it to mount() to change the current directory and
  // keep the root.
  const std::string Root = at();
};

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
  // The current directory lies two levels down, so that "..\.." just reaches the root and further
  // ".." steps have to stay there.
  mount(Root, at("sub/inner"));

  struct Case {
    std::string Dos, Host;
  };
  // A path without parts, such as "" or "C:", gives the current directory itself. "a.b.c" does not
  // fit a DOS name: its alias drops the inner dot, which makes the base "AB", then "~1" and the
  // last extension "C".
  const Case cases[] = {
      {"c:\\box.cnx", "box.cnx"},  // exact
      {"C:\\BOX.CNX", "box.cnx"},  // case-insensitive
      {"\\PROG\\DATA.CNX", "Prog/Data.CNX"},
      {"\\prog\\LONGFI~1.CNX", "Prog/Long File Name.cnx"},        // the alias, in any case
      {"\\Prog\\Long File Name.cnx", "Prog/Long File Name.cnx"},  // the full host name
      {"\\PROG\\long file name.CNX", "Prog/Long File Name.cnx"},
      {"\\AB~1.C", "a.b.c"},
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
  // `Listed` is in the order of findFiles, which sorts by shown name: "." comes before "~" in byte
  // order, so BOX2.CNX stands before BOX2~1.CNX.
  struct Case {
    std::vector<std::string> Host;
    std::vector<std::pair<std::string, std::string>> Listed;  // shown name, host name it reaches
  };
  // Capitals sort before small letters, so the second case has the order BOX2.CNX, Box2.cnx,
  // box2.cnx: the first keeps the plain name, the other two get ~1 and ~2 in that order. The order
  // in which the files are made plays no part.
  const Case cases[] = {
      {{"box2.cnx", "Box2.cnx"}, {{"BOX2.CNX", "Box2.cnx"}, {"BOX2~1.CNX", "box2.cnx"}}},
      {{"box2.cnx", "BOX2.CNX", "Box2.cnx"},
       {{"BOX2.CNX", "BOX2.CNX"}, {"BOX2~1.CNX", "Box2.cnx"}, {"BOX2~2.CNX", "box2.cnx"}}},
  };
  // get() gives a byte as an int and -1 at the end, so `c` must stay an int until it is compared.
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
    // The contents tell which file was opened, even where two names differ in case alone.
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
    // Checked only when all the saves are done: a later save that landed on the file of an earlier
    // one would show here as the wrong text.
    for (const auto& [shown, host] : c.Listed)
      EXPECT_EQ(contents(dir + "/" + host), "saved as " + shown) << shown;
    // The directory must hold just the names it began with. A save that created a file under the
    // shown name, or left a temporary file, would add one.
    std::vector<std::string> hosts = c.Host;
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(names(dir), hosts) << dir;
  }

  // Typed in any case the name is the same; the exact host name comes first.
  struct Typed {
    std::string Dos, Host;
  };
  // "box2.cnx" in CASE0 is found by the lookup of the exact name, although Box2.cnx comes first
  // among the names that fold together. "Box2.Cnx" in CASE1 has no exact match and so reaches the
  // first of them, BOX2.CNX.
  const Typed typed[] = {{"\\CASE0\\bOx2.CnX", "case0/Box2.cnx"},
                         {"\\case0\\box2~1.cnx", "case0/box2.cnx"},
                         {"\\CASE0\\box2.cnx", "case0/box2.cnx"},
                         {"\\CASE1\\Box2.Cnx", "case1/BOX2.CNX"},
                         {"\\CASE1\\Box2.cnx", "case1/Box2.cnx"}};
  for (const Typed& t : typed) EXPECT_EQ(hostPath(t.Dos), at(t.Host)) << t.Dos;
}

// The numbers tell the kinds of refusal apart: 71 for another drive, 76 for a directory that
// cannot be entered, 64 for a malformed name.
TEST_F(DiskTest, RefusesPathsThatLeadNowhere) {
  makeFile("box.cnx");
  // A link to itself: the entry is there and its name is found, but following it fails when the
  // walk requires a directory.
  ASSERT_EQ(::symlink("loop", at("loop").c_str()), 0);
  struct Case {
    std::string Dos;
    int Error;
  };
  // The length 9 keeps the NUL and the X behind it in the string. Built from the literal alone it
  // would end after seven characters and name the existing box.cnx.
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
  // The search sizes entries with stat(), which follows links. This one leads nowhere and is left
  // out, while link.cnx below is listed under its own name with the five bytes of box.cnx. The
  // pipe is neither a directory nor a regular file and is left out too.
  ASSERT_EQ(::symlink("nowhere", at("dir/dangling.cnx").c_str()), 0);
  ASSERT_EQ(::symlink("box.cnx", at("dir/link.cnx").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("dir/pipe.cnx").c_str(), 0666), 0);

  // "." and ".." are put in front of the sorted entries, not sorted among them. Directories have
  // size 0.
  const std::vector<Entry> all{{".", true, 0},
                               {"..", true, 0},
                               {"BOX.CNX", false, 5},
                               {"DATA.TXT", false, 3},
                               {"EMPTY.CNX", false, 0},
                               {"LINK.CNX", false, 5},
                               {"LONGFI~1.CNX", false, 10},
                               {"SUB", true, 0}};
  EXPECT_EQ(findFiles("C:\\DIR\\*.*"), all);
  // Nothing follows the last backslash, so the pattern is empty and is taken as "*.*".
  EXPECT_EQ(findFiles("C:\\DIR\\"), all);
  EXPECT_EQ(findFiles("\\dir\\*.cnx"), (std::vector<Entry>{{"BOX.CNX", false, 5},
                                                           {"EMPTY.CNX", false, 0},
                                                           {"LINK.CNX", false, 5},
                                                           {"LONGFI~1.CNX", false, 10}}));
  // A pattern without a dot matches only names that have no extension, so no file in this
  // directory qualifies, whereas "*.*" above also takes in SUB.
  EXPECT_EQ(findFiles("\\DIR\\*"),
            (std::vector<Entry>{{".", true, 0}, {"..", true, 0}, {"SUB", true, 0}}));
  // A "?" at the end of the base may also stand for no character: four of them match BOX and LINK,
  // but not the five letters of EMPTY.
  EXPECT_EQ(findFiles("\\DIR\\????.CNX"),
            (std::vector<Entry>{{"BOX.CNX", false, 5}, {"LINK.CNX", false, 5}}));
  EXPECT_EQ(findFiles("\\DIR\\*.BAK"), std::vector<Entry>{});
  EXPECT_EQ(findFiles("\\DIR\\SUB\\*.*"), (std::vector<Entry>{{".", true, 0}, {"..", true, 0}}));

  // The root has no "." and "..".
  EXPECT_EQ(findFiles("\\*.*"), (std::vector<Entry>{{"DIR", true, 0}}));
  mount(Root, at("dir"));
  // Without a backslash the cut falls at the colon: "C:" is the directory part, which names the
  // current directory, and "*.TXT" is the pattern.
  EXPECT_EQ(findFiles("C:*.TXT"), (std::vector<Entry>{{"DATA.TXT", false, 3}}));
  EXPECT_EQ(findFiles("*.TXT"), (std::vector<Entry>{{"DATA.TXT", false, 3}}));

  // A directory that is missing raises an error, unlike the empty result for one that merely holds
  // no match.
  EXPECT_EQ(errorNumberOf([] { findFiles("\\NOWHERE\\*.*"); }), 76);
  EXPECT_EQ(errorNumberOf([] { findFiles("\\DIR\\BOX.CNX\\*.*"); }), 76);
  EXPECT_EQ(errorNumberOf([] { findFiles("D:\\*.*"); }), 71);
}

// Ten thousand long names of one prefix: every alias distinct, the numbers
// taking room from the prefix, and each alias typed back to its file.
TEST_F(DiskTest, FindFilesInALargeDirectory) {
  makeDir("big");
  constexpr int Count = 10000;
  for (int i = 0; i < Count; ++i) {
    char name[64];
    // The zeros in front make byte order the same as number order, so that file i gets alias
    // number i + 1. The checks at the end of the test rely on it.
    std::snprintf(name, sizeof name, "big/long file name %05d.txt", i);
    int fd = ::open(at(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // Fits a DOS name as it is, so it is shown without an alias and takes no number from the long
  // names.
  makeFile("big/short.txt", "1234");
  std::vector<Entry> found = findFiles("\\BIG\\*.TXT");
  ASSERT_EQ(found.size(), Count + 1u);
  std::set<std::string> distinct;
  for (const Entry& e : found) distinct.insert(e.Name);
  EXPECT_EQ(distinct.size(), found.size());
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                             [](const Entry& a, const Entry& b) { return a.Name < b.Name; }));
  EXPECT_TRUE(distinct.count("SHORT.TXT"));
  // The base never exceeds eight characters: "LONGFI" and "~1" fill it, and for "~10000" only "LO"
  // is left of the prefix.
  for (const char* alias :
       {"LONGFI~1.TXT", "LONGF~10.TXT", "LONG~100.TXT", "LON~1000.TXT", "LO~10000.TXT"})
    EXPECT_TRUE(distinct.count(alias)) << alias;
  // hostPath does its own lookup and shares nothing with the findFiles call above, so both must
  // number the same names alike. Numbers start at 1: ~100 is file 00099.
  EXPECT_EQ(hostPath("\\BIG\\LONGFI~1.TXT"), at("big/long file name 00000.txt"));
  EXPECT_EQ(hostPath("\\BIG\\LONG~100.TXT"), at("big/long file name 00099.txt"));
  EXPECT_EQ(hostPath("\\BIG\\LO~10000.TXT"), at("big/long file name 09999.txt"));
}

// ---- length and existence ----

TEST_F(DiskTest, FileLength) {
  makeFile("box.cnx", "12345");
  makeFile("empty.cnx", "");
  makeDir("sub");
  const std::vector<std::string> before = names("");
  EXPECT_EQ(fileLength("\\BOX.CNX"), 5);
  EXPECT_EQ(fileLength("C:BOX.CNX"), 5);
  // An empty file has length 0, which callers can tell from the -1 for whatever is not a regular
  // file. The errors that hostPath would raise for a missing directory, a wrong drive or a bad
  // name also come back as -1.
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
  // The host path and its expected DOS form grow side by side, and each level is made at once, so
  // its parent exists by then.
  std::string host, dos;
  for (int level = 1; level <= 13; ++level) {
    std::string name = "level" + std::to_string(level) + "a";  // short: shown in capitals
    if (level == 7) name = "Cabinet Drawings";                 // long: its alias
    host += (host.empty() ? "" : "/") + name;
    dos += (dos.empty() ? "" : "\\") +
           (level == 7 ? std::string("CABINE~1") : "LEVEL" + std::to_string(level) + "A");
    makeDir(host);
  }
  // The names make 96 characters and the 12 separators between them bring the text to 108.
  ASSERT_GT(dos.size(), 100u);
  mount(Root, at(host));
  EXPECT_EQ(currentDirectory(), dos);
  // 3 is drive C:, counted from A = 1. The neighbours 1 and 4 are refused below.
  EXPECT_EQ(currentDirectory(3), dos);
  // The text has no leading backslash, so one is added to make it a path from the root. It must
  // lead back to the same directory, through the alias in the middle.
  EXPECT_EQ(hostPath("\\" + dos), at(host));
  EXPECT_EQ(errorNumberOf([] { currentDirectory(1); }), 71);
  EXPECT_EQ(errorNumberOf([] { currentDirectory(4); }), 71);
  EXPECT_EQ(currentDriveLetter(), 'C');

  // The DOS text is worked out once and kept, and mount() discards it. If it did not, the long
  // path from above would come back here.
  mount(Root, Root);
  EXPECT_EQ(currentDirectory(), "");
  mount(at(host), "/");  // a working directory outside the drive: its root
  EXPECT_EQ(currentDirectory(), "");
}

TEST_F(DiskTest, ResetMountsTheHostRootAndWorkingDirectory) {
  reset();
  // With a null buffer getcwd() allocates one of the right size, which the caller has to free.
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  std::string expected = cwd;
  std::free(cwd);
  // currentDirectory() may contain aliases, so the comparison is made on the host path they lead
  // back to.
  EXPECT_EQ(hostPath("\\" + currentDirectory()), expected);
  EXPECT_EQ(hostPath("\\"), "/");
}

TEST_F(DiskTest, FreeBytesAsStatvfsCountsThem) {
  auto statvfsFree = [&] {
    struct statvfs info;
    EXPECT_EQ(::statvfs(Root.c_str(), &info), 0);
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
  };
  // Other processes may use or free space meanwhile, in either direction, so the value is held
  // between two readings instead of being compared with one.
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
  // freeBytes asks about the file system of the current directory, not that of the drive's root,
  // so the new file system has to be made current.
  mount(Root, at("large"));
  // 64 GiB is 2^36 = 68719476736 bytes, all of it free on the new file system.
  EXPECT_EQ(freeBytes('C'), std::int64_t{64} << 30);
}

// ---- reading ----

TEST_F(DiskTest, InputFileReadsEveryByte) {
  std::string bytes;
  // 7 and 256 have no common factor, so any 256 bytes in a row hold each value once, among them
  // 0x1A and 0xFF.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7 % 256);
  // 0x1A marks the end of a text file in DOS, and reading must go on past it. The literal is in
  // two pieces because "a" and "f" are hexadecimal digits and would be taken into the escape.
  bytes +=
      "\x1A"
      "after";
  makeFile("items.cnx", bytes);
  InputFile in("\\ITEMS.CNX");
  std::string read;
  for (int c = in.get(); c != -1; c = in.get()) {
    ASSERT_GE(c, 0);
    ASSERT_LE(c, 255);
    read += static_cast<char>(c);
  }
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(in.get(), -1);
}

TEST_F(DiskTest, InputFileRefusesWhatIsNoFile) {
  makeDir("sub");
  // Opening a pipe for reading normally waits until someone opens it for writing, which nobody
  // does here.
  ASSERT_EQ(::mkfifo(at("pipe.cnx").c_str(), 0666), 0);  // must not block
  struct Case {
    std::string Dos;
    int Error;
  };
  const Case cases[] = {
      {"\\MISSING.CNX", 53},    {"\\SUB", 53},   {"\\SUB\\", 53},  {"\\", 53}, {"\\PIPE.CNX", 53},
      {"\\NOWHERE\\X.CNX", 76}, {"D:X.CNX", 71}, {"\\A/B.CNX", 64}};
  for (const Case& c : cases)
    EXPECT_EQ(errorNumberOf([&] { InputFile in(c.Dos); }), c.Error) << c.Dos;
}

// ---- replacing ----

TEST_F(DiskTest, ReplacementFileCreatesANewFileWithTheUmasksMode) {
  // umask() can be read only by setting it, so it is set to 0 and put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  save("\\NEW.CNX", "1.0,\r\n");
  EXPECT_EQ(contents("NEW.CNX"), "1.0,\r\n");
  EXPECT_EQ(modeOf("NEW.CNX"), 0666 & ~mask);
  EXPECT_EQ(names(""), std::vector<std::string>{"NEW.CNX"});
}

TEST_F(DiskTest, ReplacementFileKeepsTheOldFilesNameAndMode) {
  makeFile("box.cnx", "old");
  // 0640 differs from what a new file gets under the common umask 022 (0644), so a mode that was
  // not carried over shows.
  ASSERT_EQ(::chmod(at("box.cnx").c_str(), 0640), 0);
  save("C:\\BOX.CNX", "new contents");
  EXPECT_EQ(contents("box.cnx"), "new contents");
  EXPECT_EQ(modeOf("box.cnx"), 0640u);
  EXPECT_EQ(names(""), std::vector<std::string>{"box.cnx"});
}

TEST_F(DiskTest, ReplacementFileWithoutCommitLeavesTheOldFile) {
  makeFile("box.cnx", "old");
  {
    ReplacementFile file("\\BOX.CNX");
    file.write("half a project");
    // Until the commit the new bytes are in a temporary file in the same directory. Leaving the
    // block without a commit removes it.
    EXPECT_EQ(temps("").size(), 1u);
    EXPECT_EQ(contents("box.cnx"), "old");
  }
  EXPECT_EQ(contents("box.cnx"), "old");
  EXPECT_EQ(names(""), std::vector<std::string>{"box.cnx"});
}

TEST_F(DiskTest, ReplacementFileSavesThroughASymbolicLink) {
  makeDir("real");
  makeFile("real/box.cnx", "old");
  ASSERT_EQ(::symlink("real/box.cnx", at("link.cnx").c_str()), 0);
  // The file the link leads to must be replaced. Renaming onto the link itself would put a regular
  // file in its place and leave real/box.cnx old.
  save("\\LINK.CNX", "new");
  struct stat info;
  ASSERT_EQ(::lstat(at("link.cnx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents("real/box.cnx"), "new");
  // Both directories are looked at, that of the link and that of its target.
  EXPECT_TRUE(temps("").empty());
  EXPECT_TRUE(temps("real").empty());

  // A link to a file not yet there creates that file.
  ASSERT_EQ(::symlink("real/new.cnx", at("ahead.cnx").c_str()), 0);
  save("\\AHEAD.CNX", "first");
  ASSERT_EQ(::lstat(at("ahead.cnx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents("real/new.cnx"), "first");
}

TEST_F(DiskTest, ReplacementFileRefusesDirectoriesAndMissingPaths) {
  makeDir("sub");
  ASSERT_EQ(::mkfifo(at("pipe.cnx").c_str(), 0666), 0);
  struct Case {
    std::string Dos;
    int Error;
  };
  // The constructor alone must refuse these, before any byte is written. A pipe gives 70 and a
  // directory 64.
  const Case cases[] = {{"\\SUB", 64},
                        {"\\SUB\\", 64},
                        {"\\", 64},
                        {"\\PIPE.CNX", 70},
                        {"\\NOWHERE\\X.CNX", 76},
                        {"D:\\X.CNX", 71},
                        {"\\" + std::string(300, 'N'), 64}};
  for (const Case& c : cases)
    EXPECT_EQ(errorNumberOf([&] { ReplacementFile file(c.Dos); }), c.Error) << c.Dos;
  EXPECT_TRUE(temps("").empty());
  EXPECT_TRUE(temps("sub").empty());
}

// A process killed during a save leaves the old file whole and a temporary
// file, which the next save in that directory removes; a temporary file of a
// process that still runs stays.
TEST_F(DiskTest, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
  makeFile("box.cnx", "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplacementFile file("\\BOX.CNX");
    // SIGKILL ends the child without running destructors, so the temporary file remains as it
    // would after a crash.
    file.write("new but never committed");
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  // Once it is waited for, the child no longer exists even as a zombie, and its process number
  // stands for a dead process.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(contents("box.cnx"), "old");
  ASSERT_EQ(temps("").size(), 1u);
  ASSERT_TRUE(temps("")[0].starts_with(".~tp" + std::to_string(child) + "-"));

  // Three names that the cleaning must pass over: one with the number of the parent process, which
  // still runs, one with the number of this process, and one with no process number after the
  // prefix.
  const std::string live = ".~tp" + std::to_string(::getppid()) + "-7.tmp";
  const std::string own = ".~tp" + std::to_string(::getpid()) + "-999999.tmp";
  const std::string notOurs = ".~tpx-1.tmp";
  makeFile(live);
  makeFile(own);
  makeFile(notOurs);
  save("\\BOX.CNX", "new");
  EXPECT_EQ(contents("box.cnx"), "new");
  // The child's temporary file is the only one missing from this list.
  std::vector<std::string> kept{live, own, notOurs, "box.cnx"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names(""), kept);
}

// ---- real failures ----

TEST_F(DiskTest, FullDiskAndReadOnlyDisk) {
  if (!mountTmpfs("small", "64k")) GTEST_SKIP() << "mount(2) refused (not root?)";
  makeFile("small/box.cnx", "old");
  {
    std::ofstream filler(at("small/filler"), std::ios::binary);
    std::string block(4096, 'f');
    // 64 blocks would be 256 KiB, four times the disk, so the loop ends at the first write that
    // fails. Flushing after each block makes a full disk show in the stream at once.
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
  }
  EXPECT_EQ(errorNumberOf([&] {
              ReplacementFile file("\\SMALL\\BOX.CNX");
              file.write(std::string(32768, 'n'));
              file.commit();
            }),
            61);
  EXPECT_EQ(contents("small/box.cnx"), "old");
  EXPECT_TRUE(temps("small").empty());

  // The system call, not the drive's mount(): it makes the same file system read-only and keeps
  // its contents.
  ASSERT_EQ(::mount("tmpfs", at("small").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  EXPECT_EQ(errorNumberOf([&] { save("\\SMALL\\BOX.CNX", "new"); }), 70);
  EXPECT_EQ(contents("small/box.cnx"), "old");
  InputFile still("\\SMALL\\BOX.CNX");
  EXPECT_EQ(still.get(), 'o');
}

TEST_F(DiskTest, WriteFailureEndsTheReplacement) {
  if (!mountTmpfs("small", "64k")) GTEST_SKIP() << "mount(2) refused (not root?)";
  ReplacementFile file("\\SMALL\\BOX.CNX");
  // 131072 bytes are twice what the disk holds, so the write itself must fail, without waiting for
  // the commit.
  EXPECT_EQ(errorNumberOf([&] { file.write(std::string(131072, 'n')); }), 61);
  EXPECT_TRUE(temps("small").empty());
  // The failure lasts: a later write or commit raises the same number again, so that part of a
  // file can never take the place of a whole one.
  EXPECT_EQ(errorNumberOf([&] { file.write("more"); }), 61);
  EXPECT_EQ(errorNumberOf([&] { file.commit(); }), 61);
  EXPECT_TRUE(names("small").empty());
}

TEST_F(DiskTest, ForbiddenDirectoryAndReadOnlyFile) {
  // The drive's root is open to everyone, so that only the locked
  // directory and the read-only file stop the save.
  ASSERT_EQ(::chmod(Root.c_str(), 0777), 0);
  makeDir("locked");
  // 0555 lets the directory be read and searched but takes no new entries, so no temporary file
  // can be made in it.
  ASSERT_EQ(::chmod(at("locked").c_str(), 0555), 0);
  makeFile("box.cnx", "old");
  // A rename needs permission on the directory only, so the system would let a read-only file be
  // replaced. The refusal has to come from a check of the file itself.
  ASSERT_EQ(::chmod(at("box.cnx").c_str(), 0444), 0);
  int locked, readOnly;
  {
    test_support::AsNobody nobody;  // permissions do not stop root
    locked = errorNumberOf([&] { save("\\LOCKED\\BOX.CNX", "new"); });
    readOnly = errorNumberOf([&] { save("\\BOX.CNX", "new"); });
  }
  ::chmod(at("locked").c_str(), 0755);
  EXPECT_EQ(locked, 70);
  EXPECT_EQ(readOnly, 70);
  EXPECT_EQ(contents("box.cnx"), "old");
  EXPECT_TRUE(temps("").empty());
}

TEST_F(DiskTest, TooManyOpenFiles) {
  makeFile("box.cnx", "old");
  // The numbers are only collected while no file can be opened, and compared once the limit is
  // gone.
  int reading, writing, listing;
  {
    test_support::NoMoreFiles limit;
    reading = errorNumberOf([] { InputFile in("\\BOX.CNX"); });
    writing = errorNumberOf([] { ReplacementFile file("\\BOX.CNX"); });
    listing = errorNumberOf([] { findFiles("\\*.*"); });
  }
  EXPECT_EQ(reading, 67);
  EXPECT_EQ(writing, 67);
  EXPECT_EQ(listing, 67);
  EXPECT_EQ(contents("box.cnx"), "old");
}

TEST(ErrorNumberFor, HostErrorsAsTheProgramsNumbers) {
  struct Case {
    int Errno;
    // Whether a directory was being looked for. It decides between 53 and 76 for ENOENT, while
    // ENOTDIR and ELOOP give 76 even without it.
    bool Directory;
    int Error;
  };
  const Case cases[] = {
      {ENOENT, false, 53},       {ENOENT, true, 76},  {ENOTDIR, false, 76}, {ELOOP, false, 76},
      {ENOSPC, false, 61},       {EDQUOT, false, 61}, {EFBIG, false, 61},   {EROFS, false, 70},
      {EACCES, true, 70},        {EPERM, false, 70},  {EMFILE, false, 67},  {ENFILE, false, 67},
      {ENAMETOOLONG, false, 64}, {EISDIR, false, 64}, {EINVAL, false, 64},  {EIO, false, 57},
      {ENOMEDIUM, false, 71},    {EBUSY, false, 57},  {ENOMEM, false, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(errorNumberFor(c.Errno, c.Directory), c.Error) << c.Errno;
}

}  // namespace
}  // namespace platform::disk
