// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/printer/printer.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/toolkit_testing.hpp"

namespace toolkit {
namespace {

using platform::Screen;
using test_support::dump;
using test_support::expectTextIn;
using test_support::repeat;

class ToolkitPrintingTest : public ToolkitTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    record::Config.ColourDisplay = 1;
    record::Config.SoundOn = 1;
    drawBackdrop(7, 1, 1);
    Printer = platform::RecordingPrinter();
    platform::setPrinter(&Printer);
  }
  void TearDown() override {
    platform::setPrinter(nullptr);
    ScenarioTest::TearDown();
  }

  // A result window as the design procedures draw one: 72 columns wide at
  // column 4, so that its inner area is columns 5-74, rows 4-7.
  static void resultWindow() {
    openWindow(3, 4, 6, 72, 15, 1, "RISULTATI");
    printInWindow(1, 2, "Vb = 50.00 litri  Fb = 35.00 Hz", 15, 1);
    printInWindow(2, 2, platform::cp437("─────"), 15, 1);
    printInWindow(3, 2, platform::cp437("┌ sezione à 12.5 cm²"), 15, 1);
  }

  // What the report of a result screen does, as its caller runs it.
  static void printReport() {
    if (preparePrinter() != 0 || Input.LastKey == KeyEsc) return;
    printLine("\x0e" + std::string(12, ' ') + "PROGETTO CONDOTTO" + "\x14");
    printLine(std::string(80, '-'));
    printWindow();
    printLine(std::string(80, '='));
    endPrintJob();
  }

  platform::RecordingPrinter Printer;
};

TEST_F(ToolkitPrintingTest, TheReportOfAWindow72ColumnsWide) {
  resultWindow();
  Console.keys("xy");
  printReport();
  // Every line of the report, as the printer gets it. The rules end by the
  // printer's own line end after their 80th character: no blank line.
  // A window row: five blanks, the 70 cells, a line end.
  auto row = [](std::string_view cells) {
    std::string text = "     " + std::string(cells);
    return text + std::string(75 - text.size(), ' ') + "\r\n";
  };
  const std::vector<std::string> lines = {
      "\x0e" + std::string(12, ' ') + "PROGETTO CONDOTTO\x14\r\n",
      std::string(80, '-') + "\r\n",
      row(" Vb = 50.00 litri  Fb = 35.00 Hz"),
      row(" -----"),
      // The frame corner and the accented letter become blanks; the "²"
      // (code 253) goes as it is.
      row("   sezione   12.5 cm\xfd"),
      row(""),
      std::string(80, '=') + "\r\n",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line;
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
  EXPECT_EQ(Printer.Printed[0], Printer.Bytes);
  // The screen is as it was, the status line empty again.
  EXPECT_TRUE(test_support::blank(25, 1, 80)) << dump();
  EXPECT_EQ(cells(5, 6, 5), "─────");
}

TEST_F(ToolkitPrintingTest, AFullWidthRectangleHasNoLeadingBlanksAndOnlyAutomaticLineEnds) {
  platform::writeText(10, 1, std::string(80, 'a'), 7);
  platform::writeText(11, 1, platform::cp437(repeat("═", 80)), 7);
  platform::writeText(12, 1, "b", 7);
  printScreenRect(10, 1, 12, 80);
  printLine(std::string(80, '='));
  endPrintJob();
  // Row 12 is "b" on the backdrop, whose "▒" prints as blanks.
  const std::string expected = std::string(80, 'a') + "\r\n" + std::string(80, '=') + "\r\n" + "b" +
                               std::string(79, ' ') + "\r\n" + std::string(80, '=') + "\r\n";
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], expected);
}

TEST_F(ToolkitPrintingTest, EachRowIsCentredFromColumnNRoundedHalfToEven) {
  struct Case {
    int Left, Right;
    int Blanks;  // n - 1
  };
  const Case cases[] = {
      {5, 74, 5},   // n = 5.5 -> 6
      {6, 74, 5},   // n = 6
      {11, 70, 9},  // n = 10.5 -> 10
      {1, 78, 1},   // n = 1.5 -> 2
      {1, 79, 0},   // n = 1: no blank
      {1, 80, 0},   // n = 0.5 -> 0: the printer ends the line
      {40, 40, 39},
  };
  platform::writeText(7, 1, std::string(80, 'z'), 7);
  for (const Case& c : cases) {
    Printer.Bytes.clear();
    printScreenRect(7, c.Left, 7, c.Right);
    const std::string row(static_cast<std::size_t>(c.Right - c.Left + 1), 'z');
    EXPECT_EQ(Printer.Bytes, std::string(static_cast<std::size_t>(c.Blanks), ' ') + row + "\r\n")
        << c.Left << "-" << c.Right;
  }
}

TEST_F(ToolkitPrintingTest, TheTranslationTable) {
  struct Case {
    unsigned char Code, Sent;
  };
  const Case cases[] = {
      {205, '='}, {196, '-'}, {129, ' '}, {133, ' '} /* à */, {218, ' '} /* ┌ */, {179, ' '},
      {177, ' '}, {223, ' '}, {128, 128}, {224, 224},         {248, 248},         {255, 255},
      {'A', 'A'}, {'=', '='}, {0, 0},     {24, 24},
  };
  for (const Case& c : cases) {
    Printer.Bytes.clear();
    platform::writeText(9, 40, std::string(1, static_cast<char>(c.Code)), 7);
    printScreenRect(9, 40, 9, 40);
    ASSERT_EQ(Printer.Bytes.size(), 42u);
    EXPECT_EQ(static_cast<unsigned char>(Printer.Bytes[39]), c.Sent) << int{c.Code};
  }
}

TEST_F(ToolkitPrintingTest, WhilePrintingTheStatusLineSaysSo) {
  // A printer that fails at once leaves the screen as it was at that moment.
  printAt(25, 50, "hint", 7, 0);
  Printer.failAt(1, platform::PrinterFault::OutOfPaper);
  platform::writeText(9, 1, "abc", 7);
  EXPECT_THROW(printScreenRect(9, 1, 9, 3), common::NumberedError);
  expectTextIn(Screen, 25, 1, "stampa in corso....");
  EXPECT_TRUE(test_support::blank(25, 20, 61)) << dump();
  EXPECT_TRUE(test_support::attrs(25, 1, 15, textAttr(7, 0)));
  EXPECT_TRUE(test_support::attrs(25, 16, 4, textAttr(23, 0)));
  EXPECT_FALSE(Screen.CursorVisible);
}

TEST_F(ToolkitPrintingTest, TwoKeysAfterAligningThePaper) {
  // The prompt blinks on the status line until the first key.
  runScript([] { preparePrinter(); });
  expectTextIn(Console.LastPresented, 25, 1, "allineare la carta");
  EXPECT_EQ(Console.LastPresented.attrAt(25, 1), textAttr(23, 0));
  // Nothing is shown while the second key is awaited.
  fresh();
  Console.keys("x");
  runScript([] { preparePrinter(); });
  EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 1, 80), std::string(80, ' '));

  // A printer that is not ready shows whether its status was asked for:
  // then its message takes one more key.
  struct Case {
    const char* Keys;
    bool Cancelled;
  };
  const Case cases[] = {
      {"xyk", false},
      {"\x1bxk", false},   // Esc as the first key does not cancel
      {"x\x1b", true},     // Esc as the second does
      {"\x1b\x1b", true},  // and so does the second of two
  };
  for (const Case& c : cases) {
    fresh();
    Printer.Status = 0xD0;
    Console.keys(c.Keys);
    const int result = preparePrinter();
    EXPECT_EQ(Console.keysLeft(), 0u) << c.Keys;
    if (c.Cancelled) {
      EXPECT_EQ(result, 0) << c.Keys;
      EXPECT_EQ(Input.LastKey, KeyEsc) << c.Keys;
      EXPECT_EQ(beeps(), 1) << c.Keys;
    } else {
      EXPECT_EQ(result, 255) << c.Keys;
      expectTextIn(Console.LastPresented, 25, 1, "errore sulla stampante");
      EXPECT_EQ(Console.LastPresented.attrAt(25, 1), textAttr(23, 0));
      EXPECT_EQ(beeps(), 2) << c.Keys;
    }
    EXPECT_TRUE(Printer.Bytes.empty());
  }
}

// In English each message of a report stands where the Italian one does, on
// a line of its own, and the report prints the window's cells as they are.
TEST_F(ToolkitPrintingTest, TheReportAndItsMessagesInEnglish) {
  resultWindow();
  Console.keys("xy");
  printReport();
  ASSERT_EQ(Printer.Printed.size(), 1u);
  const std::string italian = Printer.Printed[0];

  struct Case {
    const char* What;
    bool Present;
    std::uint8_t Status;
    const char* Keys;
    std::string Message;
  };
  const Case cases[] = {
      {"the paper", true, platform::PrinterStatus::Ready, "", "align the paper"},
      {"a printer not ready", true, 0xD0, "xy", "printer error"},
      {"no library", false, platform::PrinterStatus::Ready, "",
       "printing not available: CUPS library missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    test_support::InLanguage english(platform::Language::English);
    Printer.Present = c.Present;
    Printer.Status = c.Status;
    Console.keys(c.Keys);
    runScript([] { preparePrinter(); });
    EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 1, 80),
              c.Message + std::string(80 - c.Message.size(), ' '));
    EXPECT_EQ(Console.LastPresented.attrAt(25, 1), textAttr(23, 0));
  }

  {
    fresh();
    test_support::InLanguage english(platform::Language::English);
    resultWindow();
    Console.keys("xy");
    printReport();
    ASSERT_EQ(Printer.Printed.size(), 1u);
    EXPECT_EQ(Printer.Printed[0], italian);
  }

  // While the rows go to the printer: "printing", its dots blinking.
  fresh();
  test_support::InLanguage english(platform::Language::English);
  Printer.failAt(1, platform::PrinterFault::OutOfPaper);
  platform::writeText(9, 1, "abc", 7);
  EXPECT_THROW(printScreenRect(9, 1, 9, 3), common::NumberedError);
  expectTextIn(Screen, 25, 1, "printing....");
  EXPECT_TRUE(test_support::blank(25, 13, 68)) << dump();
  EXPECT_TRUE(test_support::attrs(25, 9, 4, textAttr(23, 0)));
}

TEST_F(ToolkitPrintingTest, OnlyStatus90HexIsReady) {
  struct Case {
    std::uint8_t Status;
    int Result;
  };
  const Case cases[] = {
      {0x90, 0},   {0xD0, 255}, {0x10, 255}, {0x80, 255},
      {0x98, 255}, {0xB0, 255}, {0x91, 255}, {0x00, 255},
  };
  for (const Case& c : cases) {
    fresh();
    Printer.Status = c.Status;
    Console.keys("xyz");
    EXPECT_EQ(preparePrinter(), c.Result) << int{c.Status};
    EXPECT_EQ(beeps(), c.Result == 0 ? 1 : 2) << int{c.Status};
    // The message took the third key; the status line is empty again.
    EXPECT_EQ(Console.keysLeft(), c.Result == 0 ? 1u : 0u) << int{c.Status};
    EXPECT_TRUE(test_support::blank(25, 1, 80)) << dump();
    EXPECT_TRUE(Printer.Bytes.empty());
  }
}

TEST_F(ToolkitPrintingTest, APrinterWithoutItsLibrarySaysSoAtOnceAndPrintsNothing) {
  resultWindow();
  Printer.Present = false;  // the status alone would be ready
  // The message blinks until a key; no paper is asked for.
  runScript([] { printReport(); });
  expectTextIn(Console.LastPresented, 25, 1, "stampa non disponibile: libreria CUPS assente");
  EXPECT_EQ(Console.LastPresented.attrAt(25, 1), textAttr(23, 0));
  EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 46, 35), std::string(35, ' '));

  fresh();
  resultWindow();
  Printer.Present = false;
  Console.keys("xy");
  EXPECT_EQ(preparePrinter(), 255);
  EXPECT_EQ(Console.keysLeft(), 1u);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(test_support::blank(25, 1, 80)) << dump();
  // The window stays as it was, and nothing reached the port.
  EXPECT_EQ(cells(5, 6, 5), "─────");
  EXPECT_TRUE(Printer.Bytes.empty());
  EXPECT_TRUE(Printer.Printed.empty());
}

// What the handler then shows for each number is the shell's (its tests, and
// the program's own report test, cover it).
TEST_F(ToolkitPrintingTest, APrinterFailureDuringTheReportRaisesItsErrorAndPrintsNothing) {
  const std::pair<platform::PrinterFault, int> cases[] = {
      {platform::PrinterFault::OutOfPaper, 27},
      {platform::PrinterFault::IoError, 57},
      {platform::PrinterFault::TimeOut, 24},
  };
  for (const auto& [fault, error] : cases) {
    fresh();
    resultWindow();
    // Paper runs out on the third row of the window, after the check passed.
    Printer.failAt(33 + 82 + 2 * 77 + 10, fault);
    Console.keys("xy");
    int raised = 0;
    std::string device;
    try {
      printReport();
    } catch (const common::NumberedError& e) {
      raised = e.number();
      device = e.device();
    }
    EXPECT_EQ(raised, error);
    EXPECT_EQ(device, "LPT1");
    // The rows not yet sent never went; the report is thrown away whole.
    EXPECT_EQ(Printer.Bytes.size(), 33u + 82 + 2 * 77 + 9);
    EXPECT_TRUE(Printer.Printed.empty());
    EXPECT_EQ(Printer.Discarded, 1);
  }
}

TEST_F(ToolkitPrintingTest, PrintLineEndsEveryLineOnce) {
  printLine("");
  printLine("abc");
  printLine(std::string(79, 'x'));
  printLine(std::string(80, 'y'));
  printLine(std::string(81, 'z'));
  EXPECT_EQ(Printer.Bytes, "\r\nabc\r\n" + std::string(79, 'x') + "\r\n" + std::string(80, 'y') +
                               "\r\n" + std::string(80, 'z') + "\r\nz\r\n");
}

TEST_F(ToolkitPrintingTest, ANewReportStartsCleanAfterOneLeftUnfinished) {
  printLine("left over");
  Console.keys("xy");
  EXPECT_EQ(preparePrinter(), 0);
  printLine("new");
  endPrintJob();
  ASSERT_EQ(Printer.Printed.size(), 1u);
  EXPECT_EQ(Printer.Printed[0], "new\r\n");
}

}  // namespace
}  // namespace toolkit
