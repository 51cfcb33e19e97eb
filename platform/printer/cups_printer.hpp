// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/printer/printer.hpp"

// The printer as the system's print spooler, CUPS. Only the program
// executables link it (library platform_cups). The CUPS library itself is
// loaded when the first print is asked for, not at start-up: a program that
// never prints pays nothing for it, and one on a machine without libcups
// starts and runs, its printer only not present. Nothing is asked of the
// spooler before the first status(), so a program also starts on a machine
// without a spooler or without printers.
namespace platform {

// The CUPS client library as the dynamic loader finds it.
inline constexpr const char* CupsLibrary = "libcups.so.2";

// The status byte of a destination that cannot print: an input/output error,
// as the PC printer service reports a printer that is off line. It stands for
// no default destination, a spooler that does not answer, and a queue that is
// stopped or refuses jobs alike.
inline constexpr std::uint8_t CupsNotReady = PrinterStatus::IoError;

// How long a question to the spooler may take, connection included: the
// status, and the whole of one job's submission. Then the spooler counts as
// not answering.
inline constexpr double CupsStatusSeconds = 4;
inline constexpr double CupsSubmitSeconds = 10;

// The waiting limits of one printer, the programs' by default; a test that
// proves they are kept need not wait as long as a user would.
struct CupsTimeLimits {
  double StatusSeconds = CupsStatusSeconds;  // a status, and a job's cancellation
  double SubmitSeconds = CupsSubmitSeconds;  // a job's submission
};

struct CupsFunctions;

class CupsPrinter : public Printer {
 public:
  // jobTitle names the jobs in the spooler's queue. library is the file the
  // dynamic loader is asked for, the system's CUPS library unless a test
  // names one that is not there.
  explicit CupsPrinter(std::string jobTitle, CupsTimeLimits limits = {},
                       std::string library = CupsLibrary);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // The CUPS library could be loaded, with every function the printer uses.
  // The first call loads it; a library that cannot be loaded is not tried
  // again.
  bool present() override;

  // The user's default destination, as lp would choose it (the environment's
  // LPDEST or PRINTER, the lpoptions default, the server's default), is
  // ready (90 hex) only when it exists, is idle or processing, and accepts
  // jobs; anything else, a library that is not present included, is
  // CupsNotReady.
  std::uint8_t status() override;

 protected:
  // The report is kept until endJob: a report cut short never reaches the
  // spooler.
  void output(unsigned char c) override;
  // The report as one job of plain UTF-8 text (reportText) to the default
  // destination, with the user's options for it. A job that the spooler
  // refuses, or a spooler that stops answering on the way, raises 27 for
  // "LPT1"; a job already created is then cancelled. Without the library
  // the job raises 27 too.
  void finish() override;
  void discard() noexcept override;

 private:
  std::string JobTitle;
  CupsTimeLimits Limits;
  std::string LibraryName;
  bool Tried = false;                         // the library has been asked for
  std::unique_ptr<const CupsFunctions> Cups;  // empty: not present
  std::string Report;
};

}  // namespace platform
