// SPDX-License-Identifier: GPL-3.0-or-later
// taperport run whole on the scripted console: the worked examples on the
// screen, the repeated questions, the progress with the previous pass's
// values, R and Q.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/picture.hpp"
#include "platform/keys.hpp"
#include "taperport/program.hpp"
#include "taperport/search.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using CalculatorScenario = ScenarioTest<KeysWhenAsked>;

using platform::Screen;

// Types keystrokes into the taper port calculator and compares the text it leaves at fixed rows
// and columns. The two scripts answer seven questions in order: tuning frequency, volume, woofer,
// excursion, starting angle and two more sizes, with a carriage return ending each answer. Tests
// queue keys first and then call run, which gives false when the script ends with the program
// still waiting and true when the user quits. A test that runs the program again calls fresh in
// between, so that screen and beep counts start over.
const std::string First = "40\r50\r200\r5\r0\r300\r50\r";   // angle 0: 2 degrees
const std::string Second = "30\r40\r200\r4\r2\r250\r50\r";  // the angle rises to 5

class TaperportScenario : public CalculatorScenario {};

TEST_F(TaperportScenario, WorkedExampleAtTwoDegrees) {
  Console.keys(First);
  EXPECT_FALSE(run(taperport::run));
  expectText(5, 40, "Diametro min. con sez. costante");
  expectText(7, 46, "Lunghezza = mm  207.19");
  expectText(8, 46, "Diametro  = mm   99.58");
  expectText(9, 3, "Angolo di apertura        (°)  0 ");
  expectNumber(13, 3, "Diametro minimo     = ", 107.8, 0.05);
  expectText(13, 32, " mm ");
  expectNumber(14, 3, "Diametro massimo    = ", 128.8, 0.05);
  expectText(15, 3, "Frequenza calcolata =   39.97 Hz ");
  expectText(16, 3, "Angolo di apertura  =    2.0°    ");
  expectText(17, 3, "Errore ottenuto     =    0.06 (%)");
  expectNumber(13, 40, "Lato minimo = ", 182.7, 0.05);
  expectText(13, 61, " mm");
  // The last answer, 50, comes back here as the fixed side of the rectangular section. The other
  // side keeps the circle's area: at the wide end pi/4 x 128.8² is about 13029, and 13029 / 50 is
  // about 260.6.
  expectText(13, 64, " X  50.0 ");
  expectNumber(14, 40, "Lato max    = ", 260.5, 0.06);  // 260.547 shows as 260.55
  expectText(14, 64, " X  50.0 ");
  expectNumber(16, 40, "Lung equiv a diamax =", 379, 0.5);
  expectText(16, 69, " mm ");
  // The progress lines of the search stood here, so this proves they were wiped before the results
  // were drawn.
  for (int row = 17; row <= 20; ++row) EXPECT_TRUE(blank(row, 40, 20)) << row;
  expectText(21, 50, "[Q] for exit");
  expectText(22, 50, "[R] for new ");
  EXPECT_EQ(beeps(), 1) << "the results come with one beep";
  for (int row = 4; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(Screen.attrAt(row, col), 7) << row << "," << col;
  EXPECT_NE(restOfRow(2, 1).find("CONICI"), std::string::npos);
}

TEST_F(TaperportScenario, EntriesWithAnExponent) {
  // The same seven values as First in other spellings; "5e", with no exponent digits, must read as
  // 5.
  Console.keys("4e1\r5E+1\r2e2\r5e\r0\r3e2\r5e1\r");
  EXPECT_FALSE(run(taperport::run));
  expectText(15, 3, "Frequenza calcolata =   39.97 Hz ");
  expectNumber(13, 3, "Diametro minimo     = ", 107.8, 0.05);
}

TEST_F(TaperportScenario, AngleRisesInHalfDegreesToFive) {
  Console.keys(Second);
  EXPECT_FALSE(run(taperport::run));
  expectText(8, 46, "Diametro  = mm   95.71");
  expectText(16, 3, "Angolo di apertura  =    5.0°    ");
  expectNumber(13, 3, "Diametro minimo     = ", 52.6, 0.05);
  expectNumber(14, 3, "Diametro massimo    = ", 96.3, 0.05);
}

TEST_F(TaperportScenario, ShortOptimalDuctBeepsAndAsksAgainFromTheVolume) {
  Console.keys("50\r100\r100\r2\r");
  EXPECT_FALSE(run(taperport::run));
  EXPECT_EQ(beeps(), 1);
  expectAskedAt(6, 34);
  expectText(5, 3, "Frequenza di accordo      (Hz) 50 ");
  EXPECT_TRUE(blank(6, 34, 10));
  EXPECT_TRUE(blank(5, 40, 31)) << "no optimal duct shown";
  EXPECT_TRUE(blank(12, 1, 80)) << "the beep alone, no message";

  // The new volume, woofer and excursion give a duct; Fb is kept.
  fresh();
  Console.keys("40\r100\r100\r2\r").keys("50\r200\r5\r0\r300\r50\r");
  EXPECT_FALSE(run(taperport::run));
  // One beep for the refused duct and one for the results.
  EXPECT_EQ(beeps(), 2);
  expectText(7, 46, "Lunghezza = mm  207.19");
  expectText(15, 3, "Frequenza calcolata =   39.97 Hz ");
}

TEST_F(TaperportScenario, ProgressShowsThePreviousPassErrorAndStep) {
  // One carry serves both searches, as in a single program run; with a new one the second search
  // would not start from the first's last error and step.
  taperport::Carry carry;
  static taperport::Profile prof;
  std::vector<taperport::Pass> passes;
  const auto collect = [&](const taperport::Pass& p) { passes.push_back(p); };
  const auto o1 = taperport::optimalDuct(40, 50, 200, 5);
  const auto o2 = taperport::optimalDuct(30, 40, 200, 4);
  // The angle is given as 2 because search takes the real starting angle, while First types 0 for
  // it.
  taperport::search({40, 50, o1.Dopt, 2, 300, 50}, prof, carry, collect);
  // Also the index of the second calculation's first pass.
  const std::size_t firstCount = passes.size();
  taperport::search({30, 40, o2.Dopt, 2, 250, 50}, prof, carry, collect);

  Console.Record = true;
  Console.keys(First).keys("R").keys(Second);
  EXPECT_FALSE(run(taperport::run));
  std::vector<platform::VideoMemory> searching;
  // Row 19 picks out the progress screens, and the missing exit prompt drops those where results
  // are already up.
  for (const auto& s : Console.Shown)
    if (textAt(s, 19, 40, 8) == "Angolo =" && textAt(s, 21, 50, 3) != "[Q]") searching.push_back(s);
  // Must stop the test on a mismatch, since the checks below use one index for both lists.
  ASSERT_EQ(searching.size(), passes.size());

  // The first pass of the run shows 0 and 0; the first pass of the second
  // calculation the last error and step of the first.
  expectTextIn(searching.front(), 17, 40, "Errore =     0.00");
  expectTextIn(searching.front(), 18, 40, "Step   =     0.00");
  expectTextIn(searching.front(), 19, 40, "Angolo =     2.00");
  expectTextIn(searching[firstCount], 17, 40, "Errore =     0.06");
  expectTextIn(searching[firstCount], 18, 40, "Step   =     0.05");
  // Error and step lag one pass behind, while equivalent length and angle are current. At i ==
  // firstCount the comparison crosses the R between the two calculations.
  for (std::size_t i = 1; i < passes.size(); ++i) {
    const auto& s = searching[i];
    ASSERT_EQ(textAt(s, 17, 40, 17), common::formatPicture("Errore = #####.##", passes[i - 1].Er));
    ASSERT_EQ(textAt(s, 18, 40, 17),
              common::formatPicture("Step   = #####.##", passes[i - 1].Step));
    ASSERT_EQ(textAt(s, 16, 40, 17), common::formatPicture("Lequiv = #####.##", passes[i].Lequiv));
    ASSERT_EQ(textAt(s, 19, 40, 17), common::formatPicture("Angolo = #####.##", passes[i].Angle));
  }
  expectTextIn(searching.back(), 19, 40, "Angolo =     5.00");
}

TEST_F(TaperportScenario, RStartsANewCalculationOnACleanScreen) {
  Console.keys(First).keys("xR");
  EXPECT_FALSE(run(taperport::run));
  expectAskedAt(5, 34);
  EXPECT_NE(restOfRow(2, 1).find("CONICI"), std::string::npos);
  for (int row = 4; row <= 25; ++row) {
    // Row 5 holds the first question again; its answer field, columns 34 to 80, is checked after
    // the loop.
    if (row == 5) continue;
    EXPECT_TRUE(blank(row, 1, 80)) << row;
  }
  EXPECT_TRUE(blank(5, 34, 47));
}

TEST_F(TaperportScenario, OtherKeysAreIgnoredAndQClearsTheScreenAndEnds) {
  Console.keys(First).keys("x\r").key(platform::dos::F1).key(platform::dos::Esc);
  EXPECT_FALSE(run(taperport::run));
  expectText(21, 50, "[Q] for exit");
  for (const char* q : {"Q", "q"}) {
    fresh();
    Console.keys(First).keys("x").keys(q);
    EXPECT_TRUE(run(taperport::run));
    EXPECT_EQ(Console.Ended, platform::EndMode::ClearScreen);
    // Compared with a newly made video memory, so leftover colours fail as well as leftover text.
    EXPECT_EQ(Screen.Cells, platform::VideoMemory().Cells) << platform::screenDump();
  }
}

}  // namespace
}  // namespace calculators_test
