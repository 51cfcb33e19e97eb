// SPDX-License-Identifier: GPL-3.0-or-later
// D on the exponential duct's panel window, on the scripted console over a
// temporary drive: the question of the panels, where the three files land
// and what the status line says, and each way of failing for real, which
// leaves the old files whole, the project's path as it was and the panel
// table on the screen with its keys.

#include "design/screens/duct_drawings.hpp"
#include "design/procedures/duct_drawings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

constexpr std::string_view PanelsNote = "pannelli in scala 1:1 ?";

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
  // On to the panels, D (lower case too), "no" to the panels at 1:1, the
  // message until a key, which then closes the window as it would have.
  Console.keys("x").keys("d").key(dos::Enter).keys("q");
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
  Console.keys("x").keys("D").key(dos::Enter).keys("q");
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
    Console.keys("d").key(dos::Enter).keys("q");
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

// What a folder of the drive holds: each name with its contents, "<dir>"
// for a folder.
std::vector<std::string> held(const test_support::TempDrive& drive, const std::string& dir) {
  std::vector<std::string> files;
  for (const std::string& name : dir.empty() ? drive.names() : drive.names(dir)) {
    const std::string path = dir.empty() ? name : dir + "/" + name;
    struct stat info;
    const bool folder = ::stat(drive.at(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    files.push_back(name + "=" + (folder ? "<dir>" : drive.contents(path)));
  }
  return files;
}

// Each failure caused for real: the message names the file the set failed
// on and why, the old files stay byte for byte with no temporary file
// beside them, the project's path is its own again, and after the
// message's key the panel table is on the screen with its keys: D asks
// again.
TEST_F(DuctDrawingsTest, FailedWritesLeaveTheOldFilesAndTheTable) {
  struct Case {
    const char* What;
    std::function<bool(test_support::TempDrive&)> Prepare;  // false: cannot be made here
    std::string Dir, Host, Message;
  };
  const auto oldFiles = [](test_support::TempDrive& d, const std::string& dir) {
    for (const char* name : {"BOX.PDF", "BOX.SVG", "BOX.CSV"})
      d.makeFile(dir + "/" + name, std::string("old ") + name);
  };
  const Case cases[] = {
      {"a full file system",
       [&](test_support::TempDrive& d) {
         if (!d.mountTmpfs("small", "64k")) return false;
         oldFiles(d, "small");
         d.fill("small");
         return true;
       },
       "C:\\SMALL\\", "small", "C:\\SMALL\\BOX.PDF: spazio su disco insufficiente"},
      {"a read-only file system",
       [&](test_support::TempDrive& d) {
         if (!d.mountTmpfs("ro", "64k")) return false;
         oldFiles(d, "ro");
         return d.remountReadOnly("ro");
       },
       "C:\\RO\\", "ro", "C:\\RO\\BOX.PDF: disco protetto dalla scrittura"},
      {"a folder in the way",
       [&](test_support::TempDrive& d) {
         d.makeDir("casse");
         d.makeFile("casse/BOX.PDF", "old BOX.PDF");
         d.makeDir("casse/BOX.SVG");
         d.makeFile("casse/BOX.CSV", "old BOX.CSV");
         return true;
       },
       "C:\\CASSE\\", "casse", "C:\\CASSE\\BOX.SVG \u00e8 una cartella"},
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
    const std::vector<std::string> before = held(drive, c.Host);
    Project.ProjectName = "BOX.CNX";
    Project.ProjectDir = c.Dir;
    designed();
    // D, no, the message's key; D again, Esc at its question; the window's
    // own key closes it.
    Console.keys("x").keys("d").key(dos::Enter).keys("x").keys("d").key(dos::Esc).keys("q");
    EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
    const auto said = std::find_if(Console.Shown.begin(), Console.Shown.end(), [&](const auto& v) {
      return textAt(v, 25, 1, static_cast<int>(c.Message.size())).starts_with(c.Message);
    });
    ASSERT_NE(said, Console.Shown.end()) << test_support::dump();
    EXPECT_EQ(said->attrAt(25, 1), tk::textAttr(23, 0));
    EXPECT_EQ(Project.ProjectPath, c.Dir + "BOX.CNX");
    EXPECT_EQ(held(drive, c.Host), before);
    // After the message, the table and its hints again, and D's question.
    EXPECT_TRUE(std::any_of(said + 1, Console.Shown.end(), [](const auto& v) {
      return textAt(v, 25, 14, 11) == " D  disegno" && textAt(v, 25, 1, 23) != PanelsNote;
    })) << test_support::dump();
    EXPECT_TRUE(std::any_of(said + 1, Console.Shown.end(),
                            [](const auto& v) { return textAt(v, 25, 1, 23) == PanelsNote; }));
  }
  if (!notMade.empty())
    GTEST_SKIP() << "needs root, to mount a file system: " << notMade.size()
                 << " of the cases not run (" << notMade.front() << ")";
}

// D asks whether the panels go at 1:1: "OK ?" over the table with its
// note on the status line, "no" first; yes adds their sheets to the PDF,
// Esc writes nothing.
TEST_F(DuctDrawingsTest, DAsksForThePanelsNoFirst) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
    int Sheets;  // 0: nothing written
  };
  const Case cases[] = {
      {"no", {std::string(dos::Enter)}, 3},
      {"yes", {std::string(dos::Up), std::string(dos::Enter)}, 17},
      {"s", {"s"}, 17},
      {"Esc", {std::string(dos::Esc)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    test_support::TempDrive& drive = *Drive;
    Project.ProjectDir = "";
    Project.DataDir = "C:\\";
    designed();
    Console.keys("x").keys("d");
    for (const std::string& k : c.Keys) Console.key(k);
    Console.keys("q");
    EXPECT_TRUE(toMenu([] { showExponentialDuct(); }));
    const auto asked = std::find_if(Console.Shown.begin(), Console.Shown.end(), [](const auto& v) {
      return textAt(v, 25, 1, 23) == PanelsNote;
    });
    ASSERT_NE(asked, Console.Shown.end()) << test_support::dump();
    EXPECT_NE(textAt(*asked, 13, 31, 18).find("OK ?"), std::string::npos);
    // The bar on "no", the first entry; "si" in the window's colours.
    EXPECT_EQ(textAt(*asked, 14, 34, 7), "    no ");
    EXPECT_EQ(textAt(*asked, 15, 34, 7), "    si ");
    EXPECT_EQ(asked->attrAt(15, 38), asked->attrAt(13, 31));
    EXPECT_NE(asked->attrAt(14, 38), asked->attrAt(15, 38));
    if (c.Sheets == 0) {
      EXPECT_TRUE(drive.names().empty());
      continue;
    }
    const std::string pdf = drive.contents("DEFAULT.PDF");
    EXPECT_NE(pdf.find("/Count " + std::to_string(c.Sheets) + "\n"), std::string::npos);
    for (const char* name : {"DEFAULT.PDF", "DEFAULT.SVG", "DEFAULT.CSV"})
      ::unlink(drive.at(name).c_str());
  }
}

TEST_F(DuctDrawingsTest, WriteDuctDrawingsNamesTheFileItFailedOn) {
  // A folder where the SVG should be: nothing is replaced.
  Drive->makeDir("casse");
  Drive->makeDir("casse/BOX.SVG");
  Project.ProjectName = "BOX.CNX";
  designed();
  const DrawingNames names = drawingNames(Project.ProjectName);
  std::string failed;
  const int number =
      common::errorNumberOf([&] { writeDuctDrawings(Project, "C:\\CASSE\\", names, {}, &failed); });
  EXPECT_EQ(number, common::Err::BadFileName);
  EXPECT_EQ(failed, "C:\\CASSE\\BOX.SVG");
  EXPECT_FALSE(Drive->exists("casse/BOX.PDF"));
  EXPECT_FALSE(Drive->exists("casse/BOX.CSV"));
  // Values that cannot be drawn touch no file, and the PDF is named.
  Project.Lc = Project.Lt;
  failed.clear();
  EXPECT_EQ(common::errorNumberOf([&] { writeDuctDrawings(Project, "C:\\", names, {}, &failed); }),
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
