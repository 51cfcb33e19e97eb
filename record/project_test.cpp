// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/project.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "record/configuration.hpp"

namespace record {
namespace {

// Checks how the global project record is seeded, marked and reset. The fixture resets record and
// configuration before each test, so none depends on what an earlier one left. Tests that need
// another start replace the record themselves and call seedProject directly, as start-up does once
// its files are read.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProject(); }
};

TEST_F(ProjectTest, PlainStartUp) {
  const ProjectRecord& p = Project;
  EXPECT_EQ(p.ProjectName, "DEFAULT.CNX");
  EXPECT_EQ(p.ProjectPresent, 0);
  EXPECT_EQ(p.ProjectModified, 0);
  EXPECT_EQ(p.ProjectType, 0);
  EXPECT_EQ(p.MenuChoice, 1);
  EXPECT_EQ(p.FromCompanion, 0);
  EXPECT_EQ(p.ProjectDir, "");
  EXPECT_EQ(p.ProjectPath, "");
  EXPECT_EQ(p.Lc, 1);
  EXPECT_EQ(p.EMax, 1);
  EXPECT_EQ(p.NsFb, 1);
  EXPECT_EQ(p.NsLen, 2);
  EXPECT_EQ(p.Nc, 1);
  EXPECT_EQ(p.SPan, 10);
  // Pi rounded to single precision.
  EXPECT_EQ(p.Pi, 3.14159274f);
  EXPECT_EQ(p.Vb, 0);
  EXPECT_EQ(p.Fb, 0);
  EXPECT_EQ(p.Lt, 0);
  EXPECT_EQ(p.SecD[1], 0);
  EXPECT_EQ(p.NPan, 0);
  EXPECT_EQ(ProjectRecord::FileVersion, "1.0");
  EXPECT_EQ(ProjectRecord::CompanionVersion, "3.0");
  EXPECT_EQ(record::Config.ColourDisplay, 0);
  EXPECT_EQ(record::Config.SoundOn, 1);
  EXPECT_EQ(record::Config.ClockOn, 1);
  EXPECT_EQ(record::Config.WinFg, 0);
  EXPECT_EQ(record::Config.WinBg, 3);
  EXPECT_EQ(record::Config.TitleFg, 7);
  EXPECT_EQ(record::Config.TitleBg, 0);
  EXPECT_EQ(record::Config.ResultColour, 8);
}

TEST_F(ProjectTest, CompanionSeedsTheDuctAndTheName) {
  struct Case {
    const char* FromFile;
    const char* Name;
  };
  // The cases cover an extension to replace, none at all, two dots where the first one cuts, and
  // an empty name that falls through to the default.
  for (const Case c :
       {Case{"BOX.DAT", "BOX.CNX"}, {"BOX", "BOX.CNX"}, {"A.B.C", "A.CNX"}, {"", "DEFAULT.CNX"}}) {
    // A fresh record for each case, so that a name or duct seeded by the previous one cannot make
    // this one pass.
    Project = ProjectRecord{};
    Project.FromCompanion = 1;
    Project.ProjectName = c.FromFile;
    Project.DtComp = 75;
    Project.LtComp = 180;
    Project.FbComp = 32;
    Project.Vb = 60;
    Project.NsFb = 7;  // whatever was there, seeding puts the counts back
    seedProject();
    EXPECT_EQ(Project.ProjectName, c.Name) << c.FromFile;
    EXPECT_EQ(Project.DMin, 75);
    EXPECT_EQ(Project.DMax, 75);
    EXPECT_EQ(Project.Lt, 180);
    EXPECT_EQ(Project.Fb, 32);
    EXPECT_EQ(Project.SecD[1], 75);
    EXPECT_EQ(Project.SecL[1], 180);
    // Vb is not among the companion's values, so seeding must leave it alone.
    EXPECT_EQ(Project.Vb, 60);
    EXPECT_EQ(Project.NsFb, 1);
    EXPECT_EQ(Project.ProjectPresent, 0);
  }
}

TEST_F(ProjectTest, NameWithoutCompanionIsKept) {
  Project = ProjectRecord{};
  // FromCompanion is 0 in a fresh record, so even the foreign extension stays; only the companion
  // branch rewrites it.
  Project.ProjectName = "BOX.DAT";
  seedProject();
  EXPECT_EQ(Project.ProjectName, "BOX.DAT");
}

TEST_F(ProjectTest, Transitions) {
  // A type other than 3, so that the change made by markComputed shows.
  Project.ProjectType = 2;
  Project.Vb = 40;
  markComputed(3);
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 1);
  EXPECT_EQ(Project.ProjectType, 3);

  markSaved();
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(Project.ProjectType, 3);

  // Sets the modified flag again, so that markLoaded has something to clear; it leaves the type at
  // 5.
  markComputed(5);
  markLoaded();
  EXPECT_EQ(Project.ProjectPresent, 1);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(Project.ProjectType, 5);

  // Raises both flags first, since forgetProject must clear the two of them and keep type and
  // design values.
  markComputed(1);
  forgetProject();
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(Project.ProjectModified, 0);
  EXPECT_EQ(Project.ProjectType, 1);
  EXPECT_EQ(Project.Vb, 40) << "the design values stay";
}

TEST_F(ProjectTest, ResetPutsEverythingBack) {
  Project.Vb = 12;
  // Row 1000 is the last one of the section list, so the reset is seen to reach the end of the
  // array.
  Project.SecD[1000] = 3;
  Project.ProjectName = "X.CNX";
  record::Config.ColourDisplay = 1;
  markComputed(4);
  resetProject();
  EXPECT_EQ(Project.Vb, 0);
  EXPECT_EQ(Project.SecD[1000], 0);
  EXPECT_EQ(Project.ProjectName, "DEFAULT.CNX");
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(record::Config.ColourDisplay, 0);
}

}  // namespace
}  // namespace record
