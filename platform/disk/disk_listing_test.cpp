// SPDX-License-Identifier: GPL-3.0-or-later
// How often the disk lists a folder. This program defines opendir itself:
// the platform library is linked in statically, so the disk's listings come
// here and are counted by folder before they reach the kernel.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "platform/disk/disk.hpp"
#include "platform/disk/dos_names.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace {

std::map<std::string, int> Listings;  // host folder -> times listed

}  // namespace

extern "C" DIR* opendir(const char* name) {
  ++Listings[name];
  const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* stream = ::fdopendir(fd);
  if (stream == nullptr) ::close(fd);
  return stream;
}

namespace platform::disk {
namespace {

class DiskListingTest : public ::testing::Test, protected test_support::TempDrive {
 protected:
  // The folders `operation` listed, each with the times it did, by their
  // paths below the drive's root ("" the root).
  template <class Operation>
  std::map<std::string, int> listedBy(Operation operation) {
    Listings.clear();
    operation();
    std::map<std::string, int> listed;
    for (const auto& [path, times] : Listings)
      listed[path.size() > at().size() ? path.substr(at().size() + 1) : ""] = times;
    return listed;
  }
  int mostTimes(const std::map<std::string, int>& listed) {
    int most = 0;
    for (const auto& [path, times] : listed) most = std::max(most, times);
    return most;
  }
};

// A name that is not there in the case typed: a small folder is listed
// (once), a folder of many files is not listed at all, its spellings are
// looked up instead; nor is any folder above the current one.
TEST_F(DiskListingTest, ANameOfFewLettersInALargeFolderListsNothing) {
  makeDir("small");
  makeDir("large");
  for (int n = 0; n < 3000; ++n) makeFile("large/measure " + std::to_string(n) + ".txt", "");
  makeFile("large/cana10.def", "x");
  enter("small");
  EXPECT_EQ(listedBy([] { EXPECT_EQ(fileLength("CANA10.DEF"), -1); }),
            (std::map<std::string, int>{{"small", 1}}));
  enter("large");
  for (const char* name : {"WOOF30.DEF", "CANA10.DEF", "WOOF30ST.TMP"})
    EXPECT_EQ(listedBy([&] { fileLength(name); }), (std::map<std::string, int>{})) << name;
  EXPECT_EQ(fileLength("CANA10.DEF"), 1);
}

// Each operation lists a folder at most once, however often it looks into
// it: a search in a folder reached by its name in another case, the DOS
// path of a file deep down, a path through folders of every kind of name.
TEST_F(DiskListingTest, EachFolderAtMostOncePerOperation) {
  makeDir("casse");
  makeDir("casse/Long Folder");
  makeDir("casse/Long Folder/sub");
  makeFile("casse/Long Folder/sub/Progetto Grande.cnx");
  makeFile("casse/box.cnx");
  const std::string deep = at("casse/Long Folder/sub/Progetto Grande.cnx");
  const std::string dos = dosPathOf(deep);
  const auto operations = {
      std::function<void()>([] { findFiles("\\CASSE\\*.*"); }),
      std::function<void()>([&] { dosPathOf(deep); }),
      std::function<void()>([&] { EXPECT_EQ(hostPath(dos), deep); }),
      std::function<void()>([&] { EXPECT_EQ(fileLength(dos), 1); }),
      std::function<void()>([] { findFiles("\\CASSE\\LO~*.*"); }),
  };
  for (const std::function<void()>& operation : operations) {
    const std::map<std::string, int> listed = listedBy(operation);
    EXPECT_LE(mostTimes(listed), 1) << ::testing::PrintToString(listed);
  }
}

// The current directory's DOS path is worked out without listing the
// folders above it, and once: asked again, it lists nothing.
TEST_F(DiskListingTest, TheCurrentDirectorysPathIsKept) {
  makeDir("alpha");
  makeDir("alpha/Beta Folder");
  makeDir("alpha/Beta Folder/gamma");
  enter("alpha/Beta Folder/gamma");
  std::string first;
  const std::map<std::string, int> listed = listedBy([&] { first = currentDirectory(); });
  EXPECT_EQ(first, "ALPHA\\" + aliasOf("Beta Folder") + "\\GAMMA");
  EXPECT_LE(mostTimes(listed), 1) << ::testing::PrintToString(listed);
  EXPECT_EQ(listedBy([] { currentDirectory(); }), (std::map<std::string, int>{}));
  EXPECT_EQ(currentDirectory(), first);
}

}  // namespace
}  // namespace platform::disk
