// SPDX-License-Identifier: GPL-3.0-or-later
// The calculators' questions take "," as the decimal point: an answer
// typed with commas shows with points and gives exactly the screen of the
// same answer typed with points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "aircoil/program.hpp"
#include "hourglass/program.hpp"
#include "platform/video_memory.hpp"
#include "taperport/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using CalculatorScenario = test_support::ScenarioTest<KeysWhenAsked>;

class DecimalComma : public CalculatorScenario {
 protected:
  // The screen that the program leaves once the keys run out.
  platform::VideoMemory screenAfter(void (*program)(), const std::string& keys) {
    fresh();
    Console.keys(keys);
    run(program);
    return platform::Screen;
  }
};

TEST_F(DecimalComma, CommasGiveTheScreenOfPoints) {
  struct Case {
    const char* What;
    void (*Program)();
    std::string Keys;  // with points
    int Row;           // a row that shows a typed answer
    std::string Echo;
  };
  const Case cases[] = {
      {"hourglass", hourglass::run, "35.5\r60.25\r250\r6.5\r500\r200\r60.5\r", 5,
       "  Frequenza di accordo      (Hz) 35.5"},
      {"taperport", taperport::run, "40.5\r50\r200\r5.5\r2.5\r300\r50.5\r", 9,
       "  Angolo di apertura        (°)  2.5"},
      {"aircoil", aircoil::run, "4.5\r3\r1.25\r1.5\r", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string commas = c.Keys;
    std::replace(commas.begin(), commas.end(), '.', ',');
    const platform::VideoMemory points = screenAfter(c.Program, c.Keys);
    const int beepsWithPoints = beeps();
    const platform::VideoMemory withCommas = screenAfter(c.Program, commas);
    EXPECT_TRUE(withCommas == points) << platform::screenDump();
    EXPECT_EQ(beeps(), beepsWithPoints);
    if (c.Row > 0) test_support::expectText(c.Row, 1, c.Echo);
    EXPECT_EQ(platform::screenDump().find(','), std::string::npos);
  }
}

}  // namespace
}  // namespace calculators_test
