// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed by SIGKILL at random points: the file is afterwards the old
// one or the new one, whole, and what the killed save left is gone after the
// next save in that directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "record/project.hpp"
#include "storage/project_file.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace storage {
namespace {

using record::Project;

// A project as large as the file gets: 1000 sections, 50 panels.
void largestProject(int type) {
  record::resetProject();  // the drive stays where the test put it
  testing::fillProject(Project, type);
  Project.NsFb = record::SectionRows;
  for (std::size_t i = 1; i <= record::SectionRows; ++i) {
    Project.SecD[i] = static_cast<Real>(i) / 7 + static_cast<Real>(type);
    Project.SecL[i] = static_cast<Real>(i) * 3.25f;
  }
}

void sleepMicros(long micros) {
  const timespec pause{micros / 1000000, (micros % 1000000) * 1000};
  ::nanosleep(&pause, nullptr);
}

TEST(ProjectSaveKilled, LeavesTheOldFileOrTheNewOneWhole) {
  test_support::TempDrive drive;
  constexpr std::string_view Path = "C:\\BOX.CNX";

  largestProject(5);
  writeProjectFile(Path);
  const std::string old = drive.contents("BOX.CNX");
  largestProject(3);
  StringSink text;
  LineWriter lines(text);
  writeProject(lines, Path);
  const std::string fresh = text.Text;
  ASSERT_NE(old, fresh);
  ASSERT_GT(fresh.size(), 15000u);

  // How long a save takes here: the kills fall within one and a half times it.
  const auto begin = std::chrono::steady_clock::now();
  constexpr int Timed = 10;
  for (int i = 0; i < Timed; ++i) writeProjectFile("C:\\NEW.CNX");
  const long saveMicros = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - begin)
                                                .count() /
                                            Timed);

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(0, saveMicros * 3 / 2 + 1);
  constexpr int Runs = 250;
  int sawOld = 0, sawNew = 0;
  std::set<std::string> temporaries;  // what killed saves left, seen after the kill
  for (int run = 0; run < Runs; ++run) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      const char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(2);
      try {
        writeProjectFile(Path);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    sleepMicros(delay(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << run;

    const std::string now = drive.contents("BOX.CNX");
    ASSERT_TRUE(now == old || now == fresh) << "run " << run << ": " << now.size() << " bytes";
    (now == old ? sawOld : sawNew) += 1;
    for (const std::string& name : drive.names())
      if (name != "BOX.CNX" && name != "NEW.CNX") temporaries.insert(name);

    // The old file again, for the next run; this save clears what was left.
    if (now != old) {
      largestProject(5);
      writeProjectFile(Path);
      largestProject(3);
    }
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
  RecordProperty("temporary_files_left", static_cast<int>(temporaries.size()));
  std::cout << "kills: " << Runs << ", save " << saveMicros << " us; old file " << sawOld
            << ", new file " << sawNew << ", temporary files left " << temporaries.size() << "\n";

  // The next save in the directory removes whatever the killed ones left.
  writeProjectFile(Path);
  EXPECT_EQ(drive.names(), (std::vector<std::string>{"BOX.CNX", "NEW.CNX"}));
  EXPECT_EQ(drive.contents("BOX.CNX"), fresh);
}

}  // namespace
}  // namespace storage
