// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk/disk.hpp"
#include "record/project.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/paths.hpp"

namespace toolkit {
namespace {

namespace fs = std::filesystem;

// Either separator ends the directory part, whichever comes last: "C:A.CNX" is cut at the colon,
// and the dot in "C:\A.B\X" cuts nothing. A path ending in a separator leaves an empty name.
TEST(ToolkitPaths, NamePart) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\PRG\\A.CNX", "A.CNX"}, {"A.CNX", "A.CNX"},  {"C:A.CNX", "A.CNX"},
      {"PRG\\SUB\\X", "X"},        {"C:\\PRG\\", ""},   {"C:", ""},
      {"\\A.CNX", "A.CNX"},        {"C:\\A.B\\X", "X"}, {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(namePart(path), name) << path;
}

// The result is built from the text alone, without asking for the current directory. "PRG\A.CNX"
// is cut to "PRG\" and, having neither a drive nor a leading "\", gets one in front; "C:A.CNX" is
// cut to "C:" and gets one behind. The empty path becomes "\" by the first step.
TEST(ToolkitPaths, DirPart) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\PRG\\A.CNX", "C:\\PRG\\"},
      {"A.CNX", "\\"},
      {"PRG\\A.CNX", "\\PRG\\"},
      {"C:A.CNX", "C:\\"},
      {"C:\\PRG\\", "C:\\PRG\\"},  // a directory is its own directory part
      {"\\A.CNX", "\\"},
      {"\\", "\\"},
      {"", "\\"},
      {"C:", "C:\\"},
      {"C:\\A.B\\X", "C:\\A.B\\"},
      {"D:PRG\\X", "D:PRG\\"},  // a drive: no "\" put in front
      {"..\\X", "\\..\\"},
  };
  for (const auto& [path, dir] : cases) EXPECT_EQ(dirPart(path), dir) << path;
}

TEST(ToolkitPaths, RemoveBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"A B.CNX", "AB.CNX"}, {"  C:\\ P R G \\ ", "C:\\PRG\\"}, {"   ", ""}, {"ABC", "ABC"},
      {"A\tB", "A\tB"},  // only the blank goes
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(removeBlanks(text), result) << text;
}

// A path too long for its room loses its start, never its file name.
TEST(ToolkitPaths, FitPath) {
  struct Case {
    const char* Path;
    std::size_t Room;
    const char* Fitted;
  };
  // The first path is 12 characters long. With room for 11, three go to the dots and the last 8,
  // "RG\A.CNX", remain. At a room of 3 or less the dots are dropped and only the end of the path
  // is given.
  const Case cases[] = {
      {"C:\\PRG\\A.CNX", 12, "C:\\PRG\\A.CNX"},  // exactly its room: whole
      {"C:\\PRG\\A.CNX", 11, "...RG\\A.CNX"},
      {"C:\\PRG\\A.CNX", 50, "C:\\PRG\\A.CNX"},
      {"C:\\PROGETTI\\CASSE\\BASSO.CNX", 16, "...SSE\\BASSO.CNX"},
      {"C:\\PRG\\A.CNX", 3, "CNX"},  // no room even for the dots
      {"C:\\PRG\\A.CNX", 0, ""},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    const std::string fitted = fitPath(c.Path, c.Room);
    EXPECT_EQ(fitted, c.Fitted) << c.Path << " in " << c.Room;
    EXPECT_LE(fitted.size(), c.Room);
  }
}

TEST(ToolkitPaths, HasBadCharsRefusesTheListAndCodes0To32) {
  const std::string refused = "/[]|<>+=;,\"";
  for (int code = 0; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    const int expected = code <= 32 || refused.find(ch) != std::string::npos ? 1 : 0;
    // The name is joined as a std::string so that code 0 stays inside it; a plain C string would
    // end there and the character would go untested. Codes from 128 up must not count as negative,
    // and so as below 33, where char is signed.
    EXPECT_EQ(hasBadChars(std::string("AB") + ch + "C.CNX"), expected) << code;
  }
  // Wildcards and separators pass, since the characters are judged one by one and not the form of
  // the path.
  EXPECT_EQ(hasBadChars("C:\\PRG\\*.?NX"), 0);
  EXPECT_EQ(hasBadChars("-_.:\\?!\x9c$%^&()@'#*"), 0);  // the typing set is all accepted
  EXPECT_EQ(hasBadChars(""), 0);
}

// Drive C: mounted on a temporary directory, the current directory below it.
class ToolkitDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { record::resetProject(); }
  void TearDown() override { record::resetProject(); }
  // The parent directories come first because opening a stream creates none. Binary mode keeps
  // "\r\n" as two bytes on any host, and the temporary stream closes at the end of the statement,
  // so the content is written before the test asks for it.
  void write(const fs::path& relative, const std::string& content) {
    fs::create_directories((Root / relative).parent_path());
    std::ofstream(Root / relative, std::ios::binary) << content;
  }
  // Sorted because the iterator promises no order, which lets two listings be compared directly.
  // Only names are listed, with "/" marking directories; a change of size or content does not show
  // here.
  std::vector<std::string> hostEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(Root))
      names.push_back(e.path().string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
  }
  test_support::TempDrive Drive;
  // Initialised from Drive, so it must stay declared after it.
  const fs::path Root = Drive.at();
};

TEST_F(ToolkitDiskTest, CurrentDriveAndDirectory) {
  EXPECT_EQ(currentDrive(), "C:");
  EXPECT_EQ(currentDir(), "\\");  // the root
  fs::create_directories(Root / "prg" / "casse");
  // Mounting again with a second path moves the current directory there; the lower-case host names
  // come back in capitals.
  platform::disk::mount(Root.string(), (Root / "prg" / "casse").string());
  EXPECT_EQ(currentDir(), "\\PRG\\CASSE\\");
}

TEST_F(ToolkitDiskTest, CurrentDirOfMoreThan64CharactersIsWhole) {
  fs::path deep = Root;
  std::string expected = "\\";
  // Each name has 8 characters, "level01x" to "level12x", and so fits a DOS name unshortened. With
  // its "\" it adds 9, which makes 1 + 12 * 9 = 109 characters in all.
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "level" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "x";
    deep /= name;
    for (char& ch : std::string(name)) expected += static_cast<char>(std::toupper(ch));
    expected += "\\";
  }
  fs::create_directories(deep);
  platform::disk::mount(Root.string(), deep.string());
  EXPECT_GT(expected.size(), 100u);
  EXPECT_EQ(currentDir(), expected);
}

// The drive is taken as written, so "d:" keeps its case and need not exist. It takes two
// characters to name one: "C" alone is a file name and gives the current drive.
TEST_F(ToolkitDiskTest, DriveOfTakesTheDriveOrTheCurrentOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"A:\\X.CNX", "A:"}, {"C:X", "C:"}, {"d:\\", "d:"}, {"X.CNX", "C:"},
      {"\\PRG\\X", "C:"},  {"C", "C:"},   {"", "C:"},
  };
  for (const auto& [path, drive] : cases) EXPECT_EQ(driveOf(path), drive) << path;
}

TEST_F(ToolkitDiskTest, DiskFreeOnlyOnC) {
  const std::int64_t free = diskFree("C:");
  EXPECT_GT(free, 0);
  // The same file system as the host's answer for it, to within what other
  // programs may have written meanwhile.
  EXPECT_NEAR(static_cast<double>(free), static_cast<double>(platform::disk::freeBytes('C')),
              static_cast<double>(free) * 0.05);
  EXPECT_GT(diskFree("C"), 0);   // the letter is the first character
  EXPECT_GT(diskFree("c:"), 0);  // a path in lower case names the same drive
  // These fail at different steps: the empty text before its first character is read, "1:", "@:"
  // and "\" for not beginning with a letter, the others because no such drive answers.
  for (const char* drive : {"A:", "B:", "D:", "Z:", "", "1:", "@:", "\\"})
    EXPECT_EQ(diskFree(drive), -1) << drive;
}

TEST_F(ToolkitDiskTest, DriveAccessibleNamesTheDriveForTheMessages) {
  struct Case {
    const char* Path;
    int Accessible;
    const char* Drive;
  };
  // Only the drive is looked at. X.CNX is never created, yet its path is accessible because C:
  // answers.
  const Case cases[] = {
      {"C:\\X.CNX", 1, "C:"}, {"X.CNX", 1, "C:"},   {"A:\\CASSA.CNX", 0, "A:"},
      {"D:X", 0, "D:"},       {"\\PRG\\", 1, "C:"},
  };
  for (const Case& c : cases) {
    const DriveCheck found = driveAccessible(c.Path);
    EXPECT_EQ(found.Answers, c.Accessible) << c.Path;
    EXPECT_EQ(found.Drive, c.Drive) << c.Path;
  }
}

TEST_F(ToolkitDiskTest, FileExists) {
  write("CASSA.CNX", "1.0,\r\n");
  write("prg/basso.cnx", "x");
  write("progetto_grande.cnx", "x");  // shown as PR~QY9RG.CNX
  write("VUOTO.CNX", "");
  fs::create_directory(Root / "DIR");
  const std::pair<const char*, int> cases[] = {
      {"C:\\CASSA.CNX", 1},    {"cassa.cnx", 1},
      {"\\PRG\\BASSO.CNX", 1}, {"PRG\\BASSO.CNX", 1},
      {"C:\\PR~QY9RG.CNX", 1}, {"C:\\progetto_grande.cnx", 1},
      {"C:\\VUOTO.CNX", 0},  // empty counts as absent
      {"C:\\MANCA.CNX", 0},    {"C:\\MANCA\\CASSA.CNX", 0},
      {"C:\\DIR", 0},          {"C:\\DIR\\", 0},
      {"A:\\CASSA.CNX", 0},
  };
  // Taken after the files are set up and before the first question, so that a difference can only
  // come from fileExists.
  const std::vector<std::string> before = hostEntries();
  for (const auto& [path, exists] : cases) EXPECT_EQ(fileExists(path).Exists, exists) << path;
  // Nothing created or removed: the empty file is still there.
  EXPECT_EQ(hostEntries(), before);
  EXPECT_TRUE(fs::exists(Root / "VUOTO.CNX"));
  // The listing compares names alone, so the size is checked separately.
  EXPECT_EQ(fs::file_size(Root / "VUOTO.CNX"), 0u);
}

TEST_F(ToolkitDiskTest, DirectoryExists) {
  write("prg/basso.cnx", "x");
  write("progetto_grande/x.cnx", "x");  // shown as PR~EFK1J
  fs::create_directories(Root / "casse");
  // With CASSE as the current directory, relative and absolute paths lead to different places:
  // "..\PRG\" climbs to the root and finds PRG, while "PRG\" is sought inside CASSE.
  platform::disk::mount(Root.string(), (Root / "casse").string());
  // "C:\PRG" is asked for as "C:\PRG\", and the file BASSO.CNX likewise as a directory, which it
  // is not. "C:" gets no "\", as that would turn the current directory into the root.
  const std::pair<const char*, int> cases[] = {
      {"C:\\PRG\\", 1},
      {"C:\\PRG", 1},
      {"\\prg\\", 1},
      {"C:\\", 1},
      {"\\", 1},
      {"C:", 1},  // the current directory
      {"..\\PRG\\", 1},
      {"C:\\PR~EFK1J\\", 1},
      {"C:\\MANCA\\", 0},
      {"PRG\\", 0},               // below the current directory, where there is none
      {"C:\\PRG\\BASSO.CNX", 0},  // a file
      {"A:\\", 0},
      {"", 0},
  };
  const std::vector<std::string> before = hostEntries();
  for (const auto& [path, exists] : cases) EXPECT_EQ(directoryExists(path), exists) << path;
  EXPECT_EQ(hostEntries(), before);
}

TEST_F(ToolkitDiskTest, FileExistsOnAnUnreachableDriveNamesIt) {
  write("CASSA.CNX", "x");
  // The answer comes from the drive check, before any file length is asked for, and still carries
  // the drive's name.
  const FileCheck away = fileExists("A:\\CASSA.CNX");
  EXPECT_EQ(away.Exists, 0);
  EXPECT_EQ(away.Drive, "A:");
  const FileCheck here = fileExists("C:\\CASSA.CNX");
  EXPECT_EQ(here.Exists, 1);
  EXPECT_EQ(here.Drive, "C:");
}

}  // namespace
}  // namespace toolkit
