// SPDX-License-Identifier: GPL-3.0-or-later
// The design at power on the command line: --driver and --power with
// --woofer, the refusals, the JSON block and its curve, the text lines and
// the grid as CSV under the file rules.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tunedport/command_mode.hpp"
#include "tunedport/command_mode_testing.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_verifica.hpp"

namespace tunedport {
namespace {

using command_testing::Ran;
using command_testing::run;

// The worked flared duct with the eight-inch woofer at 100 W.
const std::vector<std::string> Worked = {"--design",
                                         "exponential",
                                         "Vb=50",
                                         "Fb=30",
                                         "Lt=300",
                                         "As=100",
                                         "AMax=200",
                                         "--woofer",
                                         "170:5",
                                         "--driver",
                                         "Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6",
                                         "--power",
                                         "100"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Folder {
  std::string Path;
  Folder() {
    char name[] = "/tmp/command-power-XXXXXX";
    Path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(Path); }
  std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

TEST(CommandPower, DriverFigures) {
  const design::Driver d = readDriver("fs=30,QES=0.4,Qms=4,Vas=50,Re=6");
  EXPECT_EQ(d.Fs, 30);
  EXPECT_EQ(d.Qes, 0.4f);
  EXPECT_EQ(d.Qms, 4);
  EXPECT_EQ(d.Vas, 50);
  EXPECT_EQ(d.Re, 6);
  const std::pair<std::string, std::string> refused[] = {
      {"Fs=30,Qes=0.4,Qms=4,Vas=50", "--driver: manca Re"},
      {"Fs=30", "--driver: manca Qes, Qms, Vas, Re"},
      {"Fs=30,Fs=31,Qes=0.4,Qms=4,Vas=50,Re=6", "--driver: Fs va dato una volta sola"},
      {"Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6,Le=1",
       "--driver: \"Le=1\" non è NOME=VALORE (Fs, Qes, Qms, Vas, Re)"},
      {"Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6,",
       "--driver: \"\" non è NOME=VALORE (Fs, Qes, Qms, Vas, Re)"},
      {"Fs=x,Qes=0.4,Qms=4,Vas=50,Re=6", "--driver: Fs: \"x\" non è un numero"},
      // Each field's limits, just outside.
      {"Fs=0.9,Qes=0.4,Qms=4,Vas=50,Re=6", "--driver: Fs: valori ammessi da 1 a 500"},
      {"Fs=30,Qes=5.1,Qms=4,Vas=50,Re=6", "--driver: Qes: valori ammessi da 0.05 a 5"},
      {"Fs=30,Qes=0.4,Qms=0.4,Vas=50,Re=6", "--driver: Qms: valori ammessi da 0.5 a 50"},
      {"Fs=30,Qes=0.4,Qms=4,Vas=5001,Re=6", "--driver: Vas: valori ammessi da 0.1 a 5000"},
      {"Fs=30,Qes=0.4,Qms=4,Vas=50,Re=0.4", "--driver: Re: valori ammessi da 0.5 a 100"},
  };
  for (const auto& [text, message] : refused) {
    try {
      readDriver(text);
      ADD_FAILURE() << text;
    } catch (const ValueError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  EXPECT_EQ(readPower("0.1"), 0.1f);
  EXPECT_EQ(readPower("5000"), 5000);
  EXPECT_THROW(readPower("5000.5"), ValueError);
  EXPECT_THROW(readPower("0"), ValueError);
}

// The options go together, with --woofer and both its figures; none with
// --batch. Nothing is written.
TEST(CommandPower, Refusals) {
  const std::string usage = "\n(tunedport --help per l'uso)\n";
  const std::vector<std::string> flared = {"--design", "exponential", "Vb=50",   "Fb=30",
                                           "Lt=300",   "As=100",      "AMax=200"};
  const std::string driver = "Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--woofer", "170:5", "--driver", driver}, "--driver vuole --power P"},
      {{"--woofer", "170:5", "--power", "100"},
       "--power vuole --driver Fs=..,Qes=..,Qms=..,Vas=..,Re=.."},
      {{"--driver", driver, "--power", "100"}, "--driver e --power vogliono --woofer DD:XMAX"},
      {{"--woofer", "170:0", "--driver", driver, "--power", "100"},
       "--driver e --power vogliono --woofer con Dd e Xmax: manca Xmax"},
      {{"--woofer", "0:0", "--driver", driver, "--power", "100"},
       "--driver e --power vogliono --woofer con Dd e Xmax: manca Dd e Xmax"},
      {{"--woofer", "170:5", "--curves", "x.csv"}, "--curves vuole --driver e --power"},
  };
  for (const auto& [extra, message] : cases) {
    const Ran ran = run(with(flared, extra));
    EXPECT_EQ(ran.Status, 2) << message;
    EXPECT_EQ(ran.Err, "tunedport: " + message + usage);
    EXPECT_EQ(ran.Out, "");
  }
  for (const std::string option : {"--driver", "--power", "--curves"}) {
    const Ran ran = run({"--design", "exponential", "--batch", option, "1"});
    EXPECT_EQ(ran.Status, 2);
    EXPECT_EQ(ran.Err, "tunedport: " + option + " non va con --batch" + usage);
  }
  const Ran limits = run(with(Worked, {"--power", "6000"}));
  EXPECT_EQ(limits.Status, 2);
}

// The worked case: the figures as "A POTENZA" shows them, their exact
// twins by the one rule, the 241 points, and the same lines in the text.
TEST(CommandPower, TheWorkedCaseInJsonAndText) {
  const Ran ran = run(with(Worked, {"--json"}));
  ASSERT_EQ(ran.Status, 0) << ran.Err;
  const Json power = Json::parse(ran.Out)["power"];
  EXPECT_EQ(power["vp"], "34.96");
  EXPECT_EQ(power["fv"], "31.93");
  EXPECT_EQ(power["vp_c"], "10.15");
  EXPECT_EQ(power["verdict"], "condotto troppo stretto: soffio e compressione");
  EXPECT_EQ(power["xp"], "9.00");
  EXPECT_EQ(power["px"], "30.85");
  EXPECT_EQ(power["p5"], "24.28");
  EXPECT_EQ(power["p10"], "97.13");
  EXPECT_EQ(power["f3"], "30.75");
  EXPECT_EQ(power["note"], "sotto Fc il cono non è frenato: filtro passa-alto consigliato");
  std::vector<std::string> keys;
  for (const auto& [key, value] : power.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"vp", "fv", "vp_c", "verdict", "xp", "px", "p5", "p10",
                                            "f3", "note", "exact", "curve"}));
  // The exact twin is the text of the one number rule: what reads back as
  // the 32-bit figure.
  EXPECT_NEAR(power["exact"]["vp"].get<double>(), 34.96, 0.005);
  EXPECT_NE(ran.Out.find("\"vp\": 34.96483"), std::string::npos);
  const Json& curve = power["curve"];
  ASSERT_EQ(curve.size(), 241u);
  EXPECT_EQ(curve[0]["f"], 10);
  EXPECT_EQ(curve[240]["f"], 200);
  std::vector<std::string> pointKeys;
  for (const auto& [key, value] : curve[120].items()) pointKeys.push_back(key);
  EXPECT_EQ(pointKeys, (std::vector<std::string>{"f", "x", "v", "spl"}));
  double vp = 0;
  for (const Json& pt : curve) vp = std::max(vp, pt["v"].get<double>());
  EXPECT_EQ(float(vp), power["exact"]["vp"].get<float>());

  const Ran text = run(Worked);
  ASSERT_EQ(text.Status, 0);
  const std::string lines =
      "\nA POTENZA\n"
      "Potenza applicata                  [W] P   : 100.00\n"
      "Velocità massima dell'aria       [m/s] Vp  :  34.96\n"
      "Frequenza della velocità massima  [Hz] Fv  :  31.93\n"
      "Velocità rispetto al suono         [%] Vp/c:  10.15\n"
      "condotto troppo stretto: soffio e compressione\n"
      "Escursione massima sopra Fc       [mm] Xp  :   9.00\n"
      "Potenza all'escursione massima     [W] Px  :  30.85\n"
      "Potenza al 5 % del suono           [W] P5  :  24.28\n"
      "Potenza al 10 % del suono          [W] P10 :  97.13\n"
      "Frequenza a -3 dB                 [Hz] F3  :  30.75\n"
      "sotto Fc il cono non è frenato: filtro passa-alto consigliato\n";
  ASSERT_GE(text.Out.size(), lines.size());
  EXPECT_EQ(text.Out.substr(text.Out.size() - lines.size()), lines);
}

// --curves: the grid as CSV, the same numbers as the JSON's curve, written
// through the atomic writer (a file there replaced whole, its mode kept),
// named on stderr and in "files"; a file that cannot be written is status 3
// and leaves what was there.
TEST(CommandPower, CurvesAsCsv) {
  Folder dir;
  const std::string csv = dir / "grid.csv";
  std::ofstream(csv) << "old\n";
  ::chmod(csv.c_str(), 0640);
  const Ran ran = run(with(Worked, {"--json", "--curves", csv}));
  ASSERT_EQ(ran.Status, 0) << ran.Err;
  EXPECT_EQ(ran.Err, "scritto: " + csv + "\n");
  const Json out = Json::parse(ran.Out);
  EXPECT_EQ(out["files"], Json::array({csv}));
  const std::string text = fileText(csv);
  std::istringstream rows(text);
  std::string row;
  std::getline(rows, row);
  EXPECT_EQ(row, "f_hz,excursion_mm,air_speed_m_s,spl_db");
  std::size_t k = 0;
  for (; std::getline(rows, row); ++k) {
    ASSERT_LT(k, 241u);
    const Json& pt = out["power"]["curve"][k];
    std::string expected;
    JsonWriter w(expected);
    w.beginArray().real(pt["f"].get<Real>()).real(pt["x"].get<Real>());
    w.real(pt["v"].get<Real>()).real(pt["spl"].get<Real>()).endArray();
    EXPECT_EQ("[" + row + "]", expected) << k;
  }
  EXPECT_EQ(k, 241u);
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "f_hz,excursion_mm,air_speed_m_s,spl_db\n10,35.059353,13.19818,67.077705\n");
  EXPECT_EQ(std::filesystem::status(csv).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path),
                          std::filesystem::directory_iterator()),
            1);

  // A folder given as the file, and a missing folder: status 3, the text
  // still unwritten, and nothing is told written.
  for (const std::string& bad : {dir.Path, dir / "none/grid.csv"}) {
    const Ran failed = run(with(Worked, {"--curves", bad}));
    EXPECT_EQ(failed.Status, 3) << bad;
    EXPECT_EQ(failed.Err.find("scritto:"), std::string::npos) << failed.Err;
    EXPECT_NE(failed.Err.find("tunedport: "), std::string::npos);
    EXPECT_EQ(failed.Out, "");
  }
  // With --save the project comes first, then the grid.
  const Ran both = run(with(Worked, {"--save", dir / "box", "--curves", csv}));
  ASSERT_EQ(both.Status, 0) << both.Err;
  EXPECT_EQ(both.Err, "scritto: " + (dir / "box.cnx") + "\nscritto: " + csv + "\n");
}

}  // namespace
}  // namespace tunedport
