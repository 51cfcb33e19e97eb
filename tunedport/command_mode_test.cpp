// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_mode.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/duct_drawing.hpp"

namespace tunedport {
namespace {

// Drives the whole command line in process, with string streams in place of the standard ones, and
// checks status, output and messages. Most tests go through run, which adds the program's name,
// calls commandMode and returns a Ran. The test of a broken output stream calls commandMode
// itself, since run offers no way to spoil the stream beforehand.
struct Ran {
  std::optional<int> Status;
  std::string Out, Err;
};

// The pointers in argv refer to the strings in args, so they are taken only after the name is
// inserted; changing args later would leave them dangling.
Ran run(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), "tunedport");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  const std::optional<int> status =
      commandMode(static_cast<int>(argv.size()), argv.data(), "tunedport 1.0", in, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandMode, WithoutArgumentsTheScreenOpens) {
  const Ran ran = run({});
  EXPECT_EQ(ran.Status, std::nullopt);
  EXPECT_EQ(ran.Out + ran.Err, "");
}

TEST(CommandMode, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(run({"--help"}).Out, std::string(HelpText) + "\n");
  // Status 0 and not 2: the unknown option is looked at only after help has been ruled out.
  EXPECT_EQ(run({"--bogus", "-h"}).Status, 0);
  EXPECT_EQ(run({"--design", "fb", "--version"}).Out, "tunedport 1.0\n");
}

// Each usage error, as the parser or the checks after it find it.
TEST(CommandMode, UsageErrors) {
  // The first two cases fail inside CLI11 and pin the Italian texts made from its wording; the
  // others fail in the checks of parse or design.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--design"}, "manca il valore di --design"},
      {{"--design", "fb", "--design", "length"}, "--design va dato una volta sola"},
      {{"--bogus"}, "opzione sconosciuta: --bogus"},
      {{"-x", "--design", "fb"}, "opzione sconosciuta: -x"},
      {{"Vb=50"}, "manca --design o --report"},
      {{"--json"}, "manca --design o --report"},
      {{"--design", "fb", "--report", "a.cnx"}, "--design e --report non vanno insieme"},
      {{"--report", "a.cnx", "Vb=50"}, "--report vuole solo il file (con --json, --drawing)"},
      {{"--report", "a.cnx", "--batch"}, "--report vuole solo il file (con --json, --drawing)"},
      {{"--design", "fb", "--batch", "--save", "a.cnx"}, "--save non va con --batch"},
      {{"--design", "fb", "--drawing", "."}, "--drawing vale solo per il condotto esponenziale"},
      {{"--design", "cono"},
       "tipo di progetto sconosciuto: cono (fb, length, exponential, rectangular, multiple)"},
  };
  for (const auto& [args, message] : cases) {
    const Ran ran = run(args);
    EXPECT_EQ(ran.Status, 2) << args.front();
    EXPECT_EQ(ran.Err, "tunedport: " + message + "\n(tunedport --help per l'uso)\n")
        << args.front();
    // A usage error leaves standard output empty, so a script never mistakes it for a result.
    EXPECT_EQ(ran.Out, "");
  }
}

TEST(CommandMode, OutputThatCannotBeWrittenIsAFileFailure) {
  std::vector<const char*> argv = {"tunedport", "--design", "rectangular", "Dt=80"};
  std::istringstream in;
  std::ostringstream out, err;
  // Set beforehand, it makes every write fail as a closed pipe would. The design itself succeeds,
  // so the 3 comes from the check after the final flush.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(commandMode(static_cast<int>(argv.size()), argv.data(), "", in, out, err), 3);
  EXPECT_EQ(err.str(), "tunedport: errore di i/o\n");
}

// Without cairo --drawing says so and fails as a file not written; the
// design is still printed.
TEST(CommandMode, DrawingsWithoutCairo) {
  // The destructor runs at the end of the test, so the absent library does not stay selected for
  // later tests.
  struct Library {
    Library() { drawing::useCairoLibrary("libcairo-absent.so.0"); }
    ~Library() { drawing::useCairoLibrary(""); }
  } absent;
  const Ran ran = run({"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200",
                       "--drawing", "."});
  EXPECT_EQ(ran.Status, 3);
  EXPECT_EQ(ran.Err, "tunedport: disegno non disponibile: libreria cairo assente\n");
  EXPECT_NE(ran.Out.find("CONDOTTO ESPONENZIALE"), std::string::npos);
}

TEST(CommandMode, ABatchFromItsInput) {
  // Vb and Fb from the arguments hold for both lines, while Dt and Dm come from each line.
  const Ran ran =
      run({"--design", "multiple", "--batch", "Vb=50", "Fb=35"}, "Dt=100 Dm=50\nDt=100 Dm=60\n");
  EXPECT_EQ(ran.Status, 0);
  // The error column is last and empty here, which is why both rows end in a tab.
  EXPECT_EQ(ran.Out,
            "Vb\tFb\tDt\tDm\tNc\tSt\tSr\tSc\tLv\terrore\n"
            "50.00\t35.00\t100.00\t50.00\t4.00\t78.54\t78.54\t19.63\t300.63\t\n"
            "50.00\t35.00\t100.00\t60.00\t3.00\t78.54\t84.82\t28.27\t328.15\t\n");
}

}  // namespace
}  // namespace tunedport
