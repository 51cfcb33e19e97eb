// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport on the scripted console, from its start-up on a drive of its
// own: the title screen, the main menu, quitting, the result screens'
// common ending and the printed report.
#include "shell/tunedport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/keys.hpp"
#include "platform/printer/printer.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "shell/shell_testing.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using record::markComputed;
using record::Project;
using record::ProjectRecord;

namespace dos = platform::dos;
namespace tk = toolkit;
using platform::Screen;
using test_support::dump;
using test_support::expectText;
using test_support::repeat;

// The settings of a colour display: the backdrop 11 on 4, the windows 14
// on 1 (CANA10.DEF: identification, DataDir, ColourDisplay, SoundOn,
// ClockOn, WinFg, WinBg, ResultColour, TitleFg, TitleBg).
const std::string ColourDefinitions = "\"CANALIX 1.0\",\"C:\\DATI\\\",1,1,1,14,1,4,11,4\r\n";
// The companion's exchange file at its shortest: version and state 2.
const std::string Exchange = "\"3.0\",2\r\n";

// The main menu: entry n on row 3 + n, its text from column 10.
constexpr int MenuRow = 3, MenuTextCol = 10;

class TunedportTest : public ShellTest<test_support::RecordingConsole> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    Drive.enter("");  // the start-up state put C: back on the host root
    Printer = platform::RecordingPrinter();
    platform::setPrinter(&Printer);
    Procedures = ShellProcedures;
    // The record as the program finds it, before any seeding.
    Project = ProjectRecord{};
    Console.Record = true;
  }
  void TearDown() override {
    Procedures = ShellProcedures;
    platform::setPrinter(nullptr);
    ScenarioTest::TearDown();
  }

  // The program from its start; true when it ended (the user quit).
  bool start() {
    return run([] { shell::run(); });
  }

  // The entry under the bar of the main menu, 0 for none.
  static int barEntry() {
    for (int n = 1; n <= 10; ++n)
      if (attr(MenuRow + n, MenuTextCol) == 0x0F || attr(MenuRow + n, MenuTextCol) == 0x07)
        return n;
    return 0;
  }
  static bool menuShown() {
    return test_support::textAt(MenuRow, 9 + 7, 19) == "CONDOTTO DI ACCORDO";
  }
  // The first screen shown that has the text at its place, or nullptr.
  const platform::VideoMemory* shownWith(int row, int col, const std::string& text) const {
    for (const platform::VideoMemory& s : Console.Shown)
      if (test_support::textAt(s, row, col, static_cast<int>(platform::cp437(text).size())) == text)
        return &s;
    return nullptr;
  }

  test_support::TempDrive Drive;
  platform::RecordingPrinter Printer;
};

TEST_F(TunedportTest, TitleScreen) {
  struct Case {
    const char* What;
    std::string Definitions;
    unsigned char Backdrop, Box, Banner;
  };
  const Case cases[] = {
      // No definition file: a monochrome display, every window black on
      // white, the banner rows dark grey.
      {"monochrome", "", 0x07, 0x70, 0x78},
      {"colour", ColourDefinitions, 0x4B, 0x1E, 0x1F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    if (!c.Definitions.empty()) Drive.makeFile("CANA10.DEF", c.Definitions);
    EXPECT_FALSE(start());  // waiting for the key
    expectText(1, 1, "═══");
    expectText(1, 80 - static_cast<int>(Identification.size()), std::string(Identification));
    EXPECT_NE(Identification.find("CANALIX v1.0"), std::string_view::npos);
    EXPECT_EQ(attr(2, 1), c.Backdrop);
    // The box at 3, 4, 19 rows by 72 columns, the block letters from its
    // column 2 and "v1.0" at the right end of its row 7.
    expectText(3, 4, "┌" + repeat("─", 70) + "┐");
    expectText(21, 4, "└" + repeat("─", 70) + "┘");
    const char* const name[] = {
        " ▒▒▒▒▒    ▒▒▒▒▒   ▒▒   ▒▒   ▒▒▒▒▒   ▒▒       ▒▒▒▒▒▒  ▒▒   ▒▒",
        "▒▒   ▒▒  ▒▒   ▒▒  ▒▒▒  ▒▒  ▒▒   ▒▒  ▒▒         ▒▒    ▒▒   ▒▒",
        "▒▒       ▒▒   ▒▒  ▒▒▒▒ ▒▒  ▒▒   ▒▒  ▒▒         ▒▒     ▒▒ ▒▒ ",
        "▒▒       ▒▒▒▒▒▒▒  ▒▒ ▒▒▒▒  ▒▒▒▒▒▒▒  ▒▒         ▒▒      ▒▒▒  ",
        "▒▒       ▒▒   ▒▒  ▒▒  ▒▒▒  ▒▒   ▒▒  ▒▒         ▒▒     ▒▒ ▒▒ ",
        "▒▒   ▒▒  ▒▒   ▒▒  ▒▒   ▒▒  ▒▒   ▒▒  ▒▒         ▒▒    ▒▒   ▒▒",
        " ▒▒▒▒▒   ▒▒   ▒▒  ▒▒   ▒▒  ▒▒   ▒▒  ▒▒▒▒▒▒▒  ▒▒▒▒▒▒  ▒▒   ▒▒",
    };
    for (int row = 1; row <= 7; ++row) expectText(3 + row, 6, name[row - 1]);
    expectText(10, 71, "v1.0");
    EXPECT_TRUE(attrs(10, 71, 4, c.Box));
    EXPECT_TRUE(attrs(4, 6, 60, c.Box));
    // The credits: rows 9 and 17 in the banner colour, the others as the box.
    for (int row : {9, 10, 12, 13, 14, 15, 17}) {
      EXPECT_FALSE(test_support::blank(3 + row, 6, 20)) << row << "\n" << dump();
      EXPECT_EQ(attr(3 + row, 6), row == 9 || row == 17 ? c.Banner : c.Box) << row;
    }
    for (int row : {8, 11, 16}) EXPECT_TRUE(test_support::blank(3 + row, 5, 70)) << row;
    expectText(25, 25, "premere un tasto  per iniziare");
    EXPECT_EQ(attr(25, 25), tk::textAttr(23, 0));
    EXPECT_EQ(beeps(), 1);
  }
}

TEST_F(TunedportTest, PlainStartOpensTheMenuOnTheFirstEntry) {
  Console.keys("x");
  EXPECT_FALSE(start());
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_EQ(barEntry(), 1);
  EXPECT_TRUE(attrs(4, 10, 32, 0x0F));
  // Without a project, "salva...", "visualizza" and "nuovo nome..." are
  // dimmed and have no check mark.
  for (int entry : {2, 3, 4}) {
    EXPECT_TRUE(attrs(MenuRow + entry, 10, 28, 0x78)) << entry;
    EXPECT_EQ(cells(MenuRow + entry, 10, 3), "   ") << entry;
  }
  expectText(5, 10, "   salva...                ");
  expectText(6, 10, "   visualizza               (v) ");
  expectText(8, 10, " √ condotti multipli...     (m) ");
  expectText(13, 10, " √ fine lavoro              (q) ");
  // The clock, the key hints, no Esc hint; the title box is gone.
  expectText(24, 73, "▄[10:00]");
  EXPECT_TRUE(attrs(24, 74, 7, 0x70));
  expectText(25, 1, " ↑  precedente  ↓  successivo                 Enter  seleziona");
  EXPECT_TRUE(test_support::blank(25, 64, 16));
  EXPECT_TRUE(test_support::blank(21, 4, 3));
  EXPECT_EQ(Project.ProjectName, "DEFAULT.CNX");
  EXPECT_EQ(Project.ProjectPresent, 0);
  EXPECT_EQ(Project.FromCompanion, 0);
  EXPECT_EQ(Project.CurrentDrive, "C:");
  EXPECT_EQ(tk::Input.ExitAllowed, 0);
  EXPECT_EQ(tk::Input.ClockShown, 1);
}

TEST_F(TunedportTest, StartFromTheCompanion) {
  Drive.makeFile("WOOF30ST.TMP", Exchange);
  Console.keys("q");
  EXPECT_FALSE(start());  // at the question "OK ?": the title read no key
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_EQ(Project.FromCompanion, 1);
  // The title stood for 3 seconds, without a message or a beep, over the
  // screen the companion left: no title bar, no backdrop, then no clock.
  EXPECT_EQ(Console.Waits, std::vector<double>{3.0});
  const platform::VideoMemory* title = shownWith(10, 71, "v1.0");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(test_support::textAt(*title, 1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(test_support::textAt(*title, 25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(Console.Tones.empty());
  EXPECT_EQ(cells(1, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(test_support::blank(24, 70, 11));
  EXPECT_EQ(tk::Input.ClockShown, 0);
  expectText(25, 1, " ↑  precedente");
}

TEST_F(TunedportTest, KeysAtTheMainMenu) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
    int Bar, Beeps;
  };
  const Case cases[] = {
      {"Esc is refused with a beep", {dos::Esc}, 1, 1},
      {"v while visualizza is dimmed", {"v", "V"}, 1, 0},
      {"Enter on a dimmed entry", {dos::Down, dos::Down, "\r"}, 3, 0},
      {"a procedure not there yet: back to the menu", {"f"}, 7, 0},
      {"Up from the first entry", {dos::Up}, 10, 0},
      {"End, Home", {dos::End, dos::Home, dos::Down}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Console.keys("x");
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_FALSE(start());
    ASSERT_TRUE(menuShown()) << dump();
    EXPECT_EQ(barEntry(), c.Bar) << dump();
    EXPECT_EQ(beeps(), 1 + c.Beeps);  // the title's, and the refusals'
    EXPECT_EQ(tk::Windows.OpenWindows, 1);
    EXPECT_EQ(tk::Menu.MenuLevel, 1);
  }
}

TEST_F(TunedportTest, Quitting) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
    bool Ended;
    int Reuse;  // how the menu came back: 0 a fresh window, 1 the same one
    int Modified;
  };
  const Case cases[] = {
      {"si", {"s"}, true, 0, 1},
      {"Enter on si", {"\r"}, true, 0, 0},
      {"no", {"n"}, false, 0, 1},
      {"Esc", {dos::Esc}, false, 1, 0},
      {"the left arrow", {dos::Left}, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Console.keys("xq");
    for (const std::string& k : c.Keys) Console.key(k);
    Project.ProjectModified = static_cast<common::Flag>(c.Modified);
    EXPECT_EQ(start(), c.Ended);
    // The question beside the entry, "si" highlighted first; while it is
    // asked the status line says that changes are not saved, if so.
    const platform::VideoMemory* question = shownWith(13, 38, "◄──────OK ?──────┐");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(test_support::textAt(*question, 15, 39, 16), " √    si    (s) ");
    EXPECT_EQ(question->attrAt(15, 39), 0x0F);
    EXPECT_EQ(test_support::textAt(*question, 25, 1, 30), c.Modified == 1
                                                              ? "progetto non salvato          "
                                                              : " ↑  precedente  ↓  successivo ");
    EXPECT_EQ(question->attrAt(25, 1), c.Modified == 1 ? 0x07 : 0x70);
    if (c.Ended) {
      // White on black, cleared, the cursor on row 2; the terminal is left
      // clean.
      EXPECT_EQ(Console.Ended, platform::EndMode::ClearScreen);
      EXPECT_EQ(Screen.Cells, platform::VideoMemory().Cells);
      EXPECT_EQ(Screen.CursorRow, 2);
      EXPECT_EQ(Screen.CursorCol, 1);
    } else {
      EXPECT_FALSE(Console.Ended.has_value());
      ASSERT_TRUE(menuShown()) << dump();
      EXPECT_EQ(barEntry(), 10);
      EXPECT_EQ(tk::Windows.OpenWindows, 1);
      EXPECT_EQ(tk::Menu.MenuLevel, 1);
      EXPECT_EQ(tk::Menu.MenuReuse, c.Reuse);
      // The question is gone.
      EXPECT_TRUE(test_support::blank(14, 44, 12)) << dump();
      EXPECT_TRUE(test_support::blank(15, 38, 18));
    }
  }
}

TEST_F(TunedportTest, QuittingAfterTheCompanionLeavesItsScreen) {
  Drive.makeFile("WOOF30ST.TMP", Exchange);
  Console.keys("qs");
  EXPECT_TRUE(start());
  EXPECT_EQ(Console.Ended, platform::EndMode::LeaveScreen);
  EXPECT_EQ(Screen.CursorRow, 2);
  EXPECT_EQ(Screen.CursorCol, 1);
  // The menu's place is given back to the companion's screen, not cleared
  // in white on black.
  EXPECT_EQ(cells(25, 1, 14), " ↑  precedente");
}

// A design procedure as the next ones will be: it computes, draws its
// result window and ends in the result-screen loop.
void fbResultScreen() {
  tk::openWindow(3, 4, 6, 72, 15, 1, "RISULTATI");
  tk::printInWindow(1, 2, "Progetto : " + Project.ProjectPath, 15, 1);
  tk::printInWindow(2, 2, "Fcal = 35.00 Hz", 15, 1);
  resultScreenLoop();
}
void fbProcedure() {
  markComputed(3);
  fbResultScreen();
}

TEST_F(TunedportTest, AProjectEnablesItsEntriesAndVisualizzaShowsIt) {
  // The result screen, with its hints, where the menu was.
  Procedures.MenuActions[6] = fbProcedure;  // "calcolo Fb..."
  Console.keys("xf");
  EXPECT_FALSE(start());
  EXPECT_EQ(tk::Windows.OpenWindows, 1);
  expectText(3, 36, "RISULTATI");
  expectText(25, 46, " P  stampa       ");
  expectText(25, 64, "     ESC  uscita");

  // Any key: back to the menu, the three project entries now enabled.
  fresh();
  Procedures.MenuActions[6] = fbProcedure;
  Console.keys("xfx");
  EXPECT_FALSE(start());
  ASSERT_TRUE(menuShown()) << dump();
  expectText(5, 10, " √ salva...");
  expectText(6, 10, " √ visualizza               (v) ");
  expectText(7, 10, " √ nuovo nome...");
  EXPECT_EQ(barEntry(), 7);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);

  // "visualizza" while the type has no result screen: back to the menu.
  fresh();
  Procedures.MenuActions[6] = fbProcedure;
  Console.keys("xfxv");
  EXPECT_FALSE(start());
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_EQ(barEntry(), 3);
  EXPECT_EQ(tk::Windows.OpenWindows, 1);

  // With one: drawn from the record, the path from DataDir.
  fresh();
  Procedures.MenuActions[6] = fbProcedure;
  Procedures.ResultScreens[2] = fbResultScreen;
  Console.keys("xfxv");
  EXPECT_FALSE(start());
  EXPECT_EQ(Project.ProjectDir, Project.DataDir);
  EXPECT_EQ(Project.ProjectPath, "C:\\DEFAULT.CNX");
  expectText(4, 6, "Progetto : C:\\DEFAULT.CNX");
  expectText(3, 36, "RISULTATI");
  EXPECT_EQ(Project.MenuChoice, 3);
}

// The report as a result screen prints it, byte for byte.
class TunedportReportTest : public TunedportTest {
 protected:
  // A result window 72 columns wide at column 4: its inside is columns
  // 5-74, rows 4-7, and prints from the printer's column 6.
  static void resultWindow() {
    tk::openWindow(3, 4, 6, 72, 15, 1, "RISULTATI");
    tk::printInWindow(1, 2, "Vb = 50.00 litri  Fb = 35.00 Hz", 15, 1);
    tk::printInWindow(2, 2, platform::cp437("─────"), 15, 1);
    tk::printInWindow(3, 2, platform::cp437("┌ sezione à 12.5 cm²"), 15, 1);
  }
  // resultWindow, then the loop; true when it went back to the menu.
  bool resultScreen() {
    record::Config.ColourDisplay = 1;
    tk::drawBackdrop(7, 1, 1);
    Before = Screen;
    resultWindow();
    Drawn = Screen;
    try {
      run([] { resultScreenLoop(); });
    } catch (const ReturnToMenu&) {
      return true;
    }
    return false;
  }
  // Rows 1-24 as in `screen`.
  static bool rowsAsIn(const platform::VideoMemory& screen) {
    for (int row = 1; row <= 24; ++row)
      for (int col = 1; col <= 80; ++col)
        if (Screen.at(row, col) != screen.at(row, col)) return false;
    return true;
  }
  platform::VideoMemory Before, Drawn;
};

TEST_F(TunedportReportTest, TheReportsBytes) {
  // Every line as the printer gets it. The heading in double width between
  // 14 and 20; the two rules end by the printer's own line end after their
  // 80th character, so no blank line follows them; a window row is five
  // blanks, its 70 cells (frames and accented letters as blanks, "─" as
  // "-", "²" as it is) and a line end.
  auto row = [](std::string_view inside) {
    const std::string text = "     " + std::string(inside);
    return text + std::string(75 - text.size(), ' ') + "\r\n";
  };
  const std::vector<std::string> lines = {
      "\x0e            PROGETTO CONDOTTO\x14\r\n",
      std::string(80, '-') + "\r\n",
      row(" Vb = 50.00 litri  Fb = 35.00 Hz"),
      row(" -----"),
      row("   sezione   12.5 cm\xfd"),
      row(""),
      std::string(80, '=') + "\r\n",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line;

  for (const char* key : {"p", "P"}) {
    SCOPED_TRACE(key);
    fresh();
    Console.keys(key).keys("xy");  // "allineare la carta", then one more key
    EXPECT_FALSE(resultScreen());
    ASSERT_EQ(Printer.Printed.size(), 1u);
    EXPECT_EQ(Printer.Printed[0], expected);
    EXPECT_EQ(Printer.Bytes, expected);
    // The same result screen waits for the next key.
    EXPECT_TRUE(rowsAsIn(Drawn)) << dump();
    EXPECT_EQ(tk::Windows.OpenWindows, 1);
  }

  // It prints again each time; any other key closes it.
  fresh();
  Console.keys("pxy").keys("Pab").keys("\r");
  EXPECT_TRUE(resultScreen());
  EXPECT_EQ(Printer.Printed, std::vector<std::string>(2, expected));
  EXPECT_EQ(tk::Windows.OpenWindows, 0);
  EXPECT_TRUE(rowsAsIn(Before)) << dump();
}

TEST_F(TunedportReportTest, NothingPrintedWhenCancelledOrNotReady) {
  struct Case {
    const char* What;
    std::uint8_t Status;
    std::vector<std::string> Keys;
  };
  const Case cases[] = {
      {"Esc as the second key", platform::PrinterStatus::Ready, {"p", "x", dos::Esc}},
      {"not ready",
       platform::PrinterStatus::NotBusy | platform::PrinterStatus::OutOfPaper |
           platform::PrinterStatus::Selected,
       {"p", "x", "y", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Printer.Status = c.Status;
    for (const std::string& k : c.Keys) Console.key(k);
    EXPECT_FALSE(resultScreen());
    EXPECT_TRUE(Printer.Bytes.empty());
    EXPECT_TRUE(rowsAsIn(Drawn)) << dump();
    EXPECT_EQ(Console.keysLeft(), 0u);
  }
}

TEST_F(TunedportTest, PrinterFailingDuringTheReport) {
  struct Case {
    const char* What;
    platform::PrinterFault Fault;
    const char* Message;  // "" for none, and then no key is waited for
  };
  const Case cases[] = {
      {"out of paper", platform::PrinterFault::OutOfPaper, "stampante scollegata"},
      {"time-out", platform::PrinterFault::TimeOut, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Procedures.MenuActions[6] = fbProcedure;
    // The failure in the middle of the window's rows.
    Printer.failAt(200, c.Fault);
    Console.keys("xf").keys("pxy");
    if (*c.Message != '\0') Console.keys("z");
    EXPECT_FALSE(start());
    EXPECT_EQ(Console.keysLeft(), 0u);
    const platform::VideoMemory* message = shownWith(25, 1, "stampante scollegata");
    EXPECT_EQ(message != nullptr, *c.Message != '\0');
    EXPECT_TRUE(Printer.Printed.empty());
    // The main menu, and the result screen not shown again.
    ASSERT_TRUE(menuShown()) << dump();
    EXPECT_EQ(tk::Windows.OpenWindows, 1);
    EXPECT_TRUE(test_support::blank(3, 60, 15)) << dump();
    EXPECT_EQ(barEntry(), 7);
    EXPECT_EQ(Project.ProjectPresent, 1);  // the record keeps what it had
  }
}

// What a procedure throws that is no numbered error: running out of memory
// is error 7, with its message; anything else an error without text. The
// program goes on at the main menu either way, the record as it was.
void outOfMemory() {
  markComputed(3);
  throw std::bad_alloc();
}
void libraryFailure() {
  markComputed(3);
  throw std::length_error("basic_string::_M_create");
}
void outOfMemoryInAFileAction() {
  markComputed(3);
  underFileHandler([] { throw std::bad_alloc(); });
}

TEST_F(TunedportTest, FailuresThatAreNoNumberedErrors) {
  struct Case {
    const char* What;
    Procedure Action;
    int Number;
    std::string Message;
  };
  const Case cases[] = {
      {"no memory", outOfMemory, 7, "MEMORIA INSUFFICIENTE"},
      {"no memory in a file action", outOfMemoryInAFileAction, 7, "MEMORIA INSUFFICIENTE"},
      {"a library's exception", libraryFailure, 51, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Procedures.MenuActions[6] = c.Action;  // "calcolo Fb..."
    Console.keys("xf");
    if (!c.Message.empty()) Console.keys("z");  // the message's key
    Console.keys("f");                          // and once more: the program goes on
    if (!c.Message.empty()) Console.keys("z");
    EXPECT_FALSE(start());
    EXPECT_EQ(Console.keysLeft(), 0u);
    EXPECT_EQ(Project.ErrorCode, c.Number);
    int messages = 0;
    for (const platform::VideoMemory& s : Console.Shown)
      if (test_support::textAt(s, 25, 1, 21) == "MEMORIA INSUFFICIENTE") ++messages;
    EXPECT_EQ(messages, c.Message.empty() ? 0 : 2);
    ASSERT_TRUE(menuShown()) << dump();
    EXPECT_EQ(barEntry(), 7);
    EXPECT_EQ(Project.ProjectPresent, 1);
  }
}

// A keyboard that cannot be read any more: the menu cannot go on, and after
// a few tries the failure ends the program instead of a loop without end.
class DeadKeyboard : public test_support::RecordingConsole {
 public:
  std::string pollKey(int timeoutMs) override {
    if (keysLeft() == 0) {
      ++Failures;
      throw std::runtime_error("cannot wait for the keyboard");
    }
    return RecordingConsole::pollKey(timeoutMs);
  }
  int Failures = 0;
};

TEST_F(TunedportTest, AKeyboardThatFailsForGoodEndsTheProgram) {
  DeadKeyboard keyboard;
  platform::setConsole(&keyboard);
  keyboard.keys("x");
  EXPECT_THROW(start(), std::runtime_error);
  EXPECT_EQ(keyboard.Failures, 3);
  platform::setConsole(&Console);
}

// After the whole screen was painted over and given back, the clock is
// drawn again at the next key wait, with the time as it is then.
class TunedportClockTest : public ShellTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    Drive.enter("");
    // Ten seconds before 10:01.
    Console = platform::ScriptedConsole(10 * 3600 + 50);
    platform::setConsole(&Console);
    tk::drawBackdrop(7, 0, 0);
    tk::showClock();
  }
  // One more key wait, the script run out: what it drew before polling.
  static std::string clockAfterNextPoll() {
    run([] { tk::readKey(); });
    return test_support::textAt(24, 74, 7);
  }
  test_support::TempDrive Drive;
};

TEST_F(TunedportClockTest, AfterAnErrorReport) {
  ASSERT_EQ(clockAfterNextPoll(), "[10:00]");
  // The minute turns while the message waits.
  Console.pause(20).keys("x");
  handleError(common::NumberedError(common::Err::OutOfPaper));
  EXPECT_EQ(clockAfterNextPoll(), "[10:01]") << dump();
}

TEST_F(TunedportClockTest, OnTheChoosersScreenAndAfterIt) {
  Drive.makeFile("A.CNX", "1");
  tk::Input.ExitAllowed = 1;
  std::string path = "C:\\*.CNX";
  // The chooser repaints the whole screen: the clock is there at once.
  run([&] { tk::chooseFile(path, ".CNX", 0, 3, "Carica"); });
  EXPECT_EQ(test_support::textAt(24, 73, 8), "▄[10:00]") << dump();
  // The minute turns while it is up; Esc gives the screen back.
  fresh();
  tk::Input.ExitAllowed = 1;
  path = "C:\\*.CNX";
  Console.pause(20).key(dos::Esc);
  tk::chooseFile(path, ".CNX", 0, 3, "Carica");
  EXPECT_EQ(path, "");
  EXPECT_EQ(clockAfterNextPoll(), "[10:01]") << dump();
}

// Each entry answers to its letters alone, in either language: no English
// letter takes one that another entry answers to.
TEST_F(TunedportTest, EveryMenuLetterAnswersOneEntry) {
  for (const platform::Language language :
       {platform::Language::Italian, platform::Language::English}) {
    test_support::InLanguage in(language);
    Project.ProjectPresent = 1;
    shell::fillMainMenu();
    std::map<std::string, int> owner;
    for (int entry = 1; entry <= 10; ++entry) {
      const tk::Item& item = tk::ItemTable[static_cast<std::size_t>(entry - 1)];
      for (const std::string& key : {item.ItemHotkey, item.ItemAlsoKey}) {
        if (key.empty()) continue;
        const auto [at, fresh] = owner.emplace(key, entry);
        EXPECT_TRUE(fresh || at->second == entry)
            << key << " answers entries " << at->second << " and " << entry;
      }
    }
  }
}

// In English the main menu and its question stand in the Italian cells, and
// both the English and the Italian letters answer.
TEST_F(TunedportTest, TheMainMenuInEnglish) {
  Console.keys("xq");
  EXPECT_FALSE(start());
  const platform::VideoMemory italian = Screen;
  fresh();
  {
    test_support::InLanguage english(platform::Language::English);
    Console.keys("xq");
    EXPECT_FALSE(start());
    EXPECT_EQ(test_support::frameDifferences(italian, Screen), "")
        << test_support::screenText(Screen);
    expectText(13, 10, " √ quit                     ◄──────OK ?──────┐");
    expectText(12, 10, " √ flared duct...           (e) ");
    expectText(15, 38, "│ √   yes    (y) │");
  }
  const struct {
    const char* Keys;
    bool Ended;
  } cases[] = {{"y", true}, {"s", true}, {"n", false}, {"x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    fresh();
    test_support::InLanguage english(platform::Language::English);
    Console.keys("xq");
    Console.keys(c.Keys);
    EXPECT_EQ(start(), c.Ended);
  }
}

}  // namespace
}  // namespace shell
