// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_verifica.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tunedport/command_design.hpp"
#include "tunedport/command_mode.hpp"

namespace tunedport {
namespace {

// Checks the duct check's options, its output and the correction from two sides. The first tests
// call the functions directly, on a record filled by applyValues and computed by runDesign. The
// later ones go through run, which hands a whole command line to commandMode and gathers the
// status and both output streams; verificaOfRun adds --json and picks out the verifica object.
// Messages and shown figures are compared as exact text. The status is 0 for a result, 1 for a
// correction that cannot be had and 2 for a bad option.
TEST(CommandVerifica, WooferFigures) {
  const design::Woofer w = readWoofer("170:5.5");
  EXPECT_EQ(w.Dd, 170);
  EXPECT_EQ(w.Xmax, 5.5f);
  // "170,5" has no colon; the others lack a half, hold letters, or carry a second colon into the
  // excursion.
  for (const std::string bad : {"170", "170:", ":5", "170,5", "a:b", "170:5:1"})
    EXPECT_THROW(readWoofer(bad), ValueError) << bad;
  // The form's limits and meaning: 0 is not known, beyond the largest is refused.
  EXPECT_EQ(readWoofer("0:5").Dd, 0);
  EXPECT_EQ(readWoofer("170:0").Xmax, 0);
  EXPECT_EQ(readWoofer("1000:100").Dd, 1000);
  for (const auto& [bad, message] :
       {std::pair{"2000:5", "--woofer: Dd: valori ammessi da 0 a 1000"},
        std::pair{"170:200", "--woofer: Xmax: valori ammessi da 0 a 100"},
        std::pair{"-1:5", "--woofer: Dd: valori ammessi da 0 a 1000"}}) {
    try {
      readWoofer(bad);
      ADD_FAILURE() << bad;
    } catch (const ValueError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// The JSON holds every line of the window, each value as the text shows it.
TEST(CommandVerifica, TheWindowsLinesInTextAndJson) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  const std::vector<std::string> pairs = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};
  applyValues(ProjectType::Exponential, readPairs(ProjectType::Exponential, pairs), p);
  // ASSERT, because the verifica is made from the record as runDesign leaves it.
  ASSERT_TRUE(runDesign(ProjectType::Exponential, p).Made);
  const design::Verifica v = design::verificaOf(p, readWoofer("170:5"), true);
  const Json j = verificaJson(v);
  const std::string text = verificaText(v);
  // Going by the lines themselves, not a fixed list, means a figure added to the window without
  // its JSON member fails here.
  for (const design::VerificaLine& line : design::verificaLines(v)) {
    if (line.Name == "verdict") continue;
    // Va/c is written out by hand because its key takes _ for the slash.
    const std::string key = line.Name == "Va/c" ? "va_c" : jsonKey(line.Name);
    ASSERT_TRUE(j.contains(key)) << key;
    if (!line.Value) {
      EXPECT_TRUE(j[key].is_null());
      continue;
    }
    EXPECT_NE(text.find(j[key].get<std::string>() + "\n"), std::string::npos) << key;
    // No tolerance: the number written as JSON text must read back as the same float.
    EXPECT_EQ(j["exact"][key].get<float>(), *line.Value) << key;
  }
  EXPECT_EQ(j["fd"], "30.00");
}

// The same words as the screen's C when no width brings the stack within
// EMax.
TEST(CommandVerifica, ACorrectionNotFound) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  const std::vector<std::string> pairs = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};
  applyValues(ProjectType::Exponential, readPairs(ProjectType::Exponential, pairs), p);
  ASSERT_TRUE(runDesign(ProjectType::Exponential, p).Made);
  // Set only after the design has run, because applyValues refuses an Fb under 5. With 0 as the
  // tuning no correction can be found.
  p.Fb = 0;
  EXPECT_EQ(correctDuct(p, true, {}), "accordo impossibile: correzione non trovata");
}

// Status is empty when commandMode returns none, and then equals neither 0 nor any other number.
struct Ran {
  std::optional<int> Status;
  std::string Out, Err;
};

Ran run(std::vector<std::string> args) {
  args.insert(args.begin(), "tunedport");
  // argv points into the strings of args, so args must not change once the pointers are taken; the
  // program's name goes in before that.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::istringstream in;
  std::ostringstream out, err;
  const std::optional<int> status =
      commandMode(static_cast<int>(argv.size()), argv.data(), "tunedport 1.0", in, out, err);
  return {status, out.str(), err.str()};
}

Json verificaOfRun(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.push_back("--json");
  const Ran ran = run(all);
  // EXPECT, because gtest's ASSERT can only be used in a function that returns void.
  EXPECT_EQ(ran.Status, 0) << ran.Err;
  return Json::parse(ran.Out)["verifica"];
}

// This design is taken as it stands, so a refusal after adding options comes from what was added.
const std::vector<std::string> SecondLength = {"--design", "length",  "Vb=50",  "Fb=25",
                                               "Lt=200",   "DMin=40", "DMax=80"};

// The conditions and the measure in the forms' limits; the verifica's own
// options where the kind has a verifica, --correct where it has a
// correction.
TEST(CommandVerifica, TheOptionsAndTheirLimits) {
  // The hint goes with options that do not fit the kind or each other; a bad value gets its
  // message alone.
  const std::string usage = "\n(tunedport --help per l'uso)\n";
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--ends", "2.5"}, "tunedport: --ends: \"2.5\" non è un numero intero da 1 a 4\n"},
      {{"--ends", "5"}, "tunedport: --ends: valori ammessi da 1 a 4\n"},
      {{"--ends", "x"}, "tunedport: --ends: \"x\" non è un numero\n"},
      {{"--temperature", "-20.5"}, "tunedport: --temperature: valori ammessi da -20 a 50\n"},
      {{"--temperature", "51"}, "tunedport: --temperature: valori ammessi da -20 a 50\n"},
      {{"--measured", "0"}, "tunedport: --measured: valori ammessi da 1 a 1000\n"},
      {{"--measured", "1001"}, "tunedport: --measured: valori ammessi da 1 a 1000\n"},
  };
  for (const auto& [extra, err] : refused) {
    std::vector<std::string> args = SecondLength;
    args.insert(args.end(), extra.begin(), extra.end());
    const Ran ran = run(args);
    EXPECT_EQ(ran.Status, 2) << extra[0];
    EXPECT_EQ(ran.Err, err);
    EXPECT_EQ(ran.Out, "");
  }
  const std::pair<std::vector<std::string>, std::string> wrongKind[] = {
      {{"--design", "rectangular", "Dt=80", "--ends", "2"},
       "--ends, --temperature e --measured non valgono per la sezione rettangolare"},
      {{"--design", "rectangular", "Dt=80", "--measured", "30"},
       "--ends, --temperature e --measured non valgono per la sezione rettangolare"},
      {{"--design", "fb", "Vb=50", "sections=50:100", "--correct"},
       "--correct vale solo per il condotto esponenziale, i condotti multipli e il calcolo "
       "lunghezza"},
      {{"--design", "length", "Vb=50", "--batch", "--temperature", "30"},
       "--temperature non va con --batch"},
  };
  for (const auto& [args, err] : wrongKind) {
    const Ran ran = run(args);
    EXPECT_EQ(ran.Status, 2) << args[1];
    EXPECT_EQ(ran.Err, "tunedport: " + err + usage);
  }
  // A negative temperature, given either way.
  for (const std::vector<std::string>& given :
       {std::vector<std::string>{"--temperature", "-20"}, {"--temperature=-20"}}) {
    // In the first form -20 starts with a dash and must still be read as the option's value, not
    // as an option. It is also the lowest limit, which is allowed.
    std::vector<std::string> args = SecondLength;
    args.insert(args.end(), given.begin(), given.end());
    const Json v = verificaOfRun(args);
    EXPECT_EQ(v["conditions"]["temperature"], "-20.00");
    EXPECT_EQ(v["exact"]["conditions"]["temperature"], -20);
  }
}

// The conditions and the trim beside Fc and Ec, each with its exact twin;
// the text as the window shows it. Without --woofer the air speed is blank.
TEST(CommandVerifica, ConditionsAndTrim) {
  std::vector<std::string> args = SecondLength;
  args.insert(args.end(), {"--measured", "24"});
  const Json v = verificaOfRun(args);
  EXPECT_TRUE(v["va"].is_null());
  // The whole object is compared, so an added member fails too. Without --ends and --temperature
  // the values are one end and 22.4 °C.
  EXPECT_EQ(v["conditions"], Json({{"ends", "1"}, {"temperature", "22.40"}, {"c", "344.60"}}));
  EXPECT_EQ(v["exact"]["conditions"]["ends"], 1);
  EXPECT_EQ(v["exact"]["conditions"]["c"].get<float>(), 344.6f);
  // 24 Hz measured lies under the 25 asked, so the duct gets shorter: 41.17 off 151.00 leaves
  // 109.83. There is no lt, as this is not the flared duct.
  EXPECT_EQ(v["trim"], Json({{"fm", "24.00"},
                             {"change", "-41.17"},
                             {"length", "109.83"},
                             {"text", "accorciare di 41.17 mm"}}));
  // The exact change keeps more digits than the shown -41.17.
  EXPECT_NEAR(v["exact"]["trim"]["change"].get<float>(), -41.169f, 0.001f);
  EXPECT_EQ(v["exact"]["trim"]["fm"], 24);
  const Ran text = run(args);
  EXPECT_NE(text.Out.find("\nAccordo misurato                  [Hz] Fm  :  24.00\n"
                          "accorciare di 41.17 mm\n"
                          "Nuova lunghezza sezione N° 2      [mm] L   : 109.83\n"),
            std::string::npos)
      << text.Out;
  // At the design's own conditions the text leaves their line out, while the JSON still holds
  // them.
  EXPECT_EQ(text.Out.find("Condizioni"), std::string::npos);

  // Not the design's conditions: their line first; the flared duct's trim
  // gives Lc and Lt.
  const Json flared =
      verificaOfRun({"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "Lc=100", "As=100",
                     "AMax=200", "--ends", "2", "--temperature", "30", "--measured", "31"});
  EXPECT_EQ(flared["conditions"]["ends"], "2");
  EXPECT_FALSE(flared["trim"]["lt"].is_null());
  const Ran flaredText = run({"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "Lc=100",
                              "As=100", "AMax=200", "--ends", "2", "--temperature", "30"});
  EXPECT_NE(flaredText.Out.find("\nVERIFICA\nCondizioni: estremità 2, 30 °C\n"), std::string::npos);
}

// --correct on the three kinds that have a correction; refused with the
// screen's words where the duct would choke, nothing written.
TEST(CommandVerifica, Corrections) {
  const Json multiple = Json::parse(
      run({"--design", "multiple", "Vb=50", "Fb=35", "Dt=100", "Dm=50", "--correct", "--json"})
          .Out);
  EXPECT_EQ(multiple["results"]["lv"], "343.30");
  const Json length = Json::parse(run({"--design", "length", "Vb=50", "Fb=25", "Lt=200", "DMin=40",
                                       "DMax=80", "--correct", "--json"})
                                      .Out);
  // After the correction fcal equals the Fb asked, 25.
  EXPECT_EQ(length["results"]["fcal"], "25.00");

  const std::vector<std::string> choking = {"--design", "exponential", "Vb=50",   "Fb=18.5",
                                            "Lt=300",   "As=100",      "AMax=200"};
  std::vector<std::string> refused = choking;
  refused.insert(refused.end(), {"--woofer", "170:5", "--correct"});
  const Ran ran = run(refused);
  // 1 is for a well-formed request that the design refuses; a bad option gives 2.
  EXPECT_EQ(ran.Status, 1);
  EXPECT_EQ(ran.Err,
            "tunedport: correzione rifiutata: condotto troppo stretto, allungare il condotto\n");
  EXPECT_EQ(ran.Out, "");
  // Without the woofer the air speed is not known, and nothing refuses.
  std::vector<std::string> unknown = choking;
  unknown.push_back("--correct");
  EXPECT_EQ(run(unknown).Status, 0);

  // The woofer is given here too, but correctDuct looks for a missing correction before a refused
  // one, so this message wins.
  const Ran notFound = run({"--design", "exponential", "Vb=50", "Fb=15", "Lt=300", "As=100",
                            "AMax=200", "--woofer", "170:5", "--correct"});
  EXPECT_EQ(notFound.Status, 1);
  EXPECT_EQ(notFound.Err, "tunedport: accordo impossibile: correzione non trovata\n");
}

}  // namespace
}  // namespace tunedport
