// SPDX-License-Identifier: GPL-3.0-or-later
// hourglass run whole on the scripted console: the worked examples on the
// screen, the progress of the search, R, and the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/picture.hpp"
#include "hourglass/program.hpp"
#include "hourglass/search.hpp"
#include "platform/keys.hpp"
#include "platform/speaker.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using CalculatorScenario = ScenarioTest<KeysWhenAsked>;

using platform::Screen;

// Runs the whole hourglass program on typed keys and compares the screen with worked examples,
// with a search called directly, or with an earlier run. The first four answers give the optimal
// duct and the last three the flared one; this string holds a full set that several tests reuse.
// After the results the program waits for a key, so a run that stops at that prompt returns false,
// and only a key other than R makes it return true. R goes back to the fifth question with the
// first four answers kept.
const std::string Worked = "35\r60\r250\r6\r500\r200\r60\r";
const char* const ClosingPrompt = "[Premi un tasto per uscire o R per ricominciare]";

class HourglassScenario : public CalculatorScenario {};

TEST_F(HourglassScenario, WorkedExamplesOnTheScreen) {
  struct Case {
    const char* What;
    std::string Keys;
    std::vector<Text> Expected;
  };
  // Each flare takes half of what the straight section leaves: (500 - 200) / 2 = 150 mm, and 250
  // mm when the straight section is 0. Lengths are rounded before that, so 500.6 and 199.5 become
  // 501 and 200 and give 150.5, although the answers stay on screen as typed. At 4 degrees a 150
  // mm flare adds about 21 mm, from 132.4 to 153.4.
  const Case cases[] = {
      {"optimal duct",
       "40\r50\r200\r5\r",
       {{14, 3, "Diam ottimale mm   99.58"}, {15, 3, "Lung ottimale mm  207.19"}}},
      {"Dopt raised until Lopt reaches 25",
       "50\r100\r100\r2\r",
       {{14, 3, "Diam ottimale mm  113.78"}, {15, 3, "Lung ottimale mm   25.20"}}},
      {"search at 4 degrees",
       Worked,
       {{5, 40, "Freq  calcolata    =   35.17 Hz "},
        {6, 40, "Errore ottenuto    =    0.50 (%)"},
        {7, 40, "Diametro minimo    =  132.4"},
        {8, 40, "Diametro massimo   =  153.4"},
        {9, 40, "Angolo apertura    =    4.00 deg"},
        {10, 40, "Lunghezza conici   =  150.00 mm "},
        {11, 40, "Rapp aree(opt/min) =    1.13    "},
        {17, 20, "Dimensioni condotto rettangolare"},
        {19, 3, "Dimensione minore   =  229.6 mm X "},
        {19, 38, "  60.0 mm "},
        {20, 3, "Dimensione maggiore =  308.1 mm X "},
        {20, 38, "  60.0 mm "},
        {22, 20, ClosingPrompt}}},
      {"odd flares: the exact half shown",
       "35\r60\r250\r6\r501\r200\r60\r",
       {{10, 40, "Lunghezza conici   =  150.50 mm "}}},
      {"fractional lengths are rounded to whole millimetres",
       "35\r60\r250\r6\r500.6\r199.5\r60\r",
       {{10, 40, "Lunghezza conici   =  150.50 mm "}, {9, 34, "500.6"}, {10, 34, "199.5"}}},
      {"entries with an exponent",
       "3.5e1\r6E1\r2.5e+2\r6e\r5e2 mm\r2e2\r.6e2\r",
       {{7, 40, "Diametro minimo    =  132.4"}, {19, 3, "Dimensione minore   =  229.6 mm X "}}},
      {"a straight section of 0 in the first calculation stays 0",
       "35\r60\r250\r6\r500\r0\r60\r",
       {{10, 40, "Lunghezza conici   =  250.00 mm "}}},
  };
  for (const Case& c : cases) {
    fresh();
    Console.keys(c.Keys);
    // The first two cases type only four answers and stop at the fifth question, with the optimal
    // duct already on screen; the others stop at the closing prompt.
    EXPECT_FALSE(run(hourglass::run)) << c.What;
    for (const Text& t : c.Expected) {
      SCOPED_TRACE(c.What);
      expectText(t.Row, t.Col, t.Shown);
    }
  }
}

TEST_F(HourglassScenario, ScreenLayoutAndColours) {
  Console.keys(Worked);
  run(hourglass::run);
  expectText(2, 1, "│");
  expectText(2, 79, "│");
  EXPECT_NE(restOfRow(2, 1).find("CLESSIDRA"), std::string::npos);
  for (int col = 1; col <= 79; ++col) ASSERT_EQ(Screen.attrAt(1, col), 0x4F) << col;
  // The title's colour ends at column 79, and the last column keeps the ordinary one.
  EXPECT_EQ(Screen.attrAt(1, 80), 7);
  for (int row = 4; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(Screen.attrAt(row, col), 7) << row << "," << col;
  expectText(5, 3, "Frequenza di accordo      (Hz) 35 ");
  expectText(11, 3, "Altezza costante rettang  (mm) 60 ");
  // The progress lines are gone under the results.
  EXPECT_TRUE(blank(15, 40, 20));
  EXPECT_TRUE(blank(16, 40, 20));
  EXPECT_TRUE(Console.Tones.empty()) << "this search never falls below the band";
}

TEST_F(HourglassScenario, EveryPassIsShownAndEachPassBelowTheBandBeeps) {
  // Far below the band: Dmin climbs 0.05 mm a pass, with one beep each.
  const std::string keys = "40\r50\r200\r5\r1000\r100\r60\r";
  // The same inputs as the keys above, given straight to the search, predict how many passes and
  // beeps the screen run must produce.
  hourglass::FirstGroup g{40, 50, 200, 5};
  const hourglass::Design d{40, 50, hourglass::optimalDuct(g).Dopt, 1000, 100, 60};
  static hourglass::Profile prof;
  std::vector<hourglass::Pass> passes;
  hourglass::search(d, prof, [&](const hourglass::Pass& p) { passes.push_back(p); });
  int below = 0;
  for (const auto& p : passes) below += p.Below;
  // Makes sure the design really has a long climb; with no pass below the band, the comparison of
  // beeps would prove nothing.
  ASSERT_GT(below, 1000);

  Console.keys(keys);
  // Keeps a copy of each screen shown; without it only the final one could be examined, where the
  // progress lines have been wiped.
  Console.Record = true;
  run(hourglass::run);
  EXPECT_EQ(beeps(), below);

  // The screens shown while searching, one a pass.
  std::vector<platform::VideoMemory> searching;
  for (const auto& s : Console.Shown)
    if (textAt(s, 17, 40, 6) == "Facc =") searching.push_back(s);
  ASSERT_EQ(searching.size(), passes.size());
  // The first, middle and last passes stand for the rest; the last is also the one within the
  // band, where the diameter line has another form.
  for (std::size_t i : {std::size_t{0}, passes.size() / 2, passes.size() - 1}) {
    const hourglass::Pass& p = passes[i];
    const auto& s = searching[i];
    EXPECT_EQ(textAt(s, 15, 40, 13), common::formatPicture("Er = ###.## %", p.Er)) << i;
    EXPECT_EQ(textAt(s, 17, 40, 17), common::formatPicture("Facc = ####.## Hz", p.Facc)) << i;
    // The label and the number of decimals change once the pass is within the band, so the
    // expected text and its length depend on the pass.
    const std::string dmax = p.Within ? common::formatPicture("Dmax = ####.# mm", p.Dmax)
                                      : common::formatPicture("Dia max = ####.## mm", p.Dmax);
    EXPECT_EQ(textAt(s, 16, 40, static_cast<int>(dmax.size())), dmax) << i;
  }
  // The error is shown with its sign, negative while the frequency is below the one asked for.
  EXPECT_EQ(textAt(searching.front(), 15, 40, 8), "Er = -35");
  EXPECT_TRUE(passes.back().Within);
}

TEST_F(HourglassScenario, RestartKeepsTheFirstGroupAndBlanksTheRest) {
  Console.keys(Worked).keys("R");
  EXPECT_FALSE(run(hourglass::run));
  // The cursor waits at the length, the fifth answer, which shows that the first four are not
  // asked again.
  expectAskedAt(9, 34);
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(textAt(row, 3, 31).size(), 31u);
  expectText(5, 3, "Frequenza di accordo      (Hz) 35 ");
  expectText(8, 3, "Escursione woofer         (mm) 6 ");
  // The optimal duct depends on the first group alone, so its two lines stay while the other
  // results are wiped.
  EXPECT_NE(textAt(14, 3, 16), std::string(16, ' '));
  EXPECT_NE(textAt(15, 3, 16), std::string(16, ' '));
  for (int row = 17; row <= 22; ++row) EXPECT_TRUE(blank(row, 2, 70)) << row;
  for (int row = 5; row <= 13; ++row) EXPECT_TRUE(blank(row, 40, 35)) << row;
  for (int row = 9; row <= 11; ++row) EXPECT_TRUE(blank(row, 34, 6)) << row;
}

TEST_F(HourglassScenario, AnEntryOfZeroReusesThePreviousValue) {
  Console.keys(Worked);
  run(hourglass::run);
  std::vector<std::string> first;
  // The right-hand part of the screen after one full calculation, kept row by row as the reference
  // for the repeated ones.
  for (int row = 5; row <= 22; ++row) first.push_back(restOfRow(row, 40));

  struct Case {
    const char* What;
    std::string Again;
    std::string Cone;
  };
  // An empty answer counts as a zero here. In the last case only the length is new, and the 200 mm
  // straight section typed before gives flares of (600 - 200) / 2 = 200 mm.
  const Case cases[] = {
      {"all three reused", "R0\r0\r0\r", ""},
      {"lower-case r, empty entries", "r\r\r\r", ""},
      {"a new length with the previous straight section", "R600\r0\r0\r",
       "Lunghezza conici   =  200.00 mm "},
  };
  for (const Case& c : cases) {
    fresh();
    Console.keys(Worked).keys(c.Again);
    EXPECT_FALSE(run(hourglass::run)) << c.What;
    expectText(22, 20, ClosingPrompt);
    // Without a new length, the repeated calculation must give every row of the reference again;
    // with one, only the flare and the reused height of 60 are checked.
    if (c.Cone.empty()) {
      for (int row = 5; row <= 22; ++row)
        EXPECT_EQ(restOfRow(row, 40), first[static_cast<std::size_t>(row - 5)]) << c.What << row;
    } else {
      expectText(10, 40, c.Cone);
      expectText(19, 38, "  60.0 mm ");
    }
  }
}

TEST_F(HourglassScenario, AnyKeyButREndsLeavingTheScreen) {
  Console.keys(Worked);
  run(hourglass::run);
  // A copy, because the screen is shared and the runs below draw over it.
  const platform::VideoMemory results = Screen;
  for (const std::string& key : {std::string("x"), std::string("q"), std::string("\r"),
                                 platform::dos::F1, platform::dos::Esc}) {
    fresh();
    Console.keys(Worked).key(key);
    EXPECT_TRUE(run(hourglass::run));
    EXPECT_EQ(Console.Ended, platform::EndMode::LeaveScreen);
    // The closing key must change nothing: the results remain on the screen exactly as they stood
    // at the prompt.
    EXPECT_EQ(Screen.Cells, results.Cells) << platform::screenDump();
  }
}

}  // namespace
}  // namespace calculators_test
