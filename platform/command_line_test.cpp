// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Runs commandLine() over a table of argument lists and compares both its result and the exact
// text it writes to a string stream. A row with an empty Status also expects no output, since an
// ignored argument must leave no trace. Rows holding both options in either order pin that the
// first recognised one decides. The last test gives it a stream that cannot take output and
// expects status 1.
struct Case {
  std::vector<const char*> Args;  // after the program's name
  std::optional<int> Status;
  std::string Written;
};

TEST(CommandLine, HelpAndVersionEndTheProgramOthersAreIgnored) {
  const std::vector<Case> cases = {
      {{}, std::nullopt, ""},
      {{"--help"}, 0, "Uso: prova\n"},
      {{"--version"}, 0, "1.0\n"},
      {{"-h"}, 0, "Uso: prova\n"},
      {{"--HELP", "help", "-H", "-v", "-version", "--help=x", "-hh", "--h", ""}, std::nullopt, ""},
      {{"qualcosa", "-h", "--version"}, 0, "Uso: prova\n"},
      {{"--version", "-h"}, 0, "1.0\n"},
      {{"qualcosa", "--version"}, 0, "1.0\n"},
      {{"--version", "--help"}, 0, "1.0\n"},
      {{"--help", "--version"}, 0, "Uso: prova\n"},
  };
  for (const Case& c : cases) {
    // commandLine() starts at index 1, so the program's name fills slot 0 and the first row runs
    // with argc 1.
    std::vector<const char*> argv{"prova"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    std::ostringstream out;
    const auto status =
        commandLine(static_cast<int>(argv.size()), argv.data(), "Uso: prova", "1.0", out);
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    EXPECT_EQ(status, c.Status) << shown;
    EXPECT_EQ(out.str(), c.Written) << shown;
  }
}

TEST(CommandLine, AnOutputThatFailsIsAFailure) {
  std::ostream broken(nullptr);  // every write sets badbit
  const char* argv[] = {"prova", "--help"};
  EXPECT_EQ(commandLine(2, argv, "Uso: prova", "1.0", broken), 1);
}

}  // namespace
}  // namespace platform
