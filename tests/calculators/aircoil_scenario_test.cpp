// SPDX-License-Identifier: GPL-3.0-or-later
// aircoil run whole on the scripted console: the worked examples on the
// screen, the repeated question for 0, and the end at once after the
// results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircoil/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using CalculatorScenario = ScenarioTest<KeysWhenAsked>;

using platform::Screen;

// Runs the whole aircoil program on typed keys and reads the answers back from fixed screen
// positions. A run that returns true came to its own end, and one that returns false ran out of
// keys while a question was still waiting, which is how the tests catch a refused answer. Beeps
// count the refusals, and fresh() comes before each further run in the same test so that screen
// and tones start anew.
class AircoilScenario : public CalculatorScenario {};

TEST_F(AircoilScenario, WorkedExamplesOnTheScreen) {
  struct Case {
    const char* What;
    std::string Keys;
    std::vector<Text> Expected;
  };
  // The figures can be checked against each other. The layers are the turns divided by one more
  // than the turns per layer shown: 168 / 30 = 5.6 and 732 / 40 = 18.3. The power is the square of
  // the current times 8 ohm, about 33.3 W for 2.041 A, and so it is the same in the first and last
  // cases, which share a 1 mm wire.
  const Case cases[] = {
      {"4 cm former, 3 cm high, 1 mm wire, 1 mH",
       "4\r3\r1\r1\r",
       {{12, 10, "Numero spire =  168 "},
        {14, 1, " Numero strati             =    5.600       "},
        {15, 1, " Numero spire per strato   =   29.000       "},
        {16, 1, " Lunghezza avvolgimento    =   24.068 metri "},
        {17, 1, " Resistenza cc             =    0.548   ohm "},
        {18, 1, " Larghezza avvolgimento    =    5.121    cm "},
        {19, 1, " Corrente max circolante   =    2.041   Amp "},
        {20, 1, " Potenza relativa ad 8 ohm =   33.319  Watt "}}},
      {"2 cm former, 2 cm high, 0.5 mm wire, 10 mH",
       "2\r2\r0.5\r10\r",
       {{12, 10, "Numero spire =  732 "},
        {14, 1, " Numero strati             =   18.300       "},
        {15, 1, " Numero spire per strato   =   39.000       "},
        {16, 1, " Lunghezza avvolgimento    =   67.044 metri "},
        {17, 1, " Resistenza cc             =    6.101   ohm "}}},
      {"the power depends on the wire alone",
       "10\r5\r1\r4\r",
       {{19, 1, " Corrente max circolante   =    2.041   Amp "},
        {20, 1, " Potenza relativa ad 8 ohm =   33.319  Watt "}}},
  };
  for (const Case& c : cases) {
    fresh();
    Console.keys(c.Keys);
    EXPECT_TRUE(run(aircoil::run)) << c.What << ": it ends without waiting for a key";
    EXPECT_EQ(Console.Ended, platform::EndMode::LeaveScreen) << c.What;
    EXPECT_TRUE(Console.Tones.empty()) << c.What;
    for (const Text& t : c.Expected) {
      SCOPED_TRACE(c.What);
      expectText(t.Row, t.Col, t.Shown);
    }
    EXPECT_TRUE(blank(13, 1, 80)) << c.What;
  }
}

TEST_F(AircoilScenario, LayoutAndColours) {
  Console.keys("4\r3\r1\r1\r");
  run(aircoil::run);
  expectText(5, 3, "Diametro supporto            (cm.)? 4 ");
  expectText(6, 3, "Altezza  supporto            (cm.)? 3 ");
  expectText(7, 3, "Spessore filo di rame        (mm.)? 1 ");
  EXPECT_TRUE(blank(8, 1, 80));
  expectText(9, 3, "Valore dell'induttanza     (mH.)? 1 ");
  EXPECT_NE(restOfRow(2, 1).find("INDUTTANZE"), std::string::npos);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      // The title block stops at column 79, so column 80 of its three rows has the colour of the
      // rest of the screen.
      const bool title = row <= 3 && col <= 79;
      ASSERT_EQ(Screen.attrAt(row, col), title ? 0x4F : 0x71) << row << "," << col;
    }
}

TEST_F(AircoilScenario, ZeroIsAskedAgainANegativeValueIsTaken) {
  // Zero, an empty answer and letters are each refused with one beep, so the first question is
  // still open when the keys run out.
  Console.keys("0\r\rabc\r");
  EXPECT_FALSE(run(aircoil::run));
  EXPECT_EQ(beeps(), 3);
  expectAskedAt(5, 39);
  EXPECT_TRUE(blank(5, 39, 10)) << "the refused answer is wiped";
  EXPECT_TRUE(blank(10, 1, 80)) << "the beep alone, no message";

  fresh();
  // One zero is refused at the diameter and one at the inductance, which makes the two beeps; -5
  // passes as a diameter.
  Console.keys("0\r-5\r3\r1\r0\r1\r");
  EXPECT_TRUE(run(aircoil::run));
  EXPECT_EQ(beeps(), 2);
  expectText(5, 3, "Diametro supporto            (cm.)? -5 ");
  expectText(9, 3, "Valore dell'induttanza     (mH.)? 1 ");
  // For the negative diameter only the labels are compared, which shows that the results were
  // reached without fixing their values.
  expectText(12, 10, "Numero spire = ");
  expectText(16, 1, " Lunghezza avvolgimento    = ");
}

// A former shorter than the wire is thick: the height is asked again (the
// wire's answer wiped), so a taller former lets the same wire through.
TEST_F(AircoilScenario, FormerShorterThanTheWireAsksAgainFromTheHeight) {
  // The units differ: a wire of 40 mm is 4 cm thick, more than the 3 cm height.
  Console.keys("4\r3\r40\r");
  EXPECT_FALSE(run(aircoil::run));
  expectAskedAt(6, 39);
  EXPECT_TRUE(blank(6, 39, 42));
  expectText(7, 3, "Spessore filo di rame        (mm.)? ");
  EXPECT_TRUE(blank(7, 39, 42)) << "the wire's answer wiped";
  expectText(10, 3, "Il supporto è più corto del diametro del filo");

  fresh();
  // The first retry fails too, 0.5 cm against the same 4 cm wire, and gives the second beep. The
  // 50 cm former is then tall enough, and the last 1 answers the inductance.
  Console.keys("4\r3\r40\r").keys("0.5\r40\r").keys("50\r40\r1\r");
  EXPECT_TRUE(run(aircoil::run));
  EXPECT_EQ(beeps(), 2);
  expectText(6, 3, "Altezza  supporto            (cm.)? 50 ");
  expectText(7, 3, "Spessore filo di rame        (mm.)? 40 ");
  EXPECT_TRUE(blank(10, 1, 80)) << "the reason goes with the value taken";
  expectText(12, 10, "Numero spire = ");
}

// Exponents in the entries: the worked example typed another way.
TEST_F(AircoilScenario, EntriesWithAnExponent) {
  // These read as 4, 3, 1 and 1, the same answers as the first worked example; the unit typed
  // after the last number is ignored.
  Console.keys("4e0\r0.3E1\r1\r1000e-3 mH\r");
  EXPECT_TRUE(run(aircoil::run));
  expectText(12, 10, "Numero spire =  168 ");
  expectText(17, 1, " Resistenza cc             =    0.548   ohm ");
}

}  // namespace
}  // namespace calculators_test
