// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/printer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"

namespace platform {
namespace {

// Goes through send() byte by byte, so automatic line ends and faults act as they do for a
// program. A byte that raises ends the loop and the rest is not sent.
void sendAll(Printer& p, std::string_view bytes) {
  for (char c : bytes) p.send(static_cast<unsigned char>(c));
}

TEST(PrinterTest, NoPrinterInstalledIsAProgrammingError) {
  setPrinter(nullptr);
  EXPECT_THROW(printer(), std::logic_error);
  RecordingPrinter p;
  setPrinter(&p);
  EXPECT_EQ(&printer(), &p);
  // setPrinter keeps only the pointer, so it must be cleared before p goes out of scope.
  setPrinter(nullptr);
}

TEST(PrinterTest, TheLineEndsRightAfterItsEightiethByte) {
  struct Case {
    const char* Name;
    std::string Sent;
    std::string Received;
  };
  // Exactly the default line width. The cases rely on this and must change with PrinterLineWidth.
  const std::string full(80, 'x');
  const Case cases[] = {
      {"79 bytes: no line end", std::string(79, 'x'), std::string(79, 'x')},
      {"80 bytes: CR LF at once", full, full + "\r\n"},
      {"81 bytes: the 81st on the new line", full + "y", full + "\r\ny"},
      {"160 bytes: two lines", full + full, full + "\r\n" + full + "\r\n"},
      {"CR LF starts the count again", "ab\r\n" + full, "ab\r\n" + full + "\r\n"},
      {"a lone LF starts it again too", std::string(50, 'x') + "\n" + std::string(50, 'x'),
       std::string(50, 'x') + "\n" + std::string(50, 'x')},
      // A control code takes its column like any byte: 80 screen cells always
      // end their line.
      {"control codes count", "\x0e" + std::string(79, 'x'),
       "\x0e" + std::string(79, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    // A new printer for each case, so that the column starts at 0 and Bytes is empty.
    RecordingPrinter p;
    sendAll(p, c.Sent);
    EXPECT_EQ(p.Bytes, c.Received) << c.Name;
  }
}

TEST(PrinterTest, LineWidthIsSetByTheCallerAndAtLeastOne) {
  RecordingPrinter p;
  EXPECT_EQ(p.lineWidth(), 80);
  p.setLineWidth(3);
  // With width 3, the "c" brings the column to 3, which sends CR LF and resets it; "d" and "e"
  // then leave it at 2.
  sendAll(p, "abcde");
  EXPECT_EQ(p.Bytes, "abc\r\nde");
  EXPECT_EQ(p.column(), 2);
  p.setLineWidth(0);
  EXPECT_EQ(p.lineWidth(), 1);
}

TEST(PrinterTest, EndJobPrintsTheReportAndStartsTheNextOnAFreshLine) {
  RecordingPrinter p;
  sendAll(p, "one");
  p.endJob();
  p.endJob();  // nothing more to print: no empty report
  // If the 3 columns of "one" still counted, the line would be full after 77 of these bytes and a
  // CR LF would show up in the second report.
  sendAll(p, std::string(79, 'x'));
  p.endJob();
  ASSERT_EQ(p.Printed.size(), 2u);
  EXPECT_EQ(p.Printed[0], "one");
  // The column counts from the start of each report.
  EXPECT_EQ(p.Printed[1], std::string(79, 'x'));
  EXPECT_EQ(p.column(), 0);
  EXPECT_EQ(p.Discarded, 0);
}

TEST(PrinterTest, FaultsRaiseTheirErrorAtTheNthByteForLpt1AndThrowTheReportAway) {
  struct Case {
    PrinterFault Fault;
    int Error;
    std::uint8_t Status;
  };
  // The status for out of paper is two bits together: 0x20 for the paper and 0x10 for a printer
  // still selected.
  const Case cases[] = {
      {PrinterFault::OutOfPaper, 27, 0x30},
      {PrinterFault::IoError, 57, 0x08},
      {PrinterFault::TimeOut, 24, 0x01},
  };
  for (const Case& c : cases) {
    RecordingPrinter p;
    // The countdown goes from 3 to 2 at "a", to 1 at "b" and to 0 at "c", which fails.
    p.failAt(3, c.Fault);
    sendAll(p, "ab");
    // An armed fault does not show in the status until a byte has hit it.
    EXPECT_EQ(p.status(), PrinterStatus::Ready);
    try {
      p.send('c');
      ADD_FAILURE() << "no error at the third byte";
    } catch (const common::NumberedError& e) {
      EXPECT_EQ(e.number(), c.Error);
      EXPECT_EQ(e.device(), "LPT1");
    }
    EXPECT_EQ(p.Bytes, "ab");  // what reached the port before the fault
    EXPECT_EQ(p.Job, "");
    // Checked before the next send, because each failing send discards again and would raise the
    // count to 2.
    EXPECT_EQ(p.Discarded, 1);
    EXPECT_EQ(p.status(), c.Status);
    // The fault stays until it is repaired; nothing of the failed report
    // prints with the next one.
    EXPECT_EQ(common::errorNumberOf([&] { p.send('d'); }), c.Error);
    p.repair();
    EXPECT_EQ(p.status(), PrinterStatus::Ready);
    sendAll(p, "new");
    p.endJob();
    ASSERT_EQ(p.Printed.size(), 1u);
    EXPECT_EQ(p.Printed[0], "new");
  }
}

TEST(PrinterTest, AFaultOnTheAutomaticLineEndFailsTheByteThatFilledTheLine) {
  RecordingPrinter p;
  // The automatic CR and LF pass through output() too, so they count towards the fault like sent
  // bytes.
  p.failAt(81, PrinterFault::OutOfPaper);  // the CR after the 80th byte
  EXPECT_EQ(common::errorNumberOf([&] { sendAll(p, std::string(80, 'x')); }), 27);
  EXPECT_EQ(p.Bytes, std::string(80, 'x'));
  // The column had reached 80 when the CR failed; throwing the report away set it back to 0.
  EXPECT_EQ(p.column(), 0);
}

TEST(PrinterTest, CancelJobDropsTheReportAndCountsOnlyReportsWithBytes) {
  RecordingPrinter p;
  // With no bytes pending, discard() is not called and the count stays 0.
  p.cancelJob();
  EXPECT_EQ(p.Discarded, 0);
  sendAll(p, "half a rep");
  p.cancelJob();
  EXPECT_EQ(p.Discarded, 1);
  EXPECT_EQ(p.column(), 0);
  p.endJob();
  EXPECT_TRUE(p.Printed.empty());
}

TEST(PrinterTest, ReportTextForASpooler) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Text;
  };
  // Literals are split after a hex escape where the next letter is a hex digit, which the escape
  // would otherwise take in. The explicit length 10 keeps the zero byte and what follows it in the
  // string.
  const Case cases[] = {
      {"CR LF is one line end", "ab\r\ncd\r\n", "ab\ncd\n"},
      {"code page 437 as UTF-8", "\x85 \xfd \xf8 \xfb \xe6", "à ² ° √ µ"},
      {"255 is the no-break space", "\xff", "\u00a0"},
      {"the double-width heading spaced out", "\x0e  AB C\x14\r\n", "    A B   C \n"},
      {"double width ends with its line",
       "\x0e"
       "AB\r\nCD",
       "A B \nCD"},
      {"other controls dropped, tab and form feed kept",
       std::string("a\x01\x07\x1b\x7f\x00"
                   "b\tc\f",
                   10),
       "ab\tc\f"},
  };
  for (const Case& c : cases) EXPECT_EQ(reportText(c.Bytes), c.Text) << c.Name;
}

}  // namespace
}  // namespace platform
