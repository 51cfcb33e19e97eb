// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the paper and printer check before a report, and the copy of a
// screen rectangle to the printer, centred on its 80-column line.

#include <string>

#include "common/real.hpp"
#include "platform/language.hpp"
#include "platform/printer/printer.hpp"
#include "platform/video_memory.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

namespace {

// What a plain printer can make of a screen character: the two horizontal
// rules as "=" and "-", every other frame, block and accented letter as a
// blank. Codes 224-255 go as they are and print in the printer's own set.
unsigned char printerChar(unsigned char c) {
  if (c == 205) return '=';  // "═"
  if (c == 196) return '-';  // "─"
  if (c >= 129 && c <= 223) return ' ';
  return c;
}

void sendLineEnd(platform::Printer& lpt) {
  lpt.send(platform::PrinterCR);
  lpt.send(platform::PrinterLF);
}

}  // namespace

int preparePrinter() {
  // A report that an error cut short has been thrown away already; whatever
  // else was left unfinished must not print at the head of this one.
  platform::printer().cancelJob();
  clearStatusLine();
  // A printer whose library is missing cannot print whatever the paper:
  // the user learns so at once, not after aligning it.
  if (!platform::printer().present()) {
    statusMessage(1, platform::tr("stampa non disponibile: libreria CUPS assente"));
    return 255;
  }
  statusMessage(1, platform::tr("allineare la carta"));
  if (readKey() == KeyEsc) return 0;
  clearStatusLine();
  if (platform::printer().status() != platform::PrinterStatus::Ready) {
    statusMessage(1, platform::tr("errore sulla stampante"));
    return 255;
  }
  return 0;
}

void printScreenRect(int top, int left, int bottom, int right) {
  clearStatusLine();
  printAt(25, 1, platform::tr("stampa in corso"), 7, 0);
  printAt(0, 0, "....", 23, 0);
  const int width = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    std::string cells;
    for (int col = left; col <= right; ++col)
      cells += static_cast<char>(platform::Screen.charAt(row, col));
    printCells(cells, width);
  }
  clearStatusLine();
}

void printCells(std::string_view cells, int width) {
  platform::Printer& lpt = platform::printer();
  lpt.setLineWidth(platform::PrinterLineWidth);
  const int span = width - 1;
  const int column = common::roundCount((platform::PrinterLineWidth - span) / 2.0);
  for (int blank = 1; blank < column; ++blank) lpt.send(' ');
  for (int i = 0; i < width; ++i) {
    const auto c = static_cast<unsigned char>(
        i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] : ' ');
    lpt.send(printerChar(c));
  }
  // A full line has been ended by the printer already.
  if (span < platform::PrinterLineWidth - 1) sendLineEnd(lpt);
}

void printWindow() {
  const WindowRecord& w = Windows.CurrentWindow;
  printScreenRect(w.Top + 1, w.Left + 1, w.Top + w.Height - 2, w.Left + w.Width - 2);
}

void printLine(std::string_view text) {
  platform::Printer& lpt = platform::printer();
  for (char c : text) lpt.send(static_cast<unsigned char>(c));
  const bool endedByPrinter = !text.empty() && lpt.column() == 0 &&
                              text.back() != static_cast<char>(platform::PrinterCR) &&
                              text.back() != static_cast<char>(platform::PrinterLF);
  if (!endedByPrinter) sendLineEnd(lpt);
}

void endPrintJob() {
  platform::printer().endJob();
}

}  // namespace toolkit
