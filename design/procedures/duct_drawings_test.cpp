// SPDX-License-Identifier: GPL-3.0-or-later
// The three drawings written as one set over real folders: a target that
// cannot be written leaves every file as it was, and a replacement that
// fails after others were made puts those back. This program defines fsync
// itself, as the disk's fault test does (the platform is linked in
// statically): a commit fails here as a disk's would, which no real file
// system gives on demand. Unarmed, the calls reach the kernel.
#include "design/procedures/duct_drawings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "record/project.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace {

// The errno of the file syncs chosen (bit n the n-th, from 1) and of every
// directory sync; 0 for the real call.
int FileSyncError = 0, DirectorySyncError = 0;
unsigned FailingFileSyncs = 0;
int FileSyncs = 0;

}  // namespace

extern "C" int fsync(int fd) {
  struct stat info;
  const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  if (directory && DirectorySyncError != 0) {
    errno = DirectorySyncError;
    return -1;
  }
  if (!directory && FileSyncError != 0 && (FailingFileSyncs >> ++FileSyncs & 1) != 0) {
    errno = FileSyncError;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace design {
namespace {

using common::errorNumberOf;

const DrawingNames Names = {"BOX.PDF", "BOX.SVG", "BOX.CSV"};

class DrawingSetTest : public ::testing::Test, protected test_support::TempDrive {
 protected:
  void SetUp() override {
    disarm();
    DrawingDate.Fixed = "25/12/2026";
    record::resetProject();
    record::seedProject();
    record::ProjectRecord& p = record::Project;
    p.Vb = 50, p.Fb = 30, p.Lt = 300, p.Lc = 1, p.As = 100, p.AMax = 200, p.SPan = 10;
    p.EMax = 1;
    ASSERT_EQ(designExponential(p).End, ExponentialEnd::Tuned);
    makeDir("casse");
  }
  void TearDown() override {
    disarm();
    DrawingDate = {};
    record::resetProject();
  }
  static void disarm() {
    FileSyncError = DirectorySyncError = 0;
    FailingFileSyncs = 0;
    FileSyncs = 0;
  }
  // Writes the set into CASSE; the error's number, and the file it names.
  int write(std::string& failed) const {
    return errorNumberOf(
        [&] { writeDuctDrawings(record::Project, "C:\\CASSE\\", Names, {}, &failed); });
  }
  // What the folder holds, each file with its contents ("<dir>" a folder).
  std::vector<std::string> held() const {
    std::vector<std::string> out;
    for (const std::string& name : names("casse")) {
      struct stat info;
      ::stat(at("casse/" + name).c_str(), &info);
      out.push_back(name + "=" + (S_ISDIR(info.st_mode) ? "<dir>" : contents("casse/" + name)));
    }
    return out;
  }
};

TEST_F(DrawingSetTest, AllThreeReplaced) {
  for (const std::string& name : Names) makeFile("casse/" + name, "old");
  std::string failed;
  EXPECT_EQ(write(failed), 0);
  EXPECT_EQ(contents("casse/BOX.PDF").rfind("%PDF-", 0), 0u);
  EXPECT_NE(contents("casse/BOX.SVG").find("<svg "), std::string::npos);
  EXPECT_EQ(contents("casse/BOX.CSV").rfind("pannello,", 0), 0u);
  EXPECT_EQ(names("casse"), (std::vector<std::string>{"BOX.CSV", "BOX.PDF", "BOX.SVG"}));
}

// A folder where the SVG goes: the check before any replacement stops the
// set, the old PDF and CSV stay byte for byte, and no temporary file is
// left.
TEST_F(DrawingSetTest, AFolderInTheWayReplacesNothing) {
  makeFile("casse/BOX.PDF", "old pdf");
  makeDir("casse/BOX.SVG");
  makeFile("casse/BOX.CSV", "old csv");
  const std::vector<std::string> before = held();
  std::string failed;
  EXPECT_EQ(write(failed), common::Err::BadFileName);
  EXPECT_EQ(failed, "C:\\CASSE\\BOX.SVG");
  EXPECT_EQ(held(), before);
}

// A replacement that fails once others have taken their files' places:
// those get their old contents back, and a file that was not there before
// goes again. Whether the failure comes before the rename (the file's
// sync) or after it (the directory's), the set is as it was.
TEST_F(DrawingSetTest, AFailedReplacementPutsBackTheOnesBefore) {
  struct Case {
    const char* What;
    unsigned FailingSyncs;  // of the files: bit n the n-th
    bool DirectoryFails;
    int Error;
    std::string Failed;
  };
  const Case cases[] = {
      {"the CSV's sync", 1u << 3, false, common::Err::DeviceIo, "C:\\CASSE\\BOX.CSV"},
      {"the SVG's sync", 1u << 2, false, common::Err::DeviceIo, "C:\\CASSE\\BOX.SVG"},
      {"the directory's sync", 0, true, common::Err::DeviceIo, "C:\\CASSE\\BOX.PDF"},
  };
  for (const Case& c : cases) {
    for (const bool pdfBefore : {true, false}) {
      SCOPED_TRACE(std::string(c.What) + (pdfBefore ? ", old PDF" : ", no PDF before"));
      disarm();
      for (const std::string& name : names("casse")) ::unlink(at("casse/" + name).c_str());
      if (pdfBefore) makeFile("casse/BOX.PDF", "old pdf");
      makeFile("casse/BOX.SVG", "old svg");
      const std::vector<std::string> before = held();
      FileSyncError = c.FailingSyncs ? EIO : 0;
      FailingFileSyncs = c.FailingSyncs;
      if (c.DirectoryFails) DirectorySyncError = EIO;
      std::string failed;
      EXPECT_EQ(write(failed), c.Error);
      disarm();
      EXPECT_EQ(failed, c.Failed);
      EXPECT_EQ(held(), before);
    }
  }
}

}  // namespace
}  // namespace design
