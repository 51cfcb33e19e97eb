// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_batch.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record/project.hpp"
#include "tunedport/command_mode_testing.hpp"
#include "tunedport/command_output.hpp"

namespace tunedport {
namespace {

// Checks the splitting of a line into pairs, then whole batch runs over string streams, comparing
// the output, the messages and the returned status. The runs start from a reset project record and
// take their base values from readPairs, as the batch does for its own lines.
TEST(CommandBatch, PairsOfALine) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"Vb=50 Fb=30", {"Vb=50", "Fb=30"}},
      {"  Vb=50\t\tFb=30  \r", {"Vb=50", "Fb=30"}},
      {"Vb=50 # Fb=30", {"Vb=50"}},
      {"# a comment", {}},
      {"", {}},
      {"Vb=50#Fb=30", {"Vb=50"}},
  };
  for (const auto& [line, pairs] : cases) EXPECT_EQ(batchPairs(line), pairs) << line;
}

// A run of every kind of line: designed, not made, not taken, comment and
// blank; the line numbers count every line.
TEST(CommandBatch, EveryLineGivesItsResultOrItsMessage) {
  record::resetProject();
  const std::string input =
      "# Fb and Lt\n"
      "Fb=30 Lt=300\n"
      "\n"
      "Fb=52.5 EMax=0.1 Lt=300\n"
      "Fb=30 Lt=300 Colore=3\n"
      "Fb=3 Lt=300\n";
  const DesignValues base =
      readPairs(ProjectType::Exponential, std::vector<std::string>{"Vb=50", "As=100", "AMax=200"});
  for (const bool json : {false, true}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(runBatch(ProjectType::Exponential, base, json, in, out, err), 2);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    EXPECT_EQ(err.str(),
              "riga 5: campo sconosciuto per exponential: Colore (campi: Vb, Fb, Lt, Lc, As, AMax, "
              "SPan, EMax)\nriga 6: Fb: valori ammessi da 5 a 1000\n");
    if (!json) {
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[1],
                "2\t50.00\t30.00\t300.00\t1.00\t100.00\t200.00\t10.00\t1.00\t30.00\t41.50\t41.50\t"
                "200.00\t-0.01\t");
      EXPECT_EQ(lines[2],
                "4\t50.00\t52.50\t300.00\t1.00\t100.00\t200.00\t10.00\t0.10\t\t\t\t\t\taccordo "
                "impossibile");
    } else {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_NE(lines[0].find("\"a_min\":\"41.50\""), std::string::npos) << lines[0];
      EXPECT_NE(lines[1].find("\"error\":\"accordo impossibile\""), std::string::npos) << lines[1];
    }
  }
}

TEST(CommandBatch, TheHighestStatusOfTheLines) {
  record::resetProject();
  const DesignValues base =
      readPairs(ProjectType::MultipleDucts, std::vector<std::string>{"Vb=50"});
  for (const auto& [input, status] : std::vector<std::pair<std::string, int>>{
           {"Fb=35 Dt=100 Dm=50\n", 0}, {"", 0}, {"Fb=35 Dt=100 Dm=50\nFb=35 Dt=0 Dm=50\n", 2}}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(runBatch(ProjectType::MultipleDucts, base, false, in, out, err), status) << input;
  }
}

// A byte-order mark in front of the first line is an editor's, not a
// pair's; each result names its input line.
TEST(CommandBatch, AByteOrderMarkAndTheLinesOfTheResults) {
  record::resetProject();
  const DesignValues base =
      readPairs(ProjectType::MultipleDucts, std::vector<std::string>{"Vb=50"});
  std::istringstream in(
      "\xEF\xBB\xBF"
      "Fb=35 Dt=100 Dm=50\n\nDt=x\nFb=35 Dt=100 Dm=60\n");
  std::ostringstream out, err;
  EXPECT_EQ(runBatch(ProjectType::MultipleDucts, base, true, in, out, err), 2);
  EXPECT_EQ(err.str(), "riga 3: Dt: \"x\" non è un numero\n");
  std::istringstream rows(out.str());
  std::vector<long> lines;
  for (std::string row; std::getline(rows, row);) lines.push_back(Json::parse(row)["line"]);
  EXPECT_EQ(lines, (std::vector<long>{1, 4}));
}

// A line beyond 1 MiB is refused without being kept, the lines after it
// still run; what a message repeats of a line is cut and made readable.
TEST(CommandBatch, LongLinesAndHostileTokens) {
  record::resetProject();
  const DesignValues base =
      readPairs(ProjectType::MultipleDucts, std::vector<std::string>{"Vb=50"});
  const std::string good = "Fb=35 Dt=100 Dm=50\n";
  const std::string exact = "Fb=35 Dt=100 Dm=50" + std::string(1048576 - 18, ' ') + "\n";
  const std::string input = good + std::string(1048577, 'x') + "\n" + exact + std::string(3, '\0') +
                            "Dt\n" +
                            "Dt=\xff\xfe"
                            "1\n" +
                            std::string(300, 'z') + "\n" + "Fb=3.4028236e38\n" + good;
  std::istringstream in(input);
  std::ostringstream out, err;
  EXPECT_EQ(runBatch(ProjectType::MultipleDucts, base, false, in, out, err), 2);
  EXPECT_EQ(err.str(),
            "riga 2: più lunga di 1048576 byte\n"
            "riga 4: \"\\x00\\x00\\x00Dt\" non è NOME=VALORE\n"
            "riga 5: Dt: \"\\xFF\\xFE1\" non è un numero\n"
            "riga 6: \"" +
                std::string(40, 'z') +
                "...\" non è NOME=VALORE\n"
                "riga 7: Fb: numero troppo grande\n");
  std::istringstream rows(out.str());
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  EXPECT_EQ(lines.size(), 4u);  // the header, lines 1, 3 and 8
}

// A line with the woofer and its parameters, all eight, gets the verifica
// and the figures at power (no curve) in its JSON; a line with some of them
// only, a woofer of 0, a kind without a verifica, or the table, is a line
// not taken.
TEST(CommandBatch, TheWooferAtPowerOnALine) {
  record::resetProject();
  const DesignValues base = readPairs(
      ProjectType::Exponential, std::vector<std::string>{"Vb=50", "Fb=30", "As=100", "AMax=200"});
  const std::string eight = "dd=170 Xmax=5 Fs=30 Qes=0.4 Qms=4 Vas=50 Re=6 P=100";
  std::istringstream in("Lt=300 " + eight + "\nLt=300\nLt=300 Dd=170\nLt=300 " + eight + " Dd=0\n");
  std::ostringstream out, err;
  EXPECT_EQ(runBatch(ProjectType::Exponential, base, true, in, out, err), 2);
  std::istringstream lines(out.str());
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  const Json first = Json::parse(line);
  EXPECT_EQ(first["verifica"]["fc"], "33.71");
  EXPECT_EQ(first["power"]["vp"], "34.96");
  EXPECT_EQ(first["power"]["p10"], "97.13");
  EXPECT_FALSE(first["power"].contains("curve"));
  ASSERT_TRUE(std::getline(lines, line));
  const Json second = Json::parse(line);
  EXPECT_FALSE(second.contains("verifica"));
  EXPECT_FALSE(second.contains("power"));
  EXPECT_FALSE(std::getline(lines, line));
  EXPECT_EQ(err.str(),
            "riga 3: la verifica a potenza vuole Dd, Xmax, Fs, Qes, Qms, Vas, Re e P: manca Xmax, "
            "Fs, Qes, Qms, Vas, Re, P\n"
            "riga 4: Dd: valori ammessi da più di 0 a 1000\n");

  std::istringstream table("Lt=300 " + eight + "\n");
  std::ostringstream tableOut, tableErr;
  EXPECT_EQ(runBatch(ProjectType::Exponential, base, false, table, tableOut, tableErr), 2);
  EXPECT_EQ(tableErr.str(), "riga 1: Dd, Xmax, Fs, Qes, Qms, Vas, Re e P solo con --json\n");

  std::istringstream rectangular("Dt=80 " + eight + "\n");
  std::ostringstream rectOut, rectErr;
  EXPECT_EQ(runBatch(ProjectType::RectangularSection, {}, true, rectangular, rectOut, rectErr), 2);
  EXPECT_NE(rectErr.str().find("non valgono per rectangular"), std::string::npos) << rectErr.str();
}

// The verifica and the figures at power of a batch's line, written as they
// go, are those of the same design on its own command line, member for
// member and in the same order (the curve aside, which a batch leaves out).
TEST(CommandBatch, TheWooferAtPowerAsTheDesignOnItsOwn) {
  const std::string design = "Vb=50 Fb=30 Lt=300 As=100 AMax=200";
  const command_testing::Ran own = command_testing::run(
      {"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200", "--woofer",
       "170:5", "--driver", "Fs=30,Qes=0.4,Qms=4,Vas=50,Re=6", "--power", "100", "--json"});
  ASSERT_EQ(own.Status, 0) << own.Err;
  const command_testing::Ran batch =
      command_testing::run({"--design", "exponential", "--batch", "--json"},
                           design + " Dd=170 Xmax=5 Fs=30 Qes=0.4 Qms=4 Vas=50 Re=6 P=100\n");
  ASSERT_EQ(batch.Status, 0) << batch.Err;
  const Json single = Json::parse(own.Out), line = Json::parse(batch.Out);
  EXPECT_EQ(line["verifica"], single["verifica"]);
  Json power = single["power"];
  power.erase("curve");
  EXPECT_EQ(line["power"], power);
}

}  // namespace
}  // namespace tunedport
