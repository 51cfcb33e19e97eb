// SPDX-License-Identifier: GPL-3.0-or-later
// Failures of a replacement's commit that no real file system gives on
// demand. This program defines fsync itself: the platform library is linked
// in statically, so the disk's calls come here, and the test makes them
// fail as a disk would. Unarmed, they reach the kernel.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "platform/disk/disk.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace {

// The errno an fsync of a regular file (of a directory) fails with; 0 for
// the real call. Counted, so that a test knows the call was made. Where
// FailingFileSyncs is set, only the file syncs of those numbers (bit 1 the
// first) fail.
int FileSyncError = 0, DirectorySyncError = 0;
int FileSyncs = 0, DirectorySyncs = 0;
unsigned FailingFileSyncs = 0;

}  // namespace

extern "C" int fsync(int fd) {
  struct stat info;
  const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  const int number = ++(directory ? DirectorySyncs : FileSyncs);
  const bool chosen = directory || FailingFileSyncs == 0 || (FailingFileSyncs >> number & 1) != 0;
  if (const int failure = directory ? DirectorySyncError : FileSyncError; failure != 0 && chosen) {
    errno = failure;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace platform::disk {
namespace {

using common::errorNumberOf;

class DiskFaultTest : public ::testing::Test, protected test_support::TempDrive {
 protected:
  void SetUp() override { disarm(); }
  void TearDown() override { disarm(); }
  static void disarm() {
    FileSyncError = DirectorySyncError = 0;
    FileSyncs = DirectorySyncs = 0;
    FailingFileSyncs = 0;
  }
  std::vector<std::string> temps(const std::string& relative = "") const {
    std::vector<std::string> found;
    for (const std::string& name : names(relative))
      if (name.starts_with(".~tp")) found.push_back(name);
    return found;
  }
};

// The file's own sync fails: the commit raises its number, the old file
// stays as it was (contents and mode), a new one never appears, and the
// temporary file goes. A file system that cannot sync (EINVAL) is no
// failure. The replacement, once failed, stays failed.
TEST_F(DiskFaultTest, AFailedSyncLeavesTheOldFile) {
  struct Case {
    const char* Name;
    int Errno;
    int Error;  // 0: saved
  };
  const Case cases[] = {
      {"eio", EIO, 57}, {"enospc", ENOSPC, 61}, {"edquot", EDQUOT, 61}, {"einval", EINVAL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    disarm();
    const std::string box = std::string(c.Name) + "/box.cnx";
    makeDir(c.Name);
    makeFile(box, "old contents");
    ASSERT_EQ(::chmod(at(box).c_str(), 0640), 0);
    const std::string dir = "\\" + std::string(c.Name) + "\\";

    ReplacementFile old(dir + "BOX.CNX"), fresh(dir + "NEW.CNX");
    old.write("new contents");
    fresh.write("new contents");
    FileSyncError = c.Errno;
    EXPECT_EQ(errorNumberOf([&] { old.commit(); }), c.Error);
    EXPECT_EQ(errorNumberOf([&] { fresh.commit(); }), c.Error);
    EXPECT_EQ(FileSyncs, 2);
    FileSyncError = 0;
    EXPECT_TRUE(temps(c.Name).empty());

    struct stat info;
    ASSERT_EQ(::stat(at(box).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    if (c.Error != 0) {
      EXPECT_EQ(contents(box), "old contents");
      EXPECT_EQ(names(c.Name), std::vector<std::string>{"box.cnx"});
      EXPECT_EQ(errorNumberOf([&] { old.commit(); }), c.Error);
      EXPECT_EQ(errorNumberOf([&] { old.write("more"); }), c.Error);
      EXPECT_EQ(contents(box), "old contents");
    } else {
      EXPECT_EQ(contents(box), "new contents");
      EXPECT_EQ(contents(std::string(c.Name) + "/NEW.CNX"), "new contents");
    }
  }
}

// The directory's sync comes after the rename, which cannot be taken back:
// the new contents are in place and no temporary file is left, and the
// commit still says that they may not have reached the disk. A directory
// that cannot be synced (EINVAL, ENOTSUP) is no failure.
TEST_F(DiskFaultTest, AFailedSyncOfTheDirectoryAfterTheRename) {
  struct Case {
    const char* Name;
    int Errno;
    int Error;
  };
  const Case cases[] = {
      {"eio", EIO, 57}, {"enospc", ENOSPC, 61}, {"einval", EINVAL, 0}, {"enotsup", ENOTSUP, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    disarm();
    const std::string box = std::string(c.Name) + "/box.cnx";
    makeDir(c.Name);
    makeFile(box, "old contents");
    ReplacementFile file("\\" + std::string(c.Name) + "\\BOX.CNX");
    file.write("new contents");
    DirectorySyncError = c.Errno;
    EXPECT_EQ(errorNumberOf([&] { file.commit(); }), c.Error);
    EXPECT_EQ(FileSyncs, 1);
    EXPECT_EQ(DirectorySyncs, 1);
    DirectorySyncError = 0;
    EXPECT_EQ(contents(box), "new contents");
    EXPECT_EQ(names(c.Name), std::vector<std::string>{"box.cnx"});
  }
}

// A directory put where the file goes, after the temporary file is written:
// the rename fails, the commit raises 64 (a directory named where a file
// was wanted), the temporary file goes and the directory stays as it is.
TEST_F(DiskFaultTest, ARenameOntoADirectoryLeavesNoTemporaryFile) {
  struct Case {
    const char* Name;
    bool OldFile;   // a file stood there when the save began
    bool Contents;  // the directory is not empty
  };
  const Case cases[] = {{"new", false, false}, {"old", true, false}, {"full", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An old file keeps its host name; a new one takes the name as typed.
    const std::string box = std::string(c.Name) + (c.OldFile ? "/box.cnx" : "/BOX.CNX");
    makeDir(c.Name);
    if (c.OldFile) makeFile(box, "old contents");
    ReplacementFile file("\\" + std::string(c.Name) + "\\BOX.CNX");
    file.write("new contents");
    ASSERT_EQ(temps(c.Name).size(), 1u);
    if (c.OldFile) {
      ASSERT_EQ(::unlink(at(box).c_str()), 0);
    }
    makeDir(box);
    if (c.Contents) makeFile(box + "/inside.txt", "kept");

    EXPECT_EQ(errorNumberOf([&] { file.commit(); }), 64);
    EXPECT_TRUE(temps(c.Name).empty());
    EXPECT_EQ(names(c.Name), std::vector<std::string>{box.substr(box.find('/') + 1)});
    struct stat info;
    ASSERT_EQ(::stat(at(box).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    if (c.Contents) {
      EXPECT_EQ(contents(box + "/inside.txt"), "kept");
    }
    EXPECT_EQ(errorNumberOf([&] { file.commit(); }), 64);  // failed once, failed for good
  }
}

// A file written in place (its saver may not give a new file its owner)
// syncs the copy of its old contents first, then the rewritten file, then,
// after a failed rewrite, the old contents put back. Whichever fails, the
// old contents are somewhere: in the file as before, or, when even putting
// them back failed, in the copy beside it, which is then left for the user.
TEST_F(DiskFaultTest, AFailedRewriteInPlaceLosesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  ASSERT_EQ(::chmod(at().c_str(), 0777), 0);
  struct Case {
    const char* Name;
    unsigned Failing;  // the file syncs that fail: 1 the copy, 2 the rewrite, 3 the putting back
    int Errno, Error;
    bool CopyLeft;
  };
  const Case cases[] = {
      {"copy", 1u << 1, EIO, 57, false},
      {"rewrite", 1u << 2, ENOSPC, 61, false},
      {"rewrite and putting back", 1u << 2 | 1u << 3, EIO, 57, true},
      {"none", 0, 0, 0, false},
  };
  const std::string old(100000, 'o');  // longer than the new contents: the rewrite cuts it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    disarm();
    const std::string dir = std::string("in place ") + c.Name;
    makeDir(dir);
    ASSERT_EQ(::chmod(at(dir).c_str(), 0777), 0);
    makeFile(dir + "/box.cnx", old);
    ASSERT_EQ(::chown(at(dir + "/box.cnx").c_str(), 1001, 1001), 0);
    ASSERT_EQ(::chmod(at(dir + "/box.cnx").c_str(), 0666), 0);

    FileSyncError = c.Errno;
    FailingFileSyncs = c.Failing;
    const int error = test_support::asUser({1002, 1002, {1002}}, [&] {
      ReplacementFile file("\\" + dir + "\\BOX.CNX");
      file.write("new contents");
      file.commit();
      if (FileSyncs != 2) std::abort();  // not written in place: the case proves nothing
    });
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(contents(dir + "/box.cnx"), c.Error == 0 ? "new contents" : old);
    struct stat info;
    ASSERT_EQ(::stat(at(dir + "/box.cnx").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1001u);
    std::vector<std::string> left{"box.cnx"};
    if (c.CopyLeft) left.push_back("box.cnx~");
    EXPECT_EQ(names(dir), left);
    if (c.CopyLeft) {
      EXPECT_EQ(contents(dir + "/box.cnx~"), old);
    }
  }
}

}  // namespace
}  // namespace platform::disk
