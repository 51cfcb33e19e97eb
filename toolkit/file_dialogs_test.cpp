// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "platform/disk/disk.hpp"
#include "platform/keys.hpp"
#include "record/configuration.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/paths.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace toolkit {
namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using platform::Screen;
using test_support::dump;
using test_support::repeat;

std::string padded(std::string text, std::size_t cells) {
  text.resize(std::max(text.size(), cells), ' ');
  return text;
}

class ToolkitFileNameTest : public ToolkitTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    record::Config.ColourDisplay = 1;
    Input.ExitAllowed = 1;
  }
  void script(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) Console.key(k);
  }
  static std::string field() { return cells(25, 12, FileNameWidth); }
  static constexpr int FieldCol = 12, FieldEnd = 75;
};

TEST_F(ToolkitFileNameTest, ProposedPathOpensInCapitalsWithTheCursorBehindIt) {
  runScript([] { enterFileName("c:\\prg\\cassa", ".CNX"); });
  EXPECT_EQ(cells(25, 1, 11), "Nome file |");
  EXPECT_TRUE(attrs(25, 1, 11, 0x07));
  EXPECT_EQ(field(), padded("C:\\PRG\\CASSA", 64));
  EXPECT_EQ(Screen.CursorRow, 25);
  EXPECT_EQ(Screen.CursorCol, FieldCol + 12);
  EXPECT_TRUE(attrs(25, FieldCol, 12, 0x70));  // the field in black on white
}

TEST_F(ToolkitFileNameTest, TypedNames) {
  struct Case {
    const char* Proposed;
    std::vector<std::string> Keys;
    std::string Result;
    int Beeps;
  };
  const std::string clear = dos::CtrlHome;
  const Case cases[] = {
      {"c:\\prg\\cassa", {"\r"}, "C:\\PRG\\CASSA.CNX", 0},
      {"X", {clear, "C:\\PRG\\", "\r"}, "C:\\PRG\\*.*", 0},  // a directory
      {"C:\\", {"\r"}, "C:\\*.*", 0},
      {"A B.CNX", {"\r"}, "AB.CNX", 0},
      {"A B.CNX", {" ", "\r"}, "AB.CNX", 1},    // the blank cannot be typed
      {"C:\\A.B\\X", {"\r"}, "C:\\A.B\\X", 0},  // the dot of a directory counts
      {"", {"c:\\x", "\r"}, "C:\\X.CNX", 0},    // typed in lower case
      {"", {"c:x", "\r"}, "C:X.CNX", 0},
      {"C:\\X.CNX", {dos::Up, dos::Down, "\r"}, "C:\\X.CNX", 2},
      {"C:\\X.CNX", {clear, "\r", "\r"}, "C:\\X.CNX", 1},  // empty: the proposal again
      {"a;b", {"\r", dos::Home, dos::Right, dos::Del, "\r"}, "AB.CNX", 1},
      {"C:\\X", {"|", dos::F1, "\r"}, "C:\\X.CNX", 2},
      // "/" is taken as "\", as the host writes its paths.
      {"C:\\X", {clear, "c:/prg/box", "\r"}, "C:\\PRG\\BOX.CNX", 0},
      {"C:\\X", {clear, "/prg/", "\r"}, "\\PRG\\*.*", 0},
      // A path typed without a drive or "\" in front is in the proposal's
      // folder; one from the root or with a drive as typed.
      {"C:\\PRG\\CASSA.CNX", {clear, "box", "\r"}, "C:\\PRG\\BOX.CNX", 0},
      {"C:\\PRG\\CASSA.CNX", {clear, "many\\p1", "\r"}, "C:\\PRG\\MANY\\P1.CNX", 0},
      {"C:\\PRG\\CASSA.CNX", {clear, "sub/", "\r"}, "C:\\PRG\\SUB\\*.*", 0},
      {"C:\\PRG\\CASSA.CNX", {clear, "..\\box.cnx", "\r"}, "C:\\PRG\\..\\BOX.CNX", 0},
      {"C:\\PRG\\CASSA.CNX", {clear, "\\box", "\r"}, "\\BOX.CNX", 0},
      {"C:\\PRG\\CASSA.CNX", {clear, "d:box", "\r"}, "D:BOX.CNX", 0},
      {"\\PRG\\*.*", {clear, "*.cnx", "\r"}, "\\PRG\\*.CNX", 0},
      {"C:\\A.B\\X.CNX",
       {clear, "y", "\r"},
       "C:\\A.B\\Y.CNX",
       0},  // the folder's dot is no extension
      {"X",
       {clear, "\x9c", "1", "\r"},
       "\x9c"
       "1.CNX",
       0},  // the pound sign of code page 437
      {"X", {clear, "-_.:\\?!$%^&()@'#*", "\r"}, "-_.:\\?!$%^&()@'#*", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys)
      if (k.size() > 1 && k[0] != '\0')
        Console.keys(k);
      else
        Console.key(k);
    EXPECT_EQ(enterFileName(c.Proposed, ".CNX"), c.Result) << c.Proposed;
    EXPECT_EQ(beeps(), c.Beeps) << c.Proposed;
    EXPECT_EQ(Input.LastKey, KeyEnter);
    EXPECT_EQ(Console.keysLeft(), 0u);
  }
}

TEST_F(ToolkitFileNameTest, EscOnlyWhileAllowed) {
  Console.key(dos::Esc);
  EXPECT_EQ(enterFileName("C:\\X.CNX", ".CNX"), "");
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_EQ(beeps(), 0);

  SetUp();
  Input.ExitAllowed = 0;
  Console.key(dos::Esc).keys("\r");
  EXPECT_EQ(enterFileName("C:\\X.CNX", ".CNX"), "C:\\X.CNX");
  EXPECT_EQ(beeps(), 1);
}

// A proposed path longer than the field: 111 characters.
const std::string LongPath = "C:\\" + repeat("ABCDEFGH\\", 11) + "CASSA.CNX";

TEST_F(ToolkitFileNameTest, LongPathIsShownWholeScrolledToTheCursor) {
  ASSERT_EQ(LongPath.size(), 111u);
  runScript([] { enterFileName(LongPath, ".CNX"); });
  // Behind the text: the end of the path, the cursor on the last cell.
  EXPECT_EQ(field(), LongPath.substr(48) + " ") << dump();
  EXPECT_EQ(Screen.CursorCol, FieldEnd);
  EXPECT_EQ(cells(25, 1, 11), "Nome file |");  // the prompt stays

  SetUp();
  Console.key(dos::Home);
  runScript([] { enterFileName(LongPath, ".CNX"); });
  EXPECT_EQ(field(), LongPath.substr(0, 64));
  EXPECT_EQ(Screen.CursorCol, FieldCol);

  // Walking left from the end: the window follows once the cursor reaches
  // the first cell.
  SetUp();
  for (int i = 0; i < 70; ++i) Console.key(dos::Left);
  runScript([] { enterFileName(LongPath, ".CNX"); });
  EXPECT_EQ(field(), LongPath.substr(41, 64));
  EXPECT_EQ(Screen.CursorCol, FieldCol);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ToolkitFileNameTest, LongPathIsEditedAtBothEnds) {
  Console.key(dos::Home).keys("D").key(dos::Del).key(dos::End).keys("\b\b\bTXT\r");
  const std::string result = enterFileName(LongPath, ".CNX");
  const std::string expected = "D" + LongPath.substr(1, LongPath.size() - 4) + "TXT";
  EXPECT_EQ(result, expected);
  EXPECT_EQ(field(), expected.substr(expected.size() + 1 - 64) + " ");
  EXPECT_EQ(Input.EditCursor, static_cast<int>(expected.size()) + 1);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(ToolkitFileNameTest, FieldHolds255Characters) {
  Console.keys("BBBBBBBBBB").key(dos::Home).key(dos::End).keys("\r");
  const std::string result = enterFileName(repeat("A", 250), ".CNX");
  EXPECT_EQ(result, repeat("A", 250) + "BBBBB.CNX");  // the 256th character is ignored silently
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(Input.EditCursor, 255);  // End on the last character of a full field
  EXPECT_EQ(Screen.CursorCol, FieldCol);
  EXPECT_EQ(field(), repeat("A", 59) + "BBBBB");  // the field's window on the cursor
}

TEST_F(ToolkitFileNameTest, ALongerProposedPathIsKeptWhole) {
  // Cut to the field's room it would name another file; whole, the save
  // refuses it as a name too long.
  const std::string proposed = "C:\\" + repeat("D", 290) + "\\BOX.CNX";
  Console.keys("\r");
  EXPECT_EQ(enterFileName(proposed, ".CNX"), proposed);
  EXPECT_EQ(beeps(), 0);
}

// The field editor with a capacity beyond its width, on its own: a window of
// five cells over up to ten characters.
TEST_F(ToolkitFileNameTest, ScrollingFieldStaysAsFullAsItCan) {
  struct Case {
    std::vector<std::string> Keys;
    const char* Shown;
    int CursorCell;  // 0-based in the field
  };
  const Case cases[] = {
      {{}, "efgh ", 4},
      {{"\b"}, "defg ", 4},  // one character less: the window slides back
      {{dos::Home}, "abcde", 0},
      {{dos::Home, dos::Right, dos::Right, dos::Right, dos::Right, dos::Right}, "bcdef", 4},
      {{dos::Home, dos::Del, dos::Del, dos::Del, dos::Del}, "efgh ", 0},
      {{"x"}, "fghx ", 4},
      {{"x", "y"}, "fghxy", 4},  // full: the cursor stays on the tenth character
      {{"x", "y", "z"}, "fghxy", 4},
      {{dos::CtrlHome}, "     ", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    script(c.Keys);
    Input.EditCursor = 9;
    runScript([] { editText(10, 20, 5, "abcdefgh", "abcdefghxyz", 10); });
    EXPECT_EQ(cells(10, 20, 5), c.Shown) << c.Keys.size();
    EXPECT_EQ(Screen.CursorCol, 20 + c.CursorCell) << c.Shown;
  }
}

// Drive C: on a temporary directory holding files, a subdirectory and a long
// lower-case host name; the chooser's screen in yellow on blue.
class ToolkitChooserTest : public ToolkitFileNameTest {
 protected:
  void SetUp() override {
    ToolkitFileNameTest::SetUp();
    if (Root.empty()) {
      std::string pattern = (fs::temp_directory_path() / "chooser-XXXXXX").string();
      ASSERT_NE(mkdtemp(pattern.data()), nullptr);
      Root = pattern;
      write("CASSA.CNX", "1.0\r\n");
      write("BASSO.CNX", "1.0\r\n");
      write("NOTE.TXT", "note");
      write("README", "x");
      write("progetto_grande.cnx", "1.0\r\n");
      write("prg/tubo.cnx", "1.0\r\n");
    }
    platform::disk::mount(Root.string(), Root.string());
    record::Config.TitleFg = 14;
    record::Config.TitleBg = 1;
    // What the chooser finds and gives back.
    initScreen(7, 0, 1);
    statusText("prima");
    Before = Screen;
  }
  void TearDown() override {
    platform::disk::reset();
    fs::remove_all(Root);
    ToolkitFileNameTest::TearDown();
  }
  void write(const fs::path& relative, const std::string& content) {
    fs::create_directories((Root / relative).parent_path());
    std::ofstream(Root / relative, std::ios::binary) << content;
  }
  void choose(std::string& path) { chooseFile(path, ".CNX", 0, 3, "CARICA PROGETTO"); }
  static std::string row(int r) { return cells(r, 1, 80); }
  // The closing line: the free bytes of C:, whole, as the program prints
  // numbers, and "Bytes free".
  static void expectFreeBytes(int r) {
    std::smatch m;
    const std::string text = row(r);
    ASSERT_TRUE(std::regex_match(text, m, std::regex(" ([0-9]+) Bytes free *"))) << dump();
    const double shown = std::stod(m[1]);
    const auto free = static_cast<double>(platform::disk::freeBytes('C'));
    EXPECT_NEAR(shown, free, free * 0.05);  // others write on the same disk meanwhile
  }
  bool screenAsBefore() const { return Screen.Cells == Before.Cells; }

  static constexpr unsigned char Title = 0x1E;  // 14 on 1
  fs::path Root;
  platform::VideoMemory Before;
};

TEST_F(ToolkitChooserTest, ListingAsLaidOutInTheTitleColours) {
  std::string path = "C:\\*.*";
  runScript([&] { choose(path); });
  EXPECT_EQ(row(1), repeat("═", 80));
  EXPECT_EQ(row(2), padded("CARICA PROGETTO |C:\\", 80)) << dump();
  EXPECT_EQ(row(3), padded("", 80));
  EXPECT_EQ(row(4),
            padded("BASSO   .CNX      CASSA   .CNX      NOTE    .TXT      PRG         <DIR> ", 80));
  EXPECT_EQ(row(5), padded("PR~QY9RG.CNX      README            ", 80));
  expectFreeBytes(6);
  for (int r = 7; r <= 23; ++r) EXPECT_EQ(row(r), padded("", 80)) << r;
  for (int r = 2; r <= 23; ++r) EXPECT_TRUE(attrs(r, 1, 80, Title)) << r;
  EXPECT_EQ(row(24), repeat("▄", 80));
  EXPECT_TRUE(attrs(24, 1, 80, 0x70));
  EXPECT_EQ(cells(25, 1, 17), "Nome file |C:\\*.*");
}

TEST_F(ToolkitChooserTest, PatternNarrowsTheListing) {
  Console.keys("\bCNX\r");
  std::string path = "C:\\*.*";
  runScript([&] { choose(path); });
  EXPECT_EQ(row(2), padded("CARICA PROGETTO |C:\\", 80));
  EXPECT_EQ(row(4), padded("BASSO   .CNX      CASSA   .CNX      PR~QY9RG.CNX      ", 80)) << dump();
  expectFreeBytes(5);
  EXPECT_EQ(cells(25, 1, 19), "Nome file |C:\\*.CNX");
}

TEST_F(ToolkitChooserTest, ANameEndsTheChooserWithTheScreenBack) {
  Console.keys("\bCNX\r").key(dos::CtrlHome).keys("cassa\r");
  std::string path = "C:\\*.*";
  choose(path);
  EXPECT_EQ(path, "C:\\CASSA.CNX");  // in the folder listed
  EXPECT_EQ(Input.LastKey, KeyEnter);
  for (int c = 0; c < 24 * 80; ++c) ASSERT_EQ(Screen.Cells[c], Before.Cells[c]) << c;
  EXPECT_EQ(row(25), padded("Ricerca |C:\\CASSA.CNX", 80));
  EXPECT_TRUE(attrs(25, 1, 80, 0x07));
}

TEST_F(ToolkitChooserTest, TheAliasShownCanBeTyped) {
  Console.key(dos::CtrlHome).keys("pr~qy9rg.cnx\r");
  std::string path = "C:\\*.*";
  choose(path);
  EXPECT_EQ(path, "C:\\PR~QY9RG.CNX");
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(fileExists(path).Exists, 1);
}

TEST_F(ToolkitChooserTest, TypingADirectoryListsIt) {
  Console.key(dos::CtrlHome).keys("c:\\prg\\\r");
  std::string path = "C:\\*.*";
  runScript([&] { choose(path); });
  EXPECT_EQ(row(2), padded("CARICA PROGETTO |C:\\PRG\\", 80));
  EXPECT_EQ(row(4), padded(".           <DIR> ..          <DIR> TUBO    .CNX      ", 80)) << dump();
  expectFreeBytes(5);
  EXPECT_EQ(cells(25, 1, 21), "Nome file |C:\\PRG\\*.*");
}

// Names and patterns typed without a folder are in the folder listed last,
// wherever the current directory is.
TEST_F(ToolkitChooserTest, RelativeNamesAreInTheFolderListed) {
  write("prg/sub/basso.cnx", "1.0\r\n");
  platform::disk::mount(Root.string(), (Root / "prg").string());
  Console.key(dos::CtrlHome).keys("c:\\prg\\sub\\\r");  // a folder, listed
  Console.key(dos::CtrlHome).keys("..\\*.cnx\r");       // a pattern beside it
  Console.key(dos::CtrlHome).keys("tubo\r");
  std::string path = "C:\\*.*";
  choose(path);
  EXPECT_EQ(path, "C:\\PRG\\SUB\\..\\TUBO.CNX");
  EXPECT_EQ(fileExists(path).Exists, 1);
  EXPECT_EQ(Console.keysLeft(), 0u);
}

TEST_F(ToolkitChooserTest, EscGivesTheScreenBackUnchanged) {
  Console.key(dos::Esc);
  std::string path = "C:\\*.*";
  choose(path);
  EXPECT_EQ(path, "");
  EXPECT_EQ(Input.LastKey, KeyEsc);
  EXPECT_TRUE(screenAsBefore()) << dump();
}

TEST_F(ToolkitChooserTest, NothingMatchingAndMissingDirectoriesAreErrors) {
  struct Case {
    const char* Path;
    std::vector<std::string> Keys;
    int Error;
  };
  const Case cases[] = {
      {"C:\\*.XYZ", {}, 53},
      {"C:\\*.*", {"\b", "XYZ", "\r"}, 53},  // typed once the first listing is shown
      {"C:\\MANCA\\*.*", {}, 76},
      {"C:\\MANCA\\", {}, 76},
      {"C:\\*.*", {dos::CtrlHome, "\\manca\\", "\r"}, 76},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& k : c.Keys) Console.keys(k);
    std::string path = c.Path;
    EXPECT_EQ(common::errorNumberOf([&] { choose(path); }), c.Error) << c.Path;
    // The handler that reports it finds the screen as it was.
    EXPECT_TRUE(screenAsBefore()) << c.Path << "\n" << dump();
    EXPECT_EQ(Console.keysLeft(), 0u);
  }
}

TEST_F(ToolkitChooserTest, LongListingScrollsToItsEnd) {
  // "." and ".." and 98 files: 25 rows of entries, 21 rows to show them in.
  for (int i = 0; i < 98; ++i) {
    const std::string n = std::to_string(i);
    write("molti/F" + std::string(3 - n.size(), '0') + n + ".TXT", "x");
  }
  auto entries = [](int from) {
    std::string text;
    for (int i = from; i < from + 4; ++i) {
      const std::string n = std::to_string(i);
      text += "F" + std::string(3 - n.size(), '0') + n + "    .TXT      ";
    }
    return padded(text, 80);
  };
  std::string path = "C:\\MOLTI\\*.*";
  runScript([&] { choose(path); });
  EXPECT_EQ(row(1), repeat("═", 80));
  EXPECT_EQ(row(2), padded("CARICA PROGETTO |C:\\MOLTI\\", 80));  // the heading stays
  EXPECT_EQ(row(3), entries(18)) << dump();
  EXPECT_EQ(row(22), entries(94));
  expectFreeBytes(23);
  for (int r = 2; r <= 23; ++r) EXPECT_TRUE(attrs(r, 1, 80, Title)) << r;
  EXPECT_EQ(row(24), repeat("▄", 80));
  EXPECT_EQ(cells(25, 1, 23), "Nome file |C:\\MOLTI\\*.*");
}

TEST_F(ToolkitChooserTest, LongDirectoryIsShownWhole) {
  fs::path deep = Root;
  std::string dos = "\\";
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "livello" + std::string(1, static_cast<char>('a' + i - 1));
    deep /= name;
    for (char ch : name) dos += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    dos += "\\";
  }
  fs::create_directories(deep);
  std::ofstream(deep / "CASSA.CNX") << "1.0\r\n";
  platform::disk::mount(Root.string(), deep.string());
  std::string path = currentDrive() + currentDir() + "*.*";
  ASSERT_EQ(path, "C:" + dos + "*.*");
  ASSERT_GT(path.size(), 100u);

  runScript([&] { choose(path); });
  const std::string heading = "CARICA PROGETTO |C:" + dos;
  EXPECT_EQ(row(2) + cells(3, 1, static_cast<int>(heading.size()) - 80), heading) << dump();
  EXPECT_EQ(row(4), padded("", 80));
  EXPECT_EQ(row(5), padded(".           <DIR> ..          <DIR> CASSA   .CNX      ", 80));
  expectFreeBytes(6);
  EXPECT_EQ(field(), path.substr(path.size() + 1 - 64) + " ");
  EXPECT_EQ(Screen.CursorCol, FieldEnd);
}

}  // namespace
}  // namespace toolkit
