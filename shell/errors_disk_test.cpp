// SPDX-License-Identifier: GPL-3.0-or-later
// The disk messages against real failures of a real file system: each
// failure is caused for real, raised by the disk service, caught as the
// main handler catches it, and the message the user reads is checked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/shell_testing.hpp"
#include "storage/items.hpp"
#include "storage/settings_files.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using record::Project;

using platform::disk::InputFile;
using platform::disk::ReplacementFile;

class DiskMessages : public ShellTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    Drive.enter("");  // the start-up state put C: back on the host root
  }

  // Runs f as the main menu runs a procedure; returns the status line the
  // user was shown while the message waited for its key ("" for none).
  std::string shown(const std::function<void()>& f) {
    Console = platform::ScriptedConsole();
    Console.keys("x");
    try {
      f();
    } catch (const common::NumberedError& e) {
      handleError(e);
    }
    if (Console.keysLeft() != 0) return "";
    return test_support::textAt(Console.LastPresented, 25, 1, 80);
  }
  static std::string line(const std::string& message) {
    return message + std::string(80 - message.size(), ' ');
  }
  static void save(const std::string& dosPath, const std::string& bytes) {
    ReplacementFile file(dosPath);
    file.write(bytes);
    file.commit();
  }

  test_support::TempDrive Drive;
};

TEST_F(DiskMessages, MissingFileDirectoryPatternAndBadName) {
  Drive.makeDir("prog");
  Drive.makeFile("prog/box.cnx", "\"1.0\",3\r\n");
  Project.CurrentDrive = "C:";

  Project.ProjectPath = "C:\\PROG\\NONE.CNX";
  EXPECT_EQ(shown([] { InputFile in("C:\\PROG\\NONE.CNX"); }),
            line("file C:\\PROG\\NONE.CNX non trovato"));

  Project.ProjectPath = "C:\\NODIR\\BOX.CNX";
  EXPECT_EQ(shown([] { InputFile in("C:\\NODIR\\BOX.CNX"); }),
            line("percorso C:\\NODIR\\BOX.CNX non esistente"));
  EXPECT_EQ(shown([] { save("C:\\NODIR\\BOX.CNX", "x"); }),
            line("percorso C:\\NODIR\\BOX.CNX non esistente"));

  // The chooser with a pattern that matches nothing, then a missing directory.
  Project.ProjectPath = "C:\\PROG\\*.XYZ";
  EXPECT_EQ(shown([] {
              std::string path = "C:\\PROG\\*.XYZ";
              toolkit::chooseFile(path, ".CNX", 0, 3, "CARICA PROGETTO");
            }),
            line("file C:\\PROG\\*.XYZ non trovato"));
  Project.ProjectPath = "C:\\NODIR\\*.*";
  EXPECT_EQ(shown([] {
              std::string path = "C:\\NODIR\\*.*";
              toolkit::chooseFile(path, ".CNX", 0, 3, "CARICA PROGETTO");
            }),
            line("percorso C:\\NODIR\\*.* non esistente"));

  // A name longer than any host name can be.
  EXPECT_EQ(shown([] { save("C:\\PROG\\" + std::string(300, 'A') + ".CNX", "x"); }),
            line("nome del file errato"));
}

TEST_F(DiskMessages, AnotherDriveNamesTheDriveTheLastTestExamined) {
  Project.CurrentDrive = "C:";
  Project.ProjectPath = "A:\\BOX.CNX";
  // No existence test has looked at A: yet: the message names C:.
  EXPECT_EQ(shown([] { save("A:\\BOX.CNX", "x"); }), line("drive C: non accessibile"));
  EXPECT_EQ(storage::fileExists("A:\\BOX.CNX"), 0);
  EXPECT_EQ(shown([] { InputFile in("A:\\BOX.CNX"); }), line("drive A: non accessibile"));
}

TEST_F(DiskMessages, FullAndWriteProtectedDisk) {
  if (!Drive.mountTmpfs("small", "64k")) GTEST_SKIP() << "mount(2) refused (not root?)";
  Drive.makeFile("small/box.cnx", "old");
  Drive.fill("small");
  Project.CurrentDrive = "C:";
  EXPECT_EQ(shown([] { save("C:\\SMALL\\BOX.CNX", std::string(65536, 'n')); }),
            line("spazio su disco C: insufficiente"));
  EXPECT_EQ(Drive.contents("small/box.cnx"), "old");

  ASSERT_TRUE(Drive.remountReadOnly("small"));
  EXPECT_EQ(shown([] { save("C:\\SMALL\\BOX.CNX", "new"); }),
            line("disco C: protetto dalla scrittura"));
  EXPECT_EQ(Drive.contents("small/box.cnx"), "old");
}

TEST_F(DiskMessages, ForbiddenDirectory) {
  namespace fs = std::filesystem;
  Drive.makeDir("locked");
  fs::permissions(Drive.at(), fs::perms(0755));
  fs::permissions(Drive.at("locked"), fs::perms(0555));
  Project.CurrentDrive = "C:";
  std::string message;
  {
    test_support::AsNobody nobody;  // permissions do not stop root
    message = shown([] { save("C:\\LOCKED\\BOX.CNX", "new"); });
  }
  EXPECT_EQ(message, line("disco C: protetto dalla scrittura"));
  EXPECT_FALSE(Drive.exists("locked/BOX.CNX"));
}

TEST_F(DiskMessages, TooManyOpenFiles) {
  Drive.makeFile("box.cnx", "old");
  std::string message;
  {
    test_support::NoMoreFiles limit;
    message = shown([] { InputFile in("C:\\BOX.CNX"); });
  }
  EXPECT_EQ(message, line("troppi file nella directory corrente"));
}

TEST_F(DiskMessages, AFileThatEndsEarly) {
  Drive.makeFile("box.cnx", "\"1.0\",3\r\n\"C:\\BOX.CNX\",40");
  Project.ProjectPath = "C:\\BOX.CNX";
  EXPECT_EQ(shown([] {
              InputFile in("C:\\BOX.CNX");
              struct FileSource : storage::ByteSource {
                explicit FileSource(InputFile& f) : File(f) {}
                int get() override { return File.get(); }
                InputFile& File;
              } source(in);
              storage::ItemReader items(source, storage::Strings::QuotedOnly);
              items.readString();
              items.readInteger();
              items.readString();
              for (int i = 0; i < 3; ++i) items.readReal();
            }),
            line("file C:\\BOX.CNX incompatibile con Canalix"));
}

}  // namespace
}  // namespace shell
