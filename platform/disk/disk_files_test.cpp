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

// Files read and replaced on the host, and the failures of the host as the
// program's numbers.

// ---- reading ----

TEST_F(DiskTest, InputFileReadsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7 % 256);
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
  mode_t mask = ::umask(0);
  ::umask(mask);
  save("\\NEW.CNX", "1.0,\r\n");
  EXPECT_EQ(contents("NEW.CNX"), "1.0,\r\n");
  EXPECT_EQ(modeOf("NEW.CNX"), 0666 & ~mask);
  EXPECT_EQ(names(""), std::vector<std::string>{"NEW.CNX"});
}

TEST_F(DiskTest, ReplacementFileKeepsTheOldFilesNameAndMode) {
  makeFile("box.cnx", "old");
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
  save("\\LINK.CNX", "new");
  struct stat info;
  ASSERT_EQ(::lstat(at("link.cnx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents("real/box.cnx"), "new");
  EXPECT_TRUE(temps("").empty());
  EXPECT_TRUE(temps("real").empty());

  // A link to a file not yet there creates that file.
  ASSERT_EQ(::symlink("real/new.cnx", at("ahead.cnx").c_str()), 0);
  save("\\AHEAD.CNX", "first");
  ASSERT_EQ(::lstat(at("ahead.cnx").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents("real/new.cnx"), "first");
}

// Removing takes away what a replacement made: through a link the file it
// leads to, the link staying; a file not there is no error; a directory
// or a pipe is never removed.
TEST_F(DiskTest, RemoveFileTakesAwayWhatAReplacementMade) {
  makeFile("box.cnx", "x");
  removeFile("\\BOX.CNX");
  EXPECT_TRUE(names("").empty());
  removeFile("\\BOX.CNX");
  makeDir("real");
  makeFile("real/new.cnx", "x");
  ASSERT_EQ(::symlink("real/new.cnx", at("ahead.cnx").c_str()), 0);
  removeFile("\\AHEAD.CNX");
  EXPECT_TRUE(names("real").empty());
  struct stat info;
  EXPECT_EQ(::lstat(at("ahead.cnx").c_str(), &info), 0);
  removeFile("\\AHEAD.CNX");  // now leading nowhere
  ASSERT_EQ(::mkfifo(at("pipe.cnx").c_str(), 0666), 0);
  EXPECT_EQ(errorNumberOf([] { removeFile("\\REAL"); }), 64);
  EXPECT_EQ(errorNumberOf([] { removeFile("\\PIPE.CNX"); }), 70);
  EXPECT_EQ(errorNumberOf([] { removeFile("\\NODIR\\BOX.CNX"); }), 76);
  EXPECT_TRUE(exists("real"));
  EXPECT_TRUE(exists("pipe.cnx"));
}

TEST_F(DiskTest, ReplacementFileRefusesDirectoriesAndMissingPaths) {
  makeDir("sub");
  ASSERT_EQ(::mkfifo(at("pipe.cnx").c_str(), 0666), 0);
  struct Case {
    std::string Dos;
    int Error;
  };
  const Case cases[] = {{"\\SUB", 64},
                        {"\\SUB\\", 64},
                        {"\\", 64},
                        {"\\PIPE.CNX", 70},
                        {"\\NOWHERE\\X.CNX", 76},
                        {"D:\\X.CNX", 71},
                        {"\\" + std::string(300, 'N'), 64},
                        // no name in front of the extension
                        {"C:.CNX", 64},
                        {"\\SUB\\.CNX", 64},
                        {"\\.X", 64}};
  for (const Case& c : cases)
    EXPECT_EQ(errorNumberOf([&] { ReplacementFile file(c.Dos); }), c.Error) << c.Dos;
  EXPECT_EQ(names(""), (std::vector<std::string>{"pipe.cnx", "sub"}));
  EXPECT_EQ(names("sub"), std::vector<std::string>{});
  EXPECT_TRUE(temps("").empty());
  EXPECT_TRUE(temps("sub").empty());
}

// A path of more than 255 characters is no DOS path to save under: refused
// before anything is made, where the same folder takes a 255-character one.
TEST_F(DiskTest, APathLongerThan255CharactersSavesNothing) {
  std::string dos = "C:\\", host;
  for (int i = 0; i < 27; ++i) {
    dos += "DDDDDDDD\\";
    host += "dddddddd/";
  }
  makeDir(host);
  const std::string longest = dos + "BOXES.CNX";
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(errorNumberOf([&] { ReplacementFile file(dos + "BOXESS.CNX"); }), 64);
  EXPECT_EQ(names(host), std::vector<std::string>{});
  save(longest, "saved");
  EXPECT_EQ(names(host), std::vector<std::string>{"BOXES.CNX"});
}

// ---- temporary files ----

// The temporary files of saves, in progress or left behind, are the disk's
// own: no listing shows them and no DOS name, their aliases included,
// reaches them. A name that merely looks like theirs is an ordinary file.
TEST_F(DiskTest, TemporaryFilesAreNeverListedNorReached) {
  makeFile("box.cnx", "old");
  ReplacementFile inProgress("\\BOX.CNX");
  inProgress.write("new");
  makeFile(".~tp12-3.tmp", "left behind");
  makeFile(".~tpx-1.tmp", "not a temporary file");
  ASSERT_EQ(temps("").size(), 3u);

  const std::string lookalike = aliasOf(".~tpx-1.tmp");
  EXPECT_EQ(findFiles("\\*.*"),
            (std::vector<Entry>{{"BOX.CNX", false, 3}, {lookalike, false, 20}}));
  EXPECT_EQ(findFiles("\\*.TMP"), (std::vector<Entry>{{lookalike, false, 20}}));
  const std::string leftBehind = aliasOf(".~tp12-3.tmp");
  for (const std::string& typed : {"\\" + leftBehind, std::string("\\.~tp12-3.tmp")}) {
    EXPECT_EQ(errorNumberOf([&] { InputFile in(typed); }), 53) << typed;
    EXPECT_EQ(fileLength(typed), -1) << typed;
  }
  EXPECT_EQ(hostPath("\\" + lookalike), at(".~tpx-1.tmp"));
  inProgress.commit();
  EXPECT_EQ(contents("box.cnx"), "new");
}

// A save in progress in another process, in this pid namespace or another
// one, as a second instance on a shared folder may be: it is created and
// written, then waits for `finish`. Its pid in its own namespace is the
// `pidThere` asked for, so that its temporary file can carry a pid that no
// process has here.
class SaveInProgress {
 public:
  SaveInProgress(const std::string& dosPath, const std::string& bytes, bool otherNamespace,
                 pid_t pidThere = 0) {
    if (::pipe(Ready) != 0 || ::pipe(Go) != 0) return;
    Child = ::fork();
    if (Child != 0) {
      ::close(Ready[1]);
      ::close(Go[0]);
      Pid = readPid();
      return;
    }
    ::close(Ready[0]);
    ::close(Go[1]);
    if (!otherNamespace) ::_exit(save(dosPath, bytes));
    if (::unshare(CLONE_NEWPID) != 0) {
      report(-1);
      ::_exit(0);
    }
    const pid_t init = ::fork();  // pid 1 of the new namespace
    if (init == 0) ::_exit(startNamespace(dosPath, bytes, pidThere));
    ::_exit(waitFor(init));
  }
  ~SaveInProgress() {
    if (Child > 0) finish();
  }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

  // The saver's pid in its own namespace; -1 where no pid namespace could be
  // made (not root), 0 when the save failed before it was under way.
  pid_t pid() const { return Pid; }
  // Lets the save commit: 0 when it did, else its error number.
  int finish() {
    char go = 'g';
    if (::write(Go[1], &go, 1) != 1) return -1;
    ::close(Go[1]);
    int status = 0;
    ::waitpid(Child, &status, 0);
    Child = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int save(const std::string& dosPath, const std::string& bytes) {
    try {
      ReplacementFile file(dosPath);
      file.write(bytes);
      report(::getpid());
      char go;
      if (::read(Go[0], &go, 1) != 1) return 1;
      file.commit();
      return 0;
    } catch (const common::NumberedError& e) {
      report(0);
      return e.number();
    }
  }
  // Pid 1 of the new namespace: it takes pids until the next one is the
  // one asked for, then saves there.
  int startNamespace(const std::string& dosPath, const std::string& bytes, pid_t wanted) {
    for (;;) {
      const pid_t child = ::fork();
      if (child == 0) ::_exit(::getpid() == wanted ? save(dosPath, bytes) : 0);
      if (child < 0 || child >= wanted) return waitFor(child);
      waitFor(child);
    }
  }
  static int waitFor(pid_t child) {
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  void report(pid_t pid) {
    if (::write(Ready[1], &pid, sizeof pid) != sizeof pid) ::_exit(1);
  }
  pid_t readPid() {
    pid_t pid = 0;
    return ::read(Ready[0], &pid, sizeof pid) == sizeof pid ? pid : 0;
  }

  int Ready[2] = {-1, -1}, Go[2] = {-1, -1};
  pid_t Child = 0, Pid = 0;
};

// Another program's save in progress survives the clean-up of this one's
// save in the same folder, and then completes as it should. In another pid
// namespace its temporary file carries a pid that no process has here: the
// clean-up knows it is held by its lock, not by its pid.
TEST_F(DiskTest, ASaveInProgressSurvivesAnotherSave) {
  pid_t unused = 2;
  while (unused < 1000 && (::kill(unused, 0) == 0 || errno != ESRCH)) ++unused;
  for (bool otherNamespace : {false, true}) {
    SCOPED_TRACE(otherNamespace ? "another pid namespace" : "this pid namespace");
    makeDir("shared");
    makeFile("shared/theirs.cnx", "old");
    SaveInProgress theirs("\\SHARED\\THEIRS.CNX", "their save", otherNamespace, unused);
    if (theirs.pid() < 0) {
      std::cout << "no pid namespace here (not root?): that case is not run\n";
      continue;
    }
    ASSERT_GT(theirs.pid(), 0);
    const std::vector<std::string> held = temps("shared");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].starts_with(".~tp" + std::to_string(theirs.pid()) + "-")) << held[0];
    if (otherNamespace) {
      EXPECT_EQ(theirs.pid(), unused);
      EXPECT_NE(::kill(unused, 0), 0);  // by its pid it would look abandoned
    }

    save("\\SHARED\\OURS.CNX", "our save");
    EXPECT_EQ(temps("shared"), held);
    EXPECT_EQ(theirs.finish(), 0);
    EXPECT_EQ(contents("shared/theirs.cnx"), "their save");
    EXPECT_EQ(contents("shared/OURS.CNX"), "our save");
    EXPECT_EQ(names("shared"), (std::vector<std::string>{"OURS.CNX", "theirs.cnx"}));
    std::filesystem::remove_all(at("shared"));
  }
}

// A temporary file that no save holds any more goes at the next save in its
// folder: one whose writer was killed, and one that nothing locks whatever
// the pid in its name. Another save of this very process keeps its file, and
// what only looks like a temporary file (another name, a link, a folder)
// stays.
TEST_F(DiskTest, TemporaryFilesNoSaveHoldsAreRemoved) {
  makeFile("box.cnx", "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplacementFile file("\\BOX.CNX");
    file.write("new but never committed");
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(contents("box.cnx"), "old");
  ASSERT_EQ(temps("").size(), 1u);
  ASSERT_TRUE(temps("")[0].starts_with(".~tp" + std::to_string(child) + "-"));

  ReplacementFile ours("\\NEW.CNX");
  ours.write("ours");
  const std::vector<std::string> held = temps("");
  ASSERT_EQ(held.size(), 1u);  // the killed writer's file is gone
  ASSERT_TRUE(held[0].starts_with(".~tp" + std::to_string(::getpid()) + "-"));

  makeFile(".~tp" + std::to_string(::getppid()) + "-7.tmp");  // a live pid, no lock
  makeFile(".~tp" + std::to_string(::getpid()) + "-999999.tmp");
  const std::string notOurs = ".~tpx-1.tmp", link = ".~tp1-1.tmp", folder = ".~tp2-2.tmp";
  makeFile(notOurs);
  ASSERT_EQ(::symlink("box.cnx", at(link).c_str()), 0);
  makeDir(folder);
  save("\\BOX.CNX", "new");
  std::vector<std::string> kept{"box.cnx", folder, link, notOurs, held[0]};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names(""), kept);
  ours.commit();
  EXPECT_EQ(contents("box.cnx"), "new");
  EXPECT_EQ(contents("NEW.CNX"), "ours");
}

// ---- owner and group ----

// A replaced file keeps its owner, group and mode, saved as another user
// for real: replaced by a new file where the saver may give it them, else
// written in place (the same file) after a copy of its old contents, which
// goes once the save is done.
TEST_F(DiskTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be other users";
  ASSERT_EQ(::chmod(Root.c_str(), 0755), 0);
  const test_support::HostUser anna{1002, 1002, {1002, 2000}}, bruno{1002, 1002, {1002}},
      root{0, 0, {0}};
  struct Case {
    const char* What;
    uid_t DirUid;
    gid_t DirGid;
    mode_t DirMode;
    uid_t FileUid;
    gid_t FileGid;
    mode_t FileMode;
    test_support::HostUser Saver;
    bool Replaced;     // a new file renamed over it, else written in place
    int Refused = 0;   // the save's error, nothing written
  };
  const Case cases[] = {
      {"group-writable folder, a member of the group", 1001, 2000, 0775, 1001, 2000, 0664, anna,
       false},
      // Written in place, another user's file would hand that user the
      // project: refused.
      {"sticky folder, a file open to all", 0, 0, 01777, 1001, 1001, 0666, bruno, false, 70},
      {"the saver's own file, in a group of the saver's", 1001, 2000, 0775, 1002, 2000, 0640, anna,
       true},
      {"root saving another user's file", 1001, 2000, 0775, 1001, 2000, 0664, root, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    makeDir("shared");
    makeFile("shared/box.cnx", "old");
    ASSERT_EQ(::chown(at("shared").c_str(), c.DirUid, c.DirGid), 0);
    ASSERT_EQ(::chmod(at("shared").c_str(), c.DirMode), 0);
    ASSERT_EQ(::chown(at("shared/box.cnx").c_str(), c.FileUid, c.FileGid), 0);
    ASSERT_EQ(::chmod(at("shared/box.cnx").c_str(), c.FileMode), 0);
    struct stat before, after;
    ASSERT_EQ(::stat(at("shared/box.cnx").c_str(), &before), 0);

    EXPECT_EQ(test_support::asUser(c.Saver, [&] { save("\\SHARED\\BOX.CNX", "new"); }),
              c.Refused);
    if (c.Refused != 0) {
      EXPECT_EQ(contents("shared/box.cnx"), "old");
      EXPECT_EQ(names("shared"), std::vector<std::string>{"box.cnx"});
      std::filesystem::remove_all(at("shared"));
      continue;
    }
    ASSERT_EQ(::stat(at("shared/box.cnx").c_str(), &after), 0);
    EXPECT_EQ(contents("shared/box.cnx"), "new");
    EXPECT_EQ(after.st_uid, c.FileUid);
    EXPECT_EQ(after.st_gid, c.FileGid);
    EXPECT_EQ(after.st_mode & 07777, c.FileMode);
    EXPECT_EQ(after.st_ino != before.st_ino, c.Replaced);
    EXPECT_EQ(names("shared"), std::vector<std::string>{"box.cnx"});
    std::filesystem::remove_all(at("shared"));
  }
}

// A link in a folder anyone writes to, each removing only their own (mode
// 1777, as /tmp), is followed only when it is the saver's or the folder
// owner's: another user's would aim the save where that user chose. So is
// another user's file there left alone. Elsewhere links are followed.
TEST_F(DiskTest, LinksAndFilesOfOtherUsersInASharedStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be other users";
  ASSERT_EQ(::chmod(Root.c_str(), 0755), 0);
  constexpr uid_t Anna = 1001, Bruno = 1002;
  const test_support::HostUser bruno{Bruno, Bruno, {Bruno}};
  struct Case {
    const char* What;
    mode_t DirMode;
    uid_t DirUid;
    uid_t LinkUid;      // the owner of BOX.CNX, a link
    bool Dangling;      // the link leads nowhere
    bool File = false;  // BOX.CNX is a plain file of LinkUid's, not a link
    int Refused;        // Bruno's save: its error, or 0 when it goes through
  };
  const Case cases[] = {
      {"another user's link in a sticky folder", 01777, 0, Anna, false, false, 70},
      {"the saver's own link there", 01777, 0, Bruno, false, false, 0},
      {"another user's dangling link there", 01777, 0, Anna, true, false, 70},
      {"the saver's own dangling link there", 01777, 0, Bruno, true, false, 0},
      {"the folder owner's link there", 01777, Anna, Anna, false, false, 0},
      {"another user's link in a private folder", 0755, Bruno, Anna, false, false, 0},
      {"another user's file in a sticky folder", 01777, 0, Anna, false, true, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    makeDir("shared");
    makeDir("brunos");
    ASSERT_EQ(::chown(at("brunos").c_str(), Bruno, Bruno), 0);
    makeFile("brunos/mine.cnx", "bruno's");
    ASSERT_EQ(::chown(at("brunos/mine.cnx").c_str(), Bruno, Bruno), 0);
    const std::string box = at("shared/box.cnx");
    if (c.File) {
      makeFile("shared/box.cnx", "anna's");
      ASSERT_EQ(::chmod(box.c_str(), 0666), 0);
    } else {
      const std::string aim = c.Dangling ? at("brunos/new.cnx") : at("brunos/mine.cnx");
      ASSERT_EQ(::symlink(aim.c_str(), box.c_str()), 0);
    }
    ASSERT_EQ(::lchown(box.c_str(), c.LinkUid, c.LinkUid), 0);
    ASSERT_EQ(::chown(at("shared").c_str(), c.DirUid, c.DirUid), 0);
    ASSERT_EQ(::chmod(at("shared").c_str(), c.DirMode), 0);
    ASSERT_EQ(::chmod(at("brunos").c_str(), 0777), 0);

    EXPECT_EQ(test_support::asUser(bruno, [&] { save("\\SHARED\\BOX.CNX", "new"); }), c.Refused);
    const std::string aimed = c.Dangling ? "brunos/new.cnx" : "brunos/mine.cnx";
    if (c.Refused != 0) {
      // Nothing written, nothing created, the link a link.
      EXPECT_EQ(contents("brunos/mine.cnx"), "bruno's");
      EXPECT_FALSE(std::filesystem::exists(at("brunos/new.cnx")));
      if (c.File) {
        EXPECT_EQ(contents("shared/box.cnx"), "anna's");
      }
    } else {
      EXPECT_EQ(contents(aimed), "new");
      EXPECT_TRUE(std::filesystem::is_symlink(box));
    }
    EXPECT_EQ(names("shared"), std::vector<std::string>{"box.cnx"});
    std::filesystem::remove_all(at("shared"));
    std::filesystem::remove_all(at("brunos"));
  }
}

// The reason goes with the error, for the messages to say it.
TEST_F(DiskTest, ARefusedLinkSaysWhy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be other users";
  ASSERT_EQ(::chmod(Root.c_str(), 0755), 0);
  makeDir("shared");
  ASSERT_EQ(::symlink(at("elsewhere.cnx").c_str(), at("shared/box.cnx").c_str()), 0);
  ASSERT_EQ(::lchown(at("shared/box.cnx").c_str(), 1001, 1001), 0);
  ASSERT_EQ(::chmod(at("shared").c_str(), 01777), 0);
  try {
    ReplacementFile file("\\SHARED\\BOX.CNX");
    ADD_FAILURE() << "the link was followed";
  } catch (const common::NumberedError& e) {
    // Root owns the folder: its own links it follows, another user's not.
    EXPECT_EQ(e.number(), 70);
    EXPECT_EQ(e.reason(), "collegamento di un altro utente: non seguito");
  }
}

// Written in place, the file must first be read for its copy: a file its
// saver may write but not read stays as it was.
TEST_F(DiskTest, AFileThatCannotBeCopiedIsNotWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be other users";
  ASSERT_EQ(::chmod(Root.c_str(), 0777), 0);
  makeFile("box.cnx", "old");
  ASSERT_EQ(::chown(at("box.cnx").c_str(), 1001, 1001), 0);
  ASSERT_EQ(::chmod(at("box.cnx").c_str(), 0622), 0);
  EXPECT_EQ(test_support::asUser({1002, 1002, {1002}}, [&] { save("\\BOX.CNX", "new"); }), 70);
  EXPECT_EQ(contents("box.cnx"), "old");
  EXPECT_EQ(names(""), std::vector<std::string>{"box.cnx"});
}

// ---- real failures ----

TEST_F(DiskTest, FullDiskAndReadOnlyDisk) {
  if (!mountTmpfs("small", "64k")) GTEST_SKIP() << "mount(2) refused (not root?)";
  makeFile("small/box.cnx", "old");
  {
    std::ofstream filler(at("small/filler"), std::ios::binary);
    std::string block(4096, 'f');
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

  ASSERT_EQ(::mount("tmpfs", at("small").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  EXPECT_EQ(errorNumberOf([&] { save("\\SMALL\\BOX.CNX", "new"); }), 70);
  EXPECT_EQ(contents("small/box.cnx"), "old");
  InputFile still("\\SMALL\\BOX.CNX");
  EXPECT_EQ(still.get(), 'o');
}

TEST_F(DiskTest, WriteFailureEndsTheReplacement) {
  if (!mountTmpfs("small", "64k")) GTEST_SKIP() << "mount(2) refused (not root?)";
  ReplacementFile file("\\SMALL\\BOX.CNX");
  EXPECT_EQ(errorNumberOf([&] { file.write(std::string(131072, 'n')); }), 61);
  EXPECT_TRUE(temps("small").empty());
  EXPECT_EQ(errorNumberOf([&] { file.write("more"); }), 61);
  EXPECT_EQ(errorNumberOf([&] { file.commit(); }), 61);
  EXPECT_TRUE(names("small").empty());
}

TEST_F(DiskTest, ForbiddenDirectoryAndReadOnlyFile) {
  // The drive's root is open to everyone, so that only the locked
  // directory and the read-only file stop the save.
  ASSERT_EQ(::chmod(Root.c_str(), 0777), 0);
  makeDir("locked");
  ASSERT_EQ(::chmod(at("locked").c_str(), 0555), 0);
  makeFile("box.cnx", "old");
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
