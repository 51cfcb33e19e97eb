// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/project_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"
#include "record/project.hpp"
#include "storage/project_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace storage {
namespace {

using common::errorNumberOf;
using record::Project;
using record::ProjectRecord;
using testing::asWritten;
using testing::crlfLines;
namespace Err = common::Err;

// The text that writeProject makes of the current Project, held in memory. The path is part of
// that text, so a comparison with a saved file only holds when both used the same path.
std::string written(std::string_view path = "C:\\BOX.CNX") {
  StringSink text;
  LineWriter lines(text);
  writeProject(lines, path);
  return text.Text;
}

// Reads the text into Project and gives the error number raised, or 0 when the reading finished.
// The record is not cleared first: what a test put there beforehand shows which fields the reader
// left alone.
int readText(std::string_view text) {
  return errorNumberOf([text] {
    MemorySource source(text);
    ItemReader items(source, Strings::QuotedOnly);
    readProject(items);
  });
}

int lineCount(const std::string& text) {
  int n = 0;
  // The search goes on two characters further, past the CR LF just found. Only ended lines count;
  // text after the last CR LF would add nothing.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++n;
  return n;
}

class ProjectFile : public ::testing::Test {
 protected:
  // Project is one global record that the tests change in place, so it is reset on both sides of
  // each test to keep values from leaking into the next.
  void SetUp() override { toolkit::ToolkitState::reset(); }
  void TearDown() override { toolkit::ToolkitState::reset(); }
};

TEST_F(ProjectFile, ThreeSectionsAndTwoPanels) {
  ProjectRecord& p = Project;
  p.ProjectType = 3;
  p.Vb = 60.5f;
  p.Fb = 32;
  p.Fcal = 31.87654f;
  p.NsFb = 3;
  p.SecD[1] = 50, p.SecL[1] = 120.5f;
  p.SecD[2] = 75, p.SecL[2] = .25f;
  p.SecD[3] = 100, p.SecL[3] = -1;
  p.SecD[4] = 9, p.SecL[4] = 9;  // beyond the count: not written
  // NPan is the last panel index, not a count: 2 writes the three rows 0 to 2, and the fourth
  // values, 4 and 8, must not appear.
  p.NPan = 2;
  p.PanL = {1, 2, 3, 4};
  p.PanS = {5, 6, 7, 8};
  // The test leaves Nc, NsLen, EMax and Lc alone, so the 1, 2, 1 and 1 expected for them are the
  // values the record has after a reset.
  EXPECT_EQ(written(), crlfLines({
                           "\"1.0\",3",
                           "\"C:\\BOX.CNX\",60.5,32,31.87654",
                           "0,1,0,0,0",
                           "0,0,3,2",
                           "50,120.5",
                           "75,.25",
                           "100,-1",
                           "120.5,0,0,0,1,0",  // SecL[1] a second time
                           "1,0,0",
                           "2",
                           "1,5",
                           "2,6",
                           "3,7",
                       }));
}

// The section lines follow NsFb rounded, a half to the even neighbour, as
// the file holds it: whatever is written reads back line for line.
TEST_F(ProjectFile, SectionLinesFollowTheCount) {
  struct Case {
    Real NsFb;
    int Lines;
  };
  // The ends of the accepted range are here too: -0.5 rounds to the even 0 and 1000.5 to the even
  // 1000, so both still fit the table.
  const Case cases[] = {
      {0, 0},       {1, 1},          {2.5f, 2}, {3.5f, 4},
      {2.49f, 2},   {-.5f, 0},       {-.4f, 0}, {3.4999997f, 4},  // written as 3.5
      {1000, 1000}, {1000.5f, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.NsFb);
    toolkit::ToolkitState::reset();
    Project.NsFb = c.NsFb;
    // Each row holds its own number, so the rows that made the trip can be told from those that
    // did not.
    for (std::size_t i = 1; i <= record::SectionRows; ++i) Project.SecD[i] = static_cast<Real>(i);
    const std::string text = written();
    // Four lines stand before the sections and two after them, then the NPan line and the one
    // panel line for index 0. For 3.5 that is 4 + 4 + 2 + 1 + 1 = 12.
    EXPECT_EQ(lineCount(text), 4 + c.Lines + 2 + 1 + 1);
    // An empty record, so that the values checked below can only have come from the text.
    Project = ProjectRecord{};
    ASSERT_EQ(readText(text), 0);
    EXPECT_EQ(Project.NsFb, asWritten(c.NsFb));
    EXPECT_EQ(Project.SecD[static_cast<std::size_t>(c.Lines)], c.Lines == 0 ? 0 : c.Lines);
    // A full table of 1000 rows has no next row to look at.
    if (c.Lines < record::SectionRows) {
      EXPECT_EQ(Project.SecD[static_cast<std::size_t>(c.Lines) + 1], 0);
    }
  }
}

TEST_F(ProjectFile, EveryTypeReadsBackAsWritten) {
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    toolkit::ToolkitState::reset();
    testing::fillProject(Project, type);
    // A copy, because the reset below wipes Project. The comparison is with the values as written,
    // since the text keeps only 7 digits of a real.
    const ProjectRecord before = Project;
    const std::string text = written();
    toolkit::ToolkitState::reset();
    ASSERT_EQ(readText(text), 0);
    testing::expectAsWritten(before, Project);
    // The path in the file is the argument of writeProject, not the ProjectPath the record held.
    EXPECT_EQ(Project.ProjectPath, "C:\\BOX.CNX");
    // What the file does not hold stays as it was.
    EXPECT_EQ(Project.Dm, 0);
    EXPECT_EQ(Project.SPan, 10);
    EXPECT_EQ(Project.ProjectPresent, 0);
  }
}

// "0.9" comes before "1.0" character by character, "2.0" and "10" after it;
// a file before "1.0" has no panel lines, whatever follows.
TEST_F(ProjectFile, VersionDecidesThePanelTable) {
  struct Case {
    std::string Version;
    bool Panels;
  };
  // A text that is the beginning of another sorts before it, which puts "1" and the empty version
  // before "1.0". std::string compares characters as unsigned, so \xe0 comes after "1" even where
  // char is signed.
  const Case cases[] = {
      {"0.9", false}, {"1.0", true}, {"2.0", true},      {"10", true},
      {"1", false},   {"", false},   {"1.0 beta", true}, {"\xe0", true},  // CP437 alpha, past "1"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    toolkit::ToolkitState::reset();
    // Marks that differ from the file's panel values. The elements not listed become 0, which is
    // why PanL[2] is expected to be 0 when the table is not read.
    Project.NPan = 1;
    Project.PanL = {7, 7};
    Project.PanS = {8, 8};
    // The panel lines are there for each version, so an early version has to leave them unread
    // rather than merely find none.
    const std::string text =
        crlfLines({"\"" + c.Version + "\",5", "\"C:\\X.CNX\",1,2,3", "4,5,6,0,0", "7,8,1,2",
                   "11,12", "13,14,15,16,17,18", "19,20,21", "2", "31,32", "33,34", "35,36"});
    ASSERT_EQ(readText(text), 0);
    EXPECT_EQ(Project.ProjectType, 5);
    EXPECT_EQ(Project.AMax, 21);
    if (c.Panels) {
      EXPECT_EQ(Project.NPan, 2);
      EXPECT_EQ(Project.PanL[0], 31);
      EXPECT_EQ(Project.PanS[2], 36);
    } else {
      EXPECT_EQ(Project.NPan, 1);
      EXPECT_EQ(Project.PanL[0], 7);
      EXPECT_EQ(Project.PanS[1], 8);
      EXPECT_EQ(Project.PanL[2], 0);
    }
  }
}

TEST_F(ProjectFile, ReadsWhatTheItemSyntaxAllows) {
  // Other line breaks than the writer's, LF alone, a 0 before the point,
  // exponents, blanks around numbers, a comma in the path, and whatever comes
  // after the last panel.
  const std::string text =
      "\"1.0\",  4\n\"C:\\A,B\\X.CNX\",0.5, 1.5E+01 ,2.5e-1\n-0.125,3,4,5,6\n"
      "7,8,2.0,1\r\n10,11,12,13,11.5\r\n"
      "14,15,16,17,18\r\n19,20,21\r\n0\r\n22,23\r\nleft over, \"anything\"\r\n";
  ASSERT_EQ(readText(text), 0);
  const ProjectRecord& p = Project;
  EXPECT_EQ(p.ProjectType, 4);
  EXPECT_EQ(p.ProjectPath, "C:\\A,B\\X.CNX");
  EXPECT_EQ(p.Vb, .5f);
  EXPECT_EQ(p.Fb, 15);
  EXPECT_EQ(p.Fcal, .25f);
  EXPECT_EQ(p.Dt, -.125f);
  EXPECT_EQ(p.Reserved2, 6);
  EXPECT_EQ(p.NsFb, 2);
  EXPECT_EQ(p.NsLen, 1);
  EXPECT_EQ(p.SecD[1], 10);
  EXPECT_EQ(p.SecD[2], 12);
  EXPECT_EQ(p.SecL[2], 13);
  EXPECT_EQ(p.SecL[1], 11.5f);  // the second SecL[1] is the one kept
  EXPECT_EQ(p.Lt, 14);
  EXPECT_EQ(p.Ecal, 18);
  EXPECT_EQ(p.AMax, 21);
  // Index 0 still means one panel row, 22 and 23. The reader asks for nothing after it, so the
  // left-over text cannot fail.
  EXPECT_EQ(p.NPan, 0);
  EXPECT_EQ(p.PanS[0], 23);
}

// Where the file stops matching, the reading stops: the values before it
// are in the record, the one that failed and those after it are not.
TEST_F(ProjectFile, ReadStopsWhereTheFileStopsMatching) {
  // The first three lines of a good file, up to Reserved2; the cases that use it go on with the
  // line of Ls, As, NsFb and NsLen.
  const std::string head = "\"1.0\",3\r\n\"C:\\X.CNX\",1,2,3\r\n4,5,6,0,0\r\n";
  struct Case {
    const char* What;
    std::string Text;
    std::function<void(const ProjectRecord&)> Then;
  };
  // Counts and panel indexes are checked before they are stored: 1000.6 is above 1000.5 and -.6
  // below -.5, so NsFb keeps its 99. An accepted NPan is stored before its rows, so it is already
  // 1 when the second row turns out to be missing.
  const Case cases[] = {
      {"empty", "",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.ProjectType, 9);
         EXPECT_EQ(p.ProjectPath, "before");
       }},
      {"only line 1", "\"1.0\",3\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.ProjectType, 3);
         EXPECT_EQ(p.ProjectPath, "before");
       }},
      {"path not quoted", "\"1.0\",3\r\nC:\\X.CNX,1,2,3\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.ProjectType, 3);
         EXPECT_EQ(p.ProjectPath, "before");
       }},
      {"ends in the section table", head + "7,8,3,2\r\n11,12\r\n13",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.Vb, 1);
         EXPECT_EQ(p.NsFb, 3);
         EXPECT_EQ(p.SecL[1], 12);
         EXPECT_EQ(p.SecD[2], 13);
         EXPECT_EQ(p.SecL[2], 99);
         EXPECT_EQ(p.SecD[3], 99);
       }},
      {"a number that is none", head + "7,8,1,2\r\n11,1x2\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.SecD[1], 11);
         EXPECT_EQ(p.SecL[1], 99);
       }},
      {"1001 sections", head + "7,8,1000.6,2\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.As, 8);
         EXPECT_EQ(p.NsFb, 99);
         EXPECT_EQ(p.NsLen, 99);
       }},
      {"-1 sections", head + "7,8,-.6,2\r\n",
       [](const ProjectRecord& p) { EXPECT_EQ(p.NsFb, 99); }},
      {"a count no real holds", head + "7,8,1E+39,2\r\n",
       [](const ProjectRecord& p) { EXPECT_EQ(p.NsFb, 99); }},
      {"panel index 51", head + "7,8,0,2\r\n15,16,17,18,19,20\r\n21,22,23\r\n51\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.AMax, 23);
         EXPECT_EQ(p.NPan, 9);
         EXPECT_EQ(p.PanL[0], 99);
       }},
      {"panel index -1", head + "7,8,0,2\r\n15,16,17,18,19,20\r\n21,22,23\r\n-1\r\n",
       [](const ProjectRecord& p) { EXPECT_EQ(p.NPan, 9); }},
      {"ends in the panel table", head + "7,8,0,2\r\n15,16,17,18,19,20\r\n21,22,23\r\n1\r\n1,2\r\n",
       [](const ProjectRecord& p) {
         EXPECT_EQ(p.NPan, 1);
         EXPECT_EQ(p.PanS[0], 2);
         EXPECT_EQ(p.PanL[1], 99);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    toolkit::ToolkitState::reset();
    ProjectRecord& p = Project;
    // None of these marks occurs in the texts above, so a field that still holds its mark was not
    // written by the reader.
    p.ProjectType = 9;
    p.ProjectPath = "before";
    p.NsFb = p.NsLen = 99;
    p.NPan = 9;
    p.SecD.fill(99);
    p.SecL.fill(99);
    p.PanL.fill(99);
    p.ProjectPresent = 1;
    EXPECT_EQ(readText(c.Text), Err::InputPastEnd);
    c.Then(p);
    // Set to 1 before the read, so a reader that cleared the flag would be noticed.
    EXPECT_EQ(p.ProjectPresent, 1);
    EXPECT_EQ(p.ProjectModified, 0);
  }
}

class ProjectFileOnDisk : public ProjectFile {
 protected:
  // Replaces the base SetUp, whose reset is done within reset(); the base TearDown still runs.
  void SetUp() override { reset(); }
  // The start-up state puts C: back on the host root.
  void reset() {
    toolkit::ToolkitState::reset();
    Drive.enter("");
  }
  test_support::TempDrive Drive;
};

TEST_F(ProjectFileOnDisk, ReplacesTheFileAndReadsItBack) {
  Drive.makeFile("BOX.CNX", "old");
  testing::fillProject(Project, 5);
  const ProjectRecord before = Project;
  writeProjectFile("C:\\BOX.CNX");
  // written() uses the same path by default, so the two texts can be equal to the last character.
  EXPECT_EQ(Drive.contents("BOX.CNX"), written());
  // The full list of names also shows that no temporary file stayed behind.
  EXPECT_EQ(Drive.names(), std::vector<std::string>{"BOX.CNX"});
  reset();
  readProjectFile("C:\\BOX.CNX");
  testing::expectAsWritten(before, Project);
  EXPECT_EQ(errorNumberOf([] { readProjectFile("C:\\NONE.CNX"); }), Err::FileNotFound);
}

// What the reader could not take back, or the tables could not hold, is not
// written: the old file stays, and nothing else is left in its directory.
TEST_F(ProjectFileOnDisk, WhatCannotBeReadBackIsNotWritten) {
  // 262 characters, through directories that exist: the disk would take it.
  std::string dir = "C:\\", host;
  // Each turn adds 9 characters: 3 + 28 * 9 = 255, and BOX.CNX makes 262. The host path names the
  // same directories in lower case.
  for (int i = 0; i < 28; ++i) {
    dir += "DDDDDDDD\\";
    host += "dddddddd/";
  }
  Drive.makeDir(host);
  Drive.makeFile(host + "BOX.CNX", "old");
  Drive.makeFile("BOX.CNX", "old");
  struct Case {
    const char* What;
    std::string Path, Host;
    std::function<void(ProjectRecord&)> Change;
    int Error;
  };
  const Case cases[] = {
      {"a path of 262", dir + "BOX.CNX", host, [](ProjectRecord&) {}, Err::BadFileName},
      {"51 panels", "C:\\BOX.CNX", "", [](ProjectRecord& p) { p.NPan = 51; },
       Err::SubscriptOutOfRange},
      {"1001 sections", "C:\\BOX.CNX", "", [](ProjectRecord& p) { p.NsFb = 1001; },
       Err::SubscriptOutOfRange},
  };
  ASSERT_EQ(cases[0].Path.size(), 262u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    reset();
    // The change is made to a freshly reset record, so each case has just one reason to fail.
    c.Change(Project);
    EXPECT_EQ(errorNumberOf([&c] { writeProjectFile(c.Path); }), c.Error);
    EXPECT_EQ(Drive.contents(c.Host + "BOX.CNX"), "old");
    // The root also holds the top of the long directory chain, while the deepest directory holds
    // the old file alone.
    const std::vector<std::string> left = c.Host.empty()
                                              ? std::vector<std::string>{"BOX.CNX", "dddddddd"}
                                              : std::vector<std::string>{"BOX.CNX"};
    EXPECT_EQ(Drive.names(c.Host), left);
  }
  // 255 characters in all are still a path the reader takes back.
  const std::string longest = dir.substr(0, 3 + 27 * 9) + "BOXES.CNX";
  // One directory fewer and a longer name: 3 + 27 * 9 = 246, plus the 9 of BOXES.CNX.
  ASSERT_EQ(longest.size(), 255u);
  reset();
  writeProjectFile(longest);
  // The path goes to written() as well, since the second line of the file holds it.
  EXPECT_EQ(Drive.contents(host.substr(0, 27 * 9) + "BOXES.CNX"), written(longest));
}

}  // namespace
}  // namespace storage
