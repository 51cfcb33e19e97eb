// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_mode.hpp"
#include "tunedport/command_mode_testing.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/duct_drawing.hpp"
#include "platform/language.hpp"
#include "tests/support/console/scenario.hpp"
#include "tunedport/command_design.hpp"

namespace tunedport {
namespace {

using command_testing::Ran;
using command_testing::run;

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

// The help and the messages in English where English is in force; the
// JSON of the same design byte for byte as in Italian.
TEST(CommandMode, InEnglish) {
  const std::vector<std::string> design = {"--design", "exponential", "Vb=50",    "Fb=30",
                                           "Lt=300",   "As=100",      "AMax=200", "--json",
                                           "--woofer", "170:5"};
  const Ran italian = run(design);
  const test_support::InLanguage english(platform::Language::English);
  const std::string help = run({"--help"}).Out;
  EXPECT_TRUE(help.starts_with("Usage: tunedport [--help | --version]\n")) << help;
  EXPECT_NE(help.find("\nExit status: 0 done; 1 design impossible"), std::string::npos);
  const std::tuple<std::vector<std::string>, int, std::string> cases[] = {
      {{"--design"}, 2, "--design needs a value\n(tunedport --help for usage)"},
      {{"--design", "fb", "--batch", "--save", "a.cnx"},
       2,
       "--save not with --batch\n(tunedport --help for usage)"},
      {{"--design", "rectangular", "Dt=80", "--woofer", "170:5"},
       2,
       "--woofer is for multiple, fb, length, exponential\n(tunedport --help for usage)"},
      {{"--design", "fb", "sections=40:x"}, 2, "length of section 1: \"x\" is not a number"},
      {{"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200", "--woofer",
        "2000:5"},
       2,
       "--woofer: Dd: values allowed from 0 to 1000"},
  };
  for (const auto& [args, status, message] : cases) {
    const Ran ran = run(args);
    EXPECT_EQ(ran.Status, status) << args.back();
    EXPECT_EQ(ran.Err, "tunedport: " + message + "\n") << args.back();
  }
  const Ran same = run(design);
  EXPECT_EQ(same.Status, 0);
  EXPECT_EQ(same.Out, italian.Out);
  EXPECT_NE(same.Out.find("\"verdict\": \""), std::string::npos);
  // The text output's windows head their lines with their English titles.
  const std::string text =
      run({"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200", "--woofer",
           "170:5", "--driver", "Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6", "--power", "100"})
          .Out;
  for (const char* heading : {"FLARED DUCT\n", "\nCHECK\n", "\nAT POWER\n"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading << text;
}

// Each usage error, as the parser or the checks after it find it.
TEST(CommandMode, UsageErrors) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--design"}, "manca il valore di --design"},
      {{"--design", "fb", "--design", "length"}, "--design va dato una volta sola"},
      {{"--bogus"}, "opzione sconosciuta: --bogus"},
      {{"-x", "--design", "fb"}, "opzione sconosciuta: -x"},
      {{"Vb=50"}, "manca --design o --report"},
      {{"--json"}, "manca --design o --report"},
      {{"--design", "fb", "--report", "a.cnx"}, "--design e --report non vanno insieme"},
      {{"--report", "a.cnx", "Vb=50"},
       "--report vuole solo il file (con --json, --woofer, --ends, --temperature, --measured, "
       "--correct, --driver, --power, --curves, --drawing)"},
      {{"--report", "a.cnx", "--batch"},
       "--report vuole solo il file (con --json, --woofer, --ends, --temperature, --measured, "
       "--correct, --driver, --power, --curves, --drawing)"},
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
  const Ran ran =
      run({"--design", "multiple", "--batch", "Vb=50", "Fb=35"}, "Dt=100 Dm=50\nDt=100 Dm=60\n");
  EXPECT_EQ(ran.Status, 0);
  EXPECT_EQ(ran.Out,
            "line\tvb\tfb\tdt\tdm\tnc\tst\tsr\tsc\tlv\terror\n"
            "1\t50.00\t35.00\t100.00\t50.00\t4.00\t78.54\t78.54\t19.63\t300.63\t\n"
            "2\t50.00\t35.00\t100.00\t60.00\t3.00\t78.54\t84.82\t28.27\t328.15\t\n");
}

// A folder of the test's own, removed with everything in it.
struct Folder {
  std::string Path;
  Folder() {
    char name[] = "/tmp/command-mode-XXXXXX";
    Path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(Path); }
  std::string operator/(const std::string& name) const { return Path + "/" + name; }
  // The file's text with `from` replaced by `to`, as a new file.
  std::string edited(const std::string& name, const std::string& from, const std::string& to,
                     const std::string& into) const {
    std::ifstream in(*this / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(*this / into, std::ios::binary) << text;
    return *this / into;
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Path),
                                                  std::filesystem::directory_iterator()));
  }
};

// Values the verifica, the correction, the windows or a drawing cannot take
// are a design that cannot be made: said as the screens say it, and nothing
// written, neither the results nor a file.
TEST(CommandMode, ValuesBeyondWhatTheDesignTakes) {
  Folder dir;
  const std::vector<std::string> flared = {"--design", "exponential", "Vb=50",   "Fb=30",
                                           "Lt=300",   "As=100",      "AMax=200"};
  std::vector<std::string> save = flared;
  save.insert(save.end(), {"--save", dir / "e.cnx"});
  ASSERT_EQ(run(save).Status, 0);
  ASSERT_EQ(run({"--design", "fb", "Vb=50", "sections=50:100", "--save", dir / "fb.cnx"}).Status,
            0);
  const std::string lt = dir.edited("e.cnx", "\r\n1,300,", "\r\n1,3.402823E+38,", "lt.cnx");
  const std::string long1200 = dir.edited("e.cnx", "\r\n1,300,", "\r\n1,1200,", "long.cnx");
  // A tuning the woofer's air speed cannot follow.
  const std::string section = dir.edited("fb.cnx", ",28.79449\r\n", ",3.402823E+38\r\n", "sec.cnx");
  const std::size_t files = dir.entries();

  const std::string overflow = "tunedport: errore 6 (overflow) nei valori del progetto\n";
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {{"--report", section, "--woofer", "1000:100"}, overflow},
      // The duct as built is worked out in double: a duct that long tunes
      // below anything a centre can bring it to.
      {{"--report", lt, "--correct"}, "tunedport: accordo impossibile: correzione non trovata\n"},
      {{"--report", long1200, "--drawing", dir.Path},
       "tunedport: valori del progetto non disegnabili: Lt 1200 oltre 1000\n"},
      {{"--report", long1200, "--drawing", dir.Path, "--json"},
       "tunedport: valori del progetto non disegnabili: Lt 1200 oltre 1000\n"},
  };
  // Beyond the woofer's form it is a value out of its limits, refused as
  // the form refuses it.
  const Ran huge = run({"--design", "fb", "Vb=50", "sections=50:100", "--woofer",
                        "100000000000000000000:5", "--save", dir / "new.cnx", "--json"});
  EXPECT_EQ(huge.Status, 2);
  EXPECT_EQ(huge.Err, "tunedport: --woofer: Dd: valori ammessi da 0 a 1000\n");
  EXPECT_EQ(huge.Out, "");
  EXPECT_EQ(dir.entries(), files);
  for (const Case& c : cases) {
    const Ran ran = run(c.Args);
    EXPECT_EQ(ran.Status, 1) << c.Args[1];
    EXPECT_EQ(ran.Err, c.Err) << c.Args[1];
    EXPECT_EQ(ran.Out, "") << c.Args[1];
    EXPECT_EQ(dir.entries(), files) << c.Args[1];
  }
}

// The reason of values the design cannot take goes into the JSON and the
// batch table: Italian whatever language the screens speak.
TEST(CommandMode, TheReasonOfValuesStaysItalianInEnglish) {
  const test_support::InLanguage english(platform::Language::English);
  EXPECT_EQ(valueFailure(6), "errore 6 (overflow) nei valori del progetto");
  EXPECT_EQ(valueFailure(11), "errore 11 (divisione per zero) nei valori del progetto");
  EXPECT_EQ(valueFailure(24), "errore 24");
  // Standard error says it in the language in force.
  EXPECT_EQ(valueFailureSaid(6), "error 6 (overflow) in the project's values");
  EXPECT_EQ(valueFailureSaid(24), "error 24");
}

// Cases a change of the command line could lose without a word.
TEST(CommandMode, EdgesOfTheCommandLine) {
  // Sixteen sections without Ns: the count is the table's.
  std::string sixteen = "sections=";
  for (int i = 0; i < 16; ++i) sixteen += (i ? ",50:" : "50:") + std::to_string(10 + i);
  const Ran many = run({"--design", "fb", "Vb=50", sixteen, "--json"});
  EXPECT_EQ(many.Status, 0) << many.Err;
  EXPECT_NE(many.Out.find("\"ns\": \"16.00\""), std::string::npos);
  EXPECT_NE(many.Out.find("\"l16\": \"25.00\""), std::string::npos);

  // What --batch refuses beside it.
  for (const char* option : {"--correct", "--woofer", "--drawing"}) {
    std::vector<std::string> args = {"--design", "exponential", "--batch", option};
    if (std::string(option) != "--correct")
      args.push_back(std::string(option) == "--woofer" ? "170:5" : ".");
    const Ran ran = run(args);
    EXPECT_EQ(ran.Status, 2) << option;
    EXPECT_EQ(ran.Err, "tunedport: " + std::string(option) +
                           " non va con --batch\n(tunedport --help per l'uso)\n");
  }

  // A whole exact value of 2^20 and more is written whole.
  const Ran lv = run({"--design", "multiple", "Vb=0.1", "Fb=5", "Dt=1000", "Dm=1", "--json"});
  EXPECT_EQ(lv.Status, 0);
  EXPECT_NE(lv.Out.find("\"lv\": 944799104"), std::string::npos) << lv.Out;

  // A refused line before a design that cannot be made: the higher status.
  const Ran batch = run({"--design", "exponential", "--batch", "Vb=50", "Lt=300", "As=100"},
                        "Fb=x\nFb=52.5 AMax=200 EMax=0.1\n");
  EXPECT_EQ(batch.Status, 2);
}

// A reported project shows its file's own inputs, and an empty file is not
// there, as "carica..." finds it.
TEST(CommandMode, AReportedProjectAndAnEmptyFile) {
  Folder dir;
  ASSERT_EQ(run({"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=120", "AMax=200",
                 "--save", dir / "e.cnx"})
                .Status,
            0);
  const Ran shown = run({"--report", dir / "e.cnx", "--json"});
  EXPECT_EQ(shown.Status, 0);
  EXPECT_NE(shown.Out.find("\"as\": \"120.00\""), std::string::npos) << shown.Out;
  EXPECT_NE(shown.Out.find("\"s_pan\": null"), std::string::npos) << shown.Out;
  std::ofstream(dir / "empty.cnx");
  const Ran empty = run({"--report", dir / "empty.cnx"});
  EXPECT_EQ(empty.Status, 3);
  EXPECT_EQ(empty.Err, "tunedport: file " + (dir / "empty.cnx") + " non trovato\n");
}

// The template's note gives the stack's tuning in the air asked for.
TEST(CommandMode, TheDrawingsNoteTheStackUnderTheConditionsAsked) {
  if (!drawing::pdfAvailable()) GTEST_SKIP() << "no cairo";
  Folder dir;
  for (const auto& [folder, more, tuning] :
       {std::tuple{"design", std::vector<std::string>{}, "33.71 Hz"},
        std::tuple{"warm", std::vector<std::string>{"--temperature", "40"}, "34.70 Hz"}}) {
    std::filesystem::create_directory(dir / folder);
    std::vector<std::string> args = {"--design", "exponential", "Vb=50",     "Fb=30",     "Lt=300",
                                     "As=100",   "AMax=200",    "--drawing", dir / folder};
    args.insert(args.end(), more.begin(), more.end());
    ASSERT_EQ(run(args).Status, 0) << folder;
    std::ifstream svg(dir / folder + "/DEFAULT.SVG");
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::string("accordo dei gradini dei pannelli: ") + tuning),
              std::string::npos)
        << folder;
  }
}

TEST(CommandMode, HelpThatCannotBeWrittenIsAFileFailure) {
  std::vector<const char*> argv = {"tunedport", "--help"};
  std::istringstream in;
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(commandMode(static_cast<int>(argv.size()), argv.data(), "", in, out, err), 3);
  EXPECT_EQ(err.str(), "tunedport: errore di i/o\n");
}

}  // namespace
}  // namespace tunedport
