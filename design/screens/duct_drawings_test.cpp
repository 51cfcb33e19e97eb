// SPDX-License-Identifier: GPL-3.0-or-later
// D on the exponential duct's panel window, on the scripted console over a
// temporary drive: where the three files land and what the status line
// says, and each way of failing for real, which leaves the old files whole
// and the project's path as it was.

#include "design/screens/duct_drawings.hpp"
#include "design/procedures/duct_drawings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "drawing/duct_drawing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace design {
namespace {

using test_support::textAt;

const char* const Csv =
    "pannello,lunghezza_mm,spessore_mm,altezza_mm,pezzi\n"
    "1,296,10.0,100,1\n2,292,10.0,100,1\n3,288,10.0,100,1\n4,283,10.0,100,1\n"
    "5,278,10.0,100,1\n6,272,10.0,100,1\n7,266,10.0,100,1\n8,259,10.0,100,1\n"
    "9,251,10.0,100,1\n10,242,10.0,100,1\n11,231,10.0,100,1\n12,218,10.0,100,1\n"
    "13,201,10.0,100,1\n14,176,10.0,100,1\n15,134,10.0,100,1\n16,1,8.5,100,1\n";

class DuctDrawingsTest : public ProcedureTest<> {
 protected:
  // The drive after the platform's reset, which puts C: back on the host's
  // root.
  void SetUp() override {
    ProcedureTest::SetUp();
    Drive.emplace();
    DrawingDate.Fixed = "25/12/2026";
    Console.Record = true;
  }
  void TearDown() override {
    DrawingDate = {};
    Drive.reset();
    ProcedureTest::TearDown();
  }

  // The worked example designed into the record, as the procedure leaves it.
  static void designed(int panels = 16) {
    record::ProjectRecord& p = Project;
    p.Vb = 50, p.Fb = panels == 16 ? 30 : 18, p.Lt = 300, p.Lc = 1, p.As = 100, p.AMax = 200;
    p.SPan = 10, p.EMax = 1;
    ASSERT_EQ(designExponential(p).End, ExponentialEnd::Tuned);
    ASSERT_EQ(p.NPan, panels);
    record::markComputed(5);
    p.ProjectPath = p.ProjectDir + p.ProjectName;
  }

  // The last screen shown with `text` on the status line.
  const platform::VideoMemory* statusShown(const std::string& text) const {
    for (auto it = Console.Shown.rbegin(); it != Console.Shown.rend(); ++it)
      if (textAt(*it, 25, 1, static_cast<int>(text.size())) == text) return &*it;
    return nullptr;
  }

  std::optional<test_support::TempDrive> Drive;
};

TEST_F(DuctDrawingsTest, DWritesTheThreeFilesInProjectDirAndSaysWhere) {
  Drive->makeDir("casse");
  Project.ProjectName = "BOX.CNX";
  Project.ProjectDir = "C:\\CASSE\\";
  Project.DataDir = "C:\\";
  designed();
  // On to the panels, D (lower case too), the message until a key, which
  // then closes the window as it would have.
  Console.keys("x").keys("d").keys("q");
  EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
  EXPECT_EQ(Project.ErrorCode, 0);
  EXPECT_EQ(Drive->names("casse"), (std::vector<std::string>{"BOX.CSV", "BOX.PDF", "BOX.SVG"}));
  EXPECT_EQ(Drive->contents("casse/BOX.CSV"), Csv);
  EXPECT_EQ(Drive->contents("casse/BOX.PDF").rfind("%PDF-", 0), 0u);
  EXPECT_NE(Drive->contents("casse/BOX.SVG").find("<svg "), std::string::npos);
  const std::string message = "disegno scritto: C:\\CASSE\\BOX.PDF";
  const platform::VideoMemory* shown = statusShown(message);
  ASSERT_NE(shown, nullptr) << test_support::dump();
  EXPECT_EQ(textAt(*shown, 25, 1, 80), message + std::string(80 - message.size(), ' '));
  EXPECT_EQ(Project.ProjectPath, "C:\\CASSE\\BOX.CNX");
  EXPECT_EQ(beeps(), 0);
}

// Without cairo D says so and writes nothing; the window and its loop
// stay, and the next key does what it does there.
TEST_F(DuctDrawingsTest, WithoutCairoDSaysSoAndTheWindowStays) {
  struct Library {
    Library() { drawing::useCairoLibrary("libcairo-absent.so.0"); }
    ~Library() { drawing::useCairoLibrary(""); }
  } absent;
  Project.ProjectDir = "";
  Project.DataDir = "C:\\";
  designed();
  Console.keys("x").keys("d").keys("x").keys("q");
  EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
  EXPECT_EQ(Project.ErrorCode, 0);
  EXPECT_TRUE(Drive->names("").empty());
  const std::string message = "disegno non disponibile: libreria cairo assente";
  const auto said = std::find_if(Console.Shown.begin(), Console.Shown.end(), [&](const auto& v) {
    return textAt(v, 25, 1, static_cast<int>(message.size())) == message;
  });
  ASSERT_NE(said, Console.Shown.end()) << test_support::dump();
  // After the message the panel window's hints again, D's among them.
  EXPECT_TRUE(std::any_of(said + 1, Console.Shown.end(),
                          [](const auto& v) { return textAt(v, 25, 14, 11) == " D  disegno"; }));
}

// Values a drawing cannot take (a loaded project may hold any) are named;
// nothing is written, and the panel table stays with its loop.
TEST_F(DuctDrawingsTest, ValuesThatCannotBeDrawnAreNamedAndTheTableStays) {
  Project.ProjectDir = "";
  Project.DataDir = "C:\\";
  designed();
  Project.Lt = 1200;
  Console.keys("x").keys("d").keys("x").keys("q");
  EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
  EXPECT_EQ(Project.ErrorCode, 0);
  EXPECT_TRUE(Drive->names("").empty());
  const std::string message = "valori del progetto non disegnabili: Lt 1200 oltre 1000";
  const auto said = std::find_if(Console.Shown.begin(), Console.Shown.end(), [&](const auto& v) {
    return textAt(v, 25, 1, static_cast<int>(message.size())) == message;
  });
  ASSERT_NE(said, Console.Shown.end()) << test_support::dump();
  EXPECT_TRUE(std::any_of(said + 1, Console.Shown.end(),
                          [](const auto& v) { return textAt(v, 25, 14, 11) == " D  disegno"; }));
}

TEST_F(DuctDrawingsTest, DataDirWhenProjectDirIsEmptyAndALongPathShortenedFromItsStart) {
  const std::string deep = "uno/duetre/quattro/cinque/seicento/settanta/ottanta/novanta";
  Drive->makeDir(deep);
  Project.ProjectDir = "";
  Project.DataDir = "C:\\UNO\\DUETRE\\QUATTRO\\CINQUE\\SEICENTO\\SETTANTA\\OTTANTA\\NOVANTA\\";
  designed();
  Console.keys("x").keys("D").keys("q");
  EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
  EXPECT_TRUE(Drive->exists(deep + "/DEFAULT.PDF"));
  EXPECT_TRUE(Drive->exists(deep + "/DEFAULT.SVG"));
  EXPECT_TRUE(Drive->exists(deep + "/DEFAULT.CSV"));
  // 17 columns of text, 63 for the path: its end behind "...".
  const std::string path = Project.DataDir + "DEFAULT.PDF";
  const std::string message = "disegno scritto: ..." + path.substr(path.size() - 60);
  ASSERT_EQ(message.size(), 80u);
  EXPECT_NE(statusShown(message), nullptr) << test_support::dump();
}

TEST_F(DuctDrawingsTest, TheHintOnBothKindsOfPanelWindowAndDOnTheirPages) {
  struct Case {
    int Panels;
    int Col;
    std::string Hint;
  };
  // 19 panels take two pages: the page keys leave room for the label only.
  const Case cases[] = {{16, 14, " D  disegno"}, {19, 41, " D "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Panels) + " panels");
    fresh();
    test_support::TempDrive& drive = *Drive;
    Project.DataDir = "C:\\";
    designed(c.Panels);
    Console.keys("x");
    if (c.Panels > 18) Console.key(dos::PgDn);
    Console.keys("d").keys("q");
    EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
    bool seen = false;
    for (const platform::VideoMemory& s : Console.Shown) {
      // The panel window's status line, not the first result's.
      if (textAt(s, 25, 47, 9) != "P  stampa") continue;
      bool panels = false;
      for (int row = 2; row <= 22; ++row)
        panels = panels || textAt(s, row, 12, 16) == "Altezza pannelli";
      if (!panels) continue;
      seen = true;
      EXPECT_EQ(textAt(s, 25, c.Col, static_cast<int>(c.Hint.size())), c.Hint);
      EXPECT_EQ(s.attrAt(25, c.Col), tk::textAttr(0, 7));
      EXPECT_EQ(s.attrAt(25, c.Col + 2), tk::textAttr(0, 7));
      if (c.Hint.size() > 3) {
        EXPECT_EQ(s.attrAt(25, c.Col + 3), tk::textAttr(7, 0));
      }
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(drive.names(),
              (std::vector<std::string>{"DEFAULT.CSV", "DEFAULT.PDF", "DEFAULT.SVG"}));
    EXPECT_NE(statusShown("disegno scritto: C:\\DEFAULT.PDF"), nullptr);
  }
}

// Each failure caused for real: the message names the drawing or its
// drive, the old files stay byte for byte with no temporary file beside
// them, and the project's path is its own again.
TEST_F(DuctDrawingsTest, FailedWritesLeaveTheOldFiles) {
  struct Case {
    const char* What;
    std::function<bool(test_support::TempDrive&)> Prepare;  // false: cannot be made here
    std::string Dir, Host, Message;
  };
  const auto oldFiles = [](test_support::TempDrive& d, const std::string& dir) {
    for (const char* name : {"BOX.PDF", "BOX.SVG", "BOX.CSV"}) d.makeFile(dir + "/" + name, "old");
  };
  const Case cases[] = {
      {"a full file system",
       [&](test_support::TempDrive& d) {
         if (!d.mountTmpfs("small", "64k")) return false;
         oldFiles(d, "small");
         d.fill("small");
         return true;
       },
       "C:\\SMALL\\", "small", "spazio su disco C: insufficiente"},
      {"a read-only file system",
       [&](test_support::TempDrive& d) {
         if (!d.mountTmpfs("ro", "64k")) return false;
         oldFiles(d, "ro");
         return d.remountReadOnly("ro");
       },
       "C:\\RO\\", "ro", "disco C: protetto dalla scrittura"},
      {"a missing directory", [](test_support::TempDrive&) { return true; }, "C:\\NODIR\\", "",
       "percorso C:\\NODIR\\BOX.PDF non esistente"},
  };
  std::vector<std::string> notMade;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    test_support::TempDrive& drive = *Drive;
    if (!c.Prepare(drive)) {
      // Only root may mount; root must be able to.
      if (::geteuid() == 0) ADD_FAILURE() << "cannot be made here (mount refused?)";
      notMade.push_back(c.What);
      continue;
    }
    const std::vector<std::string> before = c.Host.empty() ? drive.names() : drive.names(c.Host);
    Project.ProjectName = "BOX.CNX";
    Project.ProjectDir = c.Dir;
    designed();
    Console.keys("x").keys("d").keys("q");  // the message waits for a key
    EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
    const platform::VideoMemory* shown = statusShown(c.Message);
    ASSERT_NE(shown, nullptr) << test_support::dump();
    EXPECT_EQ(textAt(*shown, 25, 1, 80), c.Message + std::string(80 - c.Message.size(), ' '));
    EXPECT_EQ(shown->attrAt(25, 1), tk::textAttr(23, 0));
    EXPECT_EQ(Project.ProjectPath, c.Dir + "BOX.CNX");
    EXPECT_EQ(c.Host.empty() ? drive.names() : drive.names(c.Host), before);
    if (!c.Host.empty()) {
      for (const char* name : {"BOX.PDF", "BOX.SVG", "BOX.CSV"})
        EXPECT_EQ(drive.contents(c.Host + "/" + name), "old") << name;
    }
  }
  if (!notMade.empty())
    GTEST_SKIP() << "needs root, to mount a file system: " << notMade.size()
                 << " of the cases not run (" << notMade.front() << ")";
}

TEST_F(DuctDrawingsTest, WriteDuctDrawingsNamesTheFileItFailedOn) {
  // The PDF written, then a folder where the SVG should be.
  Drive->makeDir("casse");
  Drive->makeDir("casse/BOX.SVG");
  Project.ProjectName = "BOX.CNX";
  designed();
  std::string failed;
  const int number =
      common::errorNumberOf([&] { writeDuctDrawings(Project, "C:\\CASSE\\", &failed); });
  EXPECT_NE(number, 0);
  EXPECT_EQ(failed, "C:\\CASSE\\BOX.SVG");
  EXPECT_TRUE(Drive->exists("casse/BOX.PDF"));
  EXPECT_FALSE(Drive->exists("casse/BOX.CSV"));
  // Values that cannot be drawn touch no file, and the PDF is named.
  Project.Lc = Project.Lt;
  failed.clear();
  EXPECT_EQ(common::errorNumberOf([&] { writeDuctDrawings(Project, "C:\\", &failed); }),
            common::Err::IllegalFunctionCall);
  EXPECT_EQ(failed, "C:\\BOX.PDF");
  EXPECT_FALSE(Drive->exists("BOX.PDF"));
}

TEST_F(DuctDrawingsTest, TheDateOnThePlanIsTodaysUnlessFixed) {
  EXPECT_EQ(drawingDate(), "25/12/2026");
  DrawingDate = {};
  EXPECT_THAT(drawingDate(), ::testing::MatchesRegex("[0-3][0-9]/[01][0-9]/20[0-9][0-9]"));
}

}  // namespace
}  // namespace design
