// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The printer on the first parallel port, "LPT1": a status byte and a sink
// for the bytes of one report, with an explicit end of the report.
//
// The port ends a line by itself: after 80 bytes without a carriage return
// or a line feed it sends CR LF. Every byte but CR and LF takes a column, so
// a screen row of 80 cells ends its line whatever codes it holds. The line
// end comes at once after the 80th byte, not before the 81st: a caller that
// sent a full line ends it with nothing more, or it prints a blank line.
//
// A report is the bytes sent since the last endJob or cancelJob. A failure
// while a byte is sent raises the program's numbered error for the device
// "LPT1" (27 out of paper or not connected, 57 an input/output error, 24 a
// time-out) and throws the report away: a report cut short by an error is
// never printed in part.
namespace platform {

inline constexpr std::string_view PrinterDevice{"LPT1"};
inline constexpr int PrinterLineWidth = 80;

// The bits of the status byte, as the PC printer service reports them.
namespace PrinterStatus {
inline constexpr std::uint8_t NotBusy = 0x80;
inline constexpr std::uint8_t Acknowledge = 0x40;
inline constexpr std::uint8_t OutOfPaper = 0x20;
inline constexpr std::uint8_t Selected = 0x10;
inline constexpr std::uint8_t IoError = 0x08;
inline constexpr std::uint8_t TimeOut = 0x01;
// The only byte that counts as ready: not busy and selected, nothing else.
inline constexpr std::uint8_t Ready = NotBusy | Selected;
}  // namespace PrinterStatus

inline constexpr unsigned char PrinterCR = 13, PrinterLF = 10;
// Double width on, and off again: the report heading stands between them.
inline constexpr unsigned char PrinterWideOn = 14, PrinterWideOff = 20;

class Printer {
 public:
  virtual ~Printer() = default;

  // Whether the device's driver is there at all: a printer whose driver
  // cannot be found is never asked for its status, and nothing is sent to
  // it. Asking may load the driver.
  virtual bool present() { return true; }
  // The status byte of the port now.
  virtual std::uint8_t status() = 0;

  // The columns after which the port ends a line by itself (at least 1).
  void setLineWidth(int columns);
  int lineWidth() const { return Width; }
  // Bytes sent since the last line end, automatic or not.
  int column() const { return Column; }

  // One byte of the report, followed by the automatic line end when it
  // fills the line.
  void send(unsigned char c);
  // The report is complete: it goes to print. Nothing happens for a report
  // without bytes. A failure raises the numbered error and the report is
  // thrown away.
  void endJob();
  // The report is thrown away unprinted; a new one starts.
  void cancelJob();

 protected:
  // One byte to the device; raises the numbered error when it cannot take it.
  virtual void output(unsigned char c) = 0;
  // The bytes output since the last finish or discard make one print job;
  // called only when there are some.
  virtual void finish() = 0;
  // The bytes output since the last finish or discard are dropped. Never
  // raises: it is called while an error is on its way.
  virtual void discard() noexcept = 0;

 private:
  void lineEndIfFull();
  void abandon() noexcept;

  int Width = PrinterLineWidth;
  int Column = 0;
  bool Pending = false;  // bytes output since the last finish or discard
};

// The printer in use; a program sets it once at start, a test per test.
// Using printer() before any is set throws std::logic_error.
Printer& printer();
void setPrinter(Printer* p);

// A failure of the recording printer, and the numbered error it raises.
enum class PrinterFault {
  OutOfPaper,  // 27
  IoError,     // 57
  TimeOut,     // 24
};

// The printer of tests: keeps every byte exactly as it reached the port,
// the automatic line ends included, and can be told to fail.
class RecordingPrinter : public Printer {
 public:
  // The status while no fault has been hit; the fault's own bits after.
  std::uint8_t Status = PrinterStatus::Ready;
  bool Present = true;               // what present() answers
  std::string Bytes;                 // every byte the port took, across reports
  std::string Job;                   // the bytes of the report under way
  std::vector<std::string> Printed;  // the reports ended with endJob, in order
  int Discarded = 0;                 // reports thrown away (cancelled or failed)

  // The n-th byte from now on (1 for the next) fails with the fault, and so
  // does every later one until repair(): paper that has run out stays out.
  // Bytes before it are taken.
  void failAt(std::size_t n, PrinterFault fault);
  void repair();

  bool present() override { return Present; }
  std::uint8_t status() override;

 protected:
  void output(unsigned char c) override;
  void finish() override;
  void discard() noexcept override;

 private:
  std::size_t Countdown = 0;  // 0: no fault armed
  bool Failing = false;
  PrinterFault Fault = PrinterFault::OutOfPaper;
};

// A report's bytes as plain text for a spooler, in UTF-8: CR LF and LF end
// a line ("\n"), a form feed and a tab stay, code page 437 becomes Unicode,
// and the other control codes, which a text filter would print as nothing
// or as garbage, are dropped. Text between the double-width codes 14 and 20
// (or 14 and the end of its line, where the printer drops double width too)
// is spaced out, each character followed by a blank, so that it still reads
// as a wide heading and takes the room it takes on paper.
std::string reportText(std::string_view bytes);

}  // namespace platform
