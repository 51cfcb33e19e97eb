// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/printer.hpp"

#include <stdexcept>
#include <string>

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"

namespace platform {

namespace {

Printer* Current = nullptr;

}  // namespace

void Printer::setLineWidth(int columns) {
  Width = columns < 1 ? 1 : columns;
}

void Printer::send(unsigned char c) {
  try {
    output(c);
    Pending = true;
    if (c == PrinterCR || c == PrinterLF) {
      Column = 0;
    } else if (++Column >= Width) {
      output(PrinterCR);
      output(PrinterLF);
      Column = 0;
    }
  } catch (...) {
    abandon();
    throw;
  }
}

void Printer::endJob() {
  if (!Pending) return;
  try {
    finish();
  } catch (...) {
    abandon();
    throw;
  }
  Pending = false;
  Column = 0;
}

void Printer::cancelJob() {
  if (Pending) abandon();
  Column = 0;
}

void Printer::abandon() noexcept {
  discard();
  Pending = false;
  Column = 0;
}

Printer& printer() {
  if (Current == nullptr) throw std::logic_error("no printer installed (platform::setPrinter)");
  return *Current;
}

void setPrinter(Printer* p) {
  Current = p;
}

// ---------------------------------------------------------------------------
// The recording printer.

namespace {

int errorOf(PrinterFault fault) {
  switch (fault) {
    case PrinterFault::OutOfPaper:
      return common::Err::OutOfPaper;
    case PrinterFault::IoError:
      return common::Err::DeviceIo;
    case PrinterFault::TimeOut:
      break;
  }
  return common::Err::DeviceTimeout;
}

// What the port reports once the fault has struck: paper out on a printer
// still selected, an error, or a port that no longer answers.
std::uint8_t statusOf(PrinterFault fault) {
  switch (fault) {
    case PrinterFault::OutOfPaper:
      return PrinterStatus::OutOfPaper | PrinterStatus::Selected;
    case PrinterFault::IoError:
      return PrinterStatus::IoError;
    case PrinterFault::TimeOut:
      break;
  }
  return PrinterStatus::TimeOut;
}

}  // namespace

void RecordingPrinter::failAt(std::size_t n, PrinterFault fault) {
  Countdown = n < 1 ? 1 : n;
  Failing = false;
  Fault = fault;
}

void RecordingPrinter::repair() {
  Countdown = 0;
  Failing = false;
}

std::uint8_t RecordingPrinter::status() {
  return Failing ? statusOf(Fault) : Status;
}

void RecordingPrinter::output(unsigned char c) {
  if (Countdown > 0 && --Countdown == 0) Failing = true;
  if (Failing) common::raiseDeviceError(errorOf(Fault), std::string(PrinterDevice));
  Bytes += static_cast<char>(c);
  Job += static_cast<char>(c);
}

void RecordingPrinter::finish() {
  Printed.push_back(Job);
  Job.clear();
}

void RecordingPrinter::discard() noexcept {
  Job.clear();
  ++Discarded;
}

// ---------------------------------------------------------------------------
// The report as text.

std::string reportText(std::string_view bytes) {
  std::string text;
  bool wide = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == PrinterCR) {
      // CR LF is one line end; a CR alone would print over the line, which
      // plain text cannot do: the line simply goes on.
      continue;
    }
    if (c == PrinterLF || c == '\f') {
      text += static_cast<char>(c);
      wide = false;
    } else if (c == PrinterWideOn) {
      wide = true;
    } else if (c == PrinterWideOff) {
      wide = false;
    } else if (c == '\t') {
      text += '\t';
    } else if (c < 32 || c == 127) {
      // A printer control without meaning in plain text.
    } else {
      text += c < 128 ? std::string(1, static_cast<char>(c)) : utf8Encode(Cp437[c]);
      if (wide) text += ' ';
    }
  }
  return text;
}

}  // namespace platform
