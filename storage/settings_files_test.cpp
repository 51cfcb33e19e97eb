// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace storage {
namespace {

using Items = std::vector<std::string>;

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The items as another program writes them: a few to a line, CR LF.
std::string fileText(const Items& items, std::size_t keep = std::string::npos) {
  // An item is followed by a line end when it is the fifth on its line, the last of the list or
  // the last one kept, and by a comma otherwise. With 10 items and keep = 9, items 0 to 4 fill the
  // first line and items 5 to 8 the second, so a cut text still ends in CR LF. The cut falls
  // between items, not inside one.
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < keep; ++i) {
    text += items[i];
    text += (i % 5 == 4 || i + 1 == items.size() || i + 1 == keep) ? "\r\n" : ",";
  }
  return text;
}

void append(Items& items, int count, const std::string& item) {
  items.insert(items.end(), static_cast<std::size_t>(count), item);
}

// Fillers of the skipped items, none of them a value a test looks for.
const std::string SkipS = quoted("x, y");
// Unquoted and with a space inside, so a reader that ended a bare string at a blank would lose its
// place in the item order.
const std::string SkipBare = "skip me";
const std::string SkipN = "-1.5E+3";
const std::string SkipI = "9";

// The string is stored with its quotes on, so that a scenario can swap in a quoted or a bare empty
// one. The numbers differ from the defaults in Expected, so a setting that was not read shows up.
struct Cana10 {
  std::string DataDir = quoted("C:\\DATI\\");
  int ColourDisplay = 1, SoundOn = 0, ClockOn = 0, WinFg = 15, WinBg = 1, ResultColour = 14,
      TitleFg = 11, TitleBg = 4;

  Items items() const {
    // Ten items: the heading, DataDir and eight numbers that end with TitleFg and TitleBg. Keeping
    // 9 of them therefore drops just TitleBg.
    Items i{quoted("CANALIX 1.0"), DataDir};
    for (const int v :
         {ColourDisplay, SoundOn, ClockOn, WinFg, WinBg, ResultColour, TitleFg, TitleBg}) {
      i.push_back(std::to_string(v));
    }
    return i;
  }
};

// Gives 50 items, with WinFg and WinBg as the 40th and 41st. There is no item for the title
// colours or for ResultColour.
struct Woof30 {
  std::string DataDir = "C:\\WOOF\\DATI\\";  // bare, as the companion may write it
  int ColourDisplay = 1, SoundOn = 2, ClockOn = 0, WinFg = 14, WinBg = 5;

  Items items() const {
    Items i{quoted("WOOFER 3.0"), SkipBare, DataDir, SkipS};
    i.push_back(std::to_string(ColourDisplay));
    i.push_back(std::to_string(SoundOn));
    append(i, 1, SkipI);
    append(i, 3, SkipN);
    i.push_back(std::to_string(ClockOn));
    append(i, 4, SkipN);
    append(i, 4, SkipS);
    append(i, 4, SkipBare);
    append(i, 8, SkipI);
    append(i, 8, "12");  // the colour pairs k = 0..3
    i.push_back(std::to_string(WinFg));
    i.push_back(std::to_string(WinBg));
    append(i, 3, SkipI);
    append(i, 6, SkipN);
    return i;
  }
};

// The item list depends on the state Z, the layout T and LongBlocks. These are set independently
// of Version, so a scenario can pair a version with blocks that do not belong to it.
struct Exchange {
  std::string Version = "3.0";
  int Z = 1, T = 1;
  std::string Name = "BOX.DAT", Dir = "C:\\CASSE\\";
  bool LongBlocks = true;  // the two blocks that version 3.0 has

  Items items() const {
    Items i{quoted(Version), std::to_string(Z)};
    // State 2 ends the list after two items, so Name, Dir and the design values are absent.
    if (Z == 2) return i;
    i.insert(i.end(), {Name, SkipS, std::to_string(T), SkipBare});
    append(i, 4, SkipN);
    append(i, 1, SkipI);
    append(i, 2, SkipN);
    append(i, 1, SkipS);
    append(i, 2, SkipI);
    append(i, 2, SkipN);
    if (T == 2) {
      append(i, 19, SkipN);
      append(i, 4, SkipS);
    }
    if (T == 1) {
      // With the 2 items before the name, the 4 from Name on and the 12 fillers, these two are
      // items 19 and 20. The truncated scenario counts on that position.
      i.insert(i.end(), {"60.5", "32.25"});  // Vb, FbComp
      append(i, 3 + 1, SkipN);
      i.insert(i.end(), {"75", "180.5"});  // DtComp, LtComp
      append(i, 1, SkipS);
      append(i, 4, SkipN);
      append(i, 4, SkipBare);
    }
    if (T == 3) {
      append(i, 8, SkipN);
      append(i, 1, SkipI);
      append(i, 4, SkipN);
      append(i, 4, SkipS);
    }
    append(i, 4, SkipN);
    append(i, 4, SkipS);
    // 26 items, written twice when LongBlocks is set: once before the directory group and once at
    // the very end.
    auto longBlock = [&] {
      if (!LongBlocks) return;
      append(i, 8, SkipN);
      append(i, 8, SkipS);
      append(i, 10, SkipBare);
    };
    longBlock();
    // Dir is written for a state above 0, so an exchange file in state 0 carries a name but no
    // directory.
    if (Z > 0) {
      append(i, 14 + 11, SkipI);
      append(i, 2, SkipS);
      i.push_back(quoted(Dir));
      append(i, 2, SkipS);
      append(i, 4, SkipN);
      append(i, 4, SkipS);
    }
    append(i, 26, SkipN);
    append(i, 4, SkipS);
    longBlock();
    return i;
  }
};

// What start-up holds after its files were read.
struct Expected {
  // The defaults are the built-in settings after the closing step: DataDir is the current
  // directory and the monochrome colours are 7 on 0 with ResultColour 8. A scenario without files
  // expects exactly these.
  std::string DataDir = "C:\\WORK\\";
  int ColourDisplay = 0, SoundOn = 1, ClockOn = 1, WinFg = 0, WinBg = 3, TitleFg = 7, TitleBg = 0,
      ResultColour = 8;
  int FromCompanion = 0;
  std::string ProjectName, ProjectDir;
  Real Vb = 0, FbComp = 0, DtComp = 0, LtComp = 0;
};

struct Scenario {
  const char* Name;
  // An absent value means the file is not created, while an empty string means a file of no bytes.
  // Both must count as missing, but they reach that result by different ways.
  std::optional<std::string> Cana10File, Woof30File, ExchangeFile;
  Expected Then;
};

Expected fromCana10(const Cana10& c) {
  Expected e;
  // Written out rather than copied, because c.DataDir still has its quotes. A scenario that
  // changes DataDir has to set the expected one itself.
  e.DataDir = "C:\\DATI\\";
  e.ColourDisplay = c.ColourDisplay;
  e.SoundOn = c.SoundOn;
  e.ClockOn = c.ClockOn;
  e.WinFg = c.WinFg;
  e.WinBg = c.WinBg;
  e.ResultColour = c.ResultColour;
  e.TitleFg = c.TitleFg;
  e.TitleBg = c.TitleBg;
  return e;
}

Expected fromWoof30(const Woof30& w) {
  Expected e;
  e.DataDir = w.DataDir;
  e.ColourDisplay = w.ColourDisplay;
  e.SoundOn = w.SoundOn;
  e.ClockOn = w.ClockOn;
  e.WinFg = w.WinFg;
  e.WinBg = w.WinBg;
  // No item of the file holds this; it comes with reading the companion's file to the end.
  e.ResultColour = 4;
  return e;  // the title colours equal (never set), so 7 on 0
}

// The companion's values of Exchange{} on the built-in settings.
Expected companion(bool duct = true) {
  // Without the duct values the four reals stay 0, which is what layouts 2 and 3 expect, since
  // they have no such items.
  Expected e;
  e.FromCompanion = 1;
  e.ProjectName = "BOX.DAT";
  e.ProjectDir = "C:\\CASSE\\";
  if (duct) {
    e.Vb = 60.5f;
    e.FbComp = 32.25f;
    e.DtComp = 75;
    e.LtComp = 180.5f;
  }
  return e;
}

std::vector<Scenario> scenarios() {
  std::vector<Scenario> s;
  const Cana10 own;
  const Woof30 woof;
  const Exchange exchange;

  s.push_back({"no file: the built-in settings, monochrome", {}, {}, {}, {}});
  s.push_back({"own file on a colour display", fileText(own.items()), {}, {}, fromCana10(own)});
  {
    Cana10 mono = own;
    mono.ColourDisplay = 0;
    Expected e = fromCana10(mono);
    // The file says 11 on 4 and 14, but the closing step overrides them when ColourDisplay is 0.
    e.TitleFg = 7, e.TitleBg = 0, e.ResultColour = 8;
    s.push_back({"own file, monochrome: 7, 0, 8 forced", fileText(mono.items()), {}, {}, e});
  }
  {
    Cana10 empty = own;
    empty.DataDir = quoted("");
    Expected e = fromCana10(own);
    e.DataDir = "C:\\WORK\\";
    s.push_back({"own file with an empty DataDir", fileText(empty.items()), {}, {}, e});
    // Here the item is nothing at all between two commas, and it must still count as one item or
    // the numbers after it would shift.
    empty.DataDir = "";
    s.push_back({"own file with a bare empty DataDir", fileText(empty.items()), {}, {}, e});
  }
  {
    Cana10 equal = own;
    equal.TitleFg = equal.TitleBg = 2;
    Expected e = fromCana10(equal);
    e.TitleFg = 7, e.TitleBg = 0;
    s.push_back({"own file with equal title colours", fileText(equal.items()), {}, {}, e});
  }
  // The own file's title colours are 11 on 4, so the expected 7 on 0 also shows that none of its
  // values leaked in.
  s.push_back({"both files: only the companion's is read",
               fileText(own.items()),
               fileText(woof.items()),
               {},
               fromWoof30(woof)});
  {
    Woof30 mono = woof;
    mono.ColourDisplay = 0;
    s.push_back({"both files, companion's monochrome",
                 fileText(own.items()),
                 fileText(mono.items()),
                 {},
                 fromWoof30(mono)});
    // fromWoof30 expects 4, which the closing step replaces on a monochrome display. The title is
    // already 7 on 0.
    s.back().Then.ResultColour = 8;
  }
  s.push_back(
      {"an empty companion file counts as absent", fileText(own.items()), "", {}, fromCana10(own)});
  {
    // Truncated after TitleFg; the empty DataDir and the monochrome display
    // show the closing step undone, and the exchange file stays unread.
    Cana10 cut = own;
    cut.DataDir = quoted("");
    cut.ColourDisplay = 0;
    cut.TitleFg = 3;
    Expected e = fromCana10(cut);
    e.DataDir = "";
    e.TitleBg = 0;  // never read
    s.push_back(
        {"own file truncated", fileText(cut.items(), 9), {}, fileText(exchange.items()), e});
    // The error handler still repairs equal title colours although the closing step is skipped: 0
    // on 0 becomes 7 on 0, while 3 on 0 above stays.
    cut.TitleFg = 0;  // the same as the title background it leaves
    e.TitleFg = 7;
    s.push_back({"own file truncated with the title unreadable",
                 fileText(cut.items(), 9),
                 {},
                 fileText(exchange.items()),
                 e});
  }
  {
    // A sound setting beyond 16 bits stops the reading there.
    const std::string text = "\"1.0\",\"C:\\DATI\\\",1,40000,0,15,1,14,11,4\r\n";
    // The two values before 40000 are kept. SoundOn and what follows keep their earlier values,
    // which are the defaults here.
    Expected e;
    e.DataDir = "C:\\DATI\\";
    e.ColourDisplay = 1;
    s.push_back({"own file with a number beyond 16 bits", text, {}, fileText(exchange.items()), e});
  }
  {
    Expected e = fromWoof30(woof);
    e.ResultColour = 8;  // not yet set when the file ended
    e.DataDir = woof.DataDir;
    // 45 items reach past the window colours at 40 and 41, so those are expected from the file,
    // and the end comes among the last six reals.
    s.push_back({"companion file truncated", {}, fileText(woof.items(), 45), {}, e});
  }

  s.push_back({"exchange file, vented box", {}, {}, fileText(exchange.items()), companion()});
  {
    Exchange c = exchange;
    c.Z = 2;
    Expected e;
    e.FromCompanion = 1;
    // The garbage after the second item must not be read, since FromCompanion still becomes 1.
    s.push_back({"exchange file in state 2", {}, {}, fileText(c.items()) + "garbage,,\r\n", e});
  }
  for (const int t : {2, 3}) {
    Exchange c = exchange;
    c.T = t;
    s.push_back({t == 2 ? "exchange file of layout 2" : "exchange file of layout 3",
                 {},
                 {},
                 fileText(c.items()),
                 companion(false)});
  }
  {
    Exchange c = exchange;
    // The file is complete in this state, so FromCompanion is still 1 although no directory came
    // with it.
    c.Z = 0;
    Expected e = companion();
    e.ProjectDir = "";
    s.push_back({"exchange file in state 0: no directory", {}, {}, fileText(c.items()), e});
  }
  {
    Exchange c = exchange;
    c.Version = "2.0";
    c.LongBlocks = false;
    s.push_back({"exchange file of version 2.0", {}, {}, fileText(c.items()), companion()});
    // The same items under version 3.0 lack the two blocks: the file ends
    // early, with the values before the end kept.
    c.Version = "3.0";
    // The duct values stand before the first block and are kept. The directory stands after it and
    // is not reached, and FromCompanion is set at the end of a full reading.
    Expected e = companion();
    e.FromCompanion = 0;
    e.ProjectDir = "";
    s.push_back(
        {"exchange file of version 3.0 without its blocks", {}, {}, fileText(c.items()), e});
  }
  {
    // Cut after FbComp.
    Expected e = companion();
    e.FromCompanion = 0;
    e.ProjectDir = "";
    e.DtComp = e.LtComp = 0;
    s.push_back({"exchange file truncated", {}, {}, fileText(exchange.items(), 2 + 4 + 12 + 2), e});
  }
  s.push_back({"an empty exchange file counts as absent", {}, {}, "", {}});
  {
    Expected e = companion();
    e.DataDir = "C:\\DATI\\";
    e.ColourDisplay = 1, e.SoundOn = 0, e.ClockOn = 0, e.WinFg = 15, e.WinBg = 1;
    e.ResultColour = 14, e.TitleFg = 11, e.TitleBg = 4;
    s.push_back(
        {"own file and exchange file", fileText(own.items()), {}, fileText(exchange.items()), e});
  }
  return s;
}

// Drive C: on a temporary directory, the current directory C:\WORK\.
class StartupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Drive.makeDir("work");
    Drive.enter("work");
    record::resetProject();
    // A blank record replaces what resetProject set up, so that no value seeded there can pass for
    // one read from a file.
    record::Project = record::ProjectRecord{};  // as start-up has it before the files
  }
  // Project and Config are global, so what a scenario loaded would otherwise still be there for
  // the next test.
  void TearDown() override { record::resetProject(); }
  void write(const char* name, const std::optional<std::string>& text) {
    if (!text) return;
    // Binary mode keeps CR LF as given. The stream is a temporary, so the file is flushed and
    // closed before the reader opens it.
    std::ofstream(Root / "work" / name, std::ios::binary) << *text;
  }
  void remove(const char* name) { std::filesystem::remove(Root / "work" / name); }

  test_support::TempDrive Drive;
  // Must stay declared after Drive, because members are initialised in order of declaration and
  // this one calls it.
  const std::filesystem::path Root = Drive.at();
};

TEST_F(StartupFiles, Scenarios) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.Name);
    // SetUp runs once for the whole table, so each scenario clears the records and the three files
    // itself. Removing a file that is not there is no error.
    record::resetProject();
    record::Project = record::ProjectRecord{};
    for (const char* name : {"CANA10.DEF", "woof30.def", "WOOF30ST.TMP"}) remove(name);
    write("CANA10.DEF", s.Cana10File);
    write("woof30.def", s.Woof30File);  // names are found whatever their case
    write("WOOF30ST.TMP", s.ExchangeFile);

    readStartupFiles();

    const Expected& e = s.Then;
    const record::Configuration& c = record::Config;
    const record::ProjectRecord& p = record::Project;
    EXPECT_EQ(p.CurrentDrive, "C:");
    EXPECT_EQ(p.DataDir, e.DataDir);
    EXPECT_EQ(c.ColourDisplay, e.ColourDisplay);
    EXPECT_EQ(c.SoundOn, e.SoundOn);
    EXPECT_EQ(c.ClockOn, e.ClockOn);
    EXPECT_EQ(c.WinFg, e.WinFg);
    EXPECT_EQ(c.WinBg, e.WinBg);
    EXPECT_EQ(c.TitleFg, e.TitleFg);
    EXPECT_EQ(c.TitleBg, e.TitleBg);
    EXPECT_EQ(c.ResultColour, e.ResultColour);
    EXPECT_EQ(p.FromCompanion, e.FromCompanion);
    EXPECT_EQ(p.ProjectName, e.ProjectName);
    EXPECT_EQ(p.ProjectDir, e.ProjectDir);
    EXPECT_EQ(p.Vb, e.Vb);
    EXPECT_EQ(p.FbComp, e.FbComp);
    EXPECT_EQ(p.DtComp, e.DtComp);
    EXPECT_EQ(p.LtComp, e.LtComp);
  }
}

// State 2: the companion is there but has no project; the seeding then
// names the project as on a plain start.
TEST_F(StartupFiles, StateTwoLeavesTheDefaultName) {
  write("WOOF30ST.TMP", std::string("\"3.0\",2\r\n"));
  readStartupFiles();
  EXPECT_EQ(record::Project.FromCompanion, 1);
  // The file gave no name, so seeding is free to fill in the default one.
  record::seedProject();
  EXPECT_EQ(record::Project.ProjectName, "DEFAULT.CNX");
}

// Outside the start-up handler the errors reach the caller.
TEST_F(StartupFiles, ReadErrorsReachTheCallerOfTheFileFunctions) {
  // The text ends after SoundOn, so the reading fails at the fifth item, ClockOn.
  write("CANA10.DEF", std::string("\"1.0\",\"C:\\\",1,1"));
  EXPECT_EQ(common::errorNumberOf(readDefinitionFiles), common::Err::InputPastEnd);
  write("WOOF30ST.TMP", std::string("\"3.0\",1,\"BOX\""));
  EXPECT_EQ(common::errorNumberOf(readExchangeFile), common::Err::InputPastEnd);
  // The name was taken before the file ended and stays, but FromCompanion does not become 1 for a
  // reading that was cut short.
  EXPECT_EQ(record::Project.ProjectName, "BOX");
  EXPECT_EQ(record::Project.FromCompanion, 0);
}

}  // namespace
}  // namespace storage
