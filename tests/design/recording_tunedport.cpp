// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport as the user runs it, on the real terminal, but printing on the
// recording printer: each report, once ended, is appended to the file named
// by the first argument, followed by a form feed, so that a real-terminal
// test reads back exactly the bytes the printer took.
//
//   recording_tunedport <report file>

#include <fstream>
#include <iostream>
#include <string>
#include <utility>

#include "platform/printer/printer.hpp"
#include "platform/terminal/terminal_console.hpp"
#include "shell/tunedport.hpp"
#include "tunedport/procedure_table.hpp"

namespace {

class FilePrinter : public platform::RecordingPrinter {
 public:
  explicit FilePrinter(std::string path) : Path(std::move(path)) {}

 protected:
  void finish() override {
    RecordingPrinter::finish();
    std::ofstream out(Path, std::ios::binary | std::ios::app);
    out << Printed.back() << '\f';
  }

 private:
  std::string Path;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: recording_tunedport <report file>\n";
    return 2;
  }
  FilePrinter printer(argv[1]);
  platform::setPrinter(&printer);
  shell::Procedures = tunedport::BuiltProcedures;
  const int status = platform::runOnTerminal(shell::run);
  platform::setPrinter(nullptr);
  return status;
}
