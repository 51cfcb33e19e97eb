// SPDX-License-Identifier: GPL-3.0-or-later
// What a user types while a search runs and what long entries and wide
// values leave on the screen, on the scripted console: Esc stops the search
// at once with a line that says so, and the program offers what it offers
// after its results; any other key typed meanwhile is dropped; nothing of a
// long entry or of an over-wide progress value stays behind.
#include <gtest/gtest.h>

#include <string>

#include "hourglass/program.hpp"
#include "platform/keys.hpp"
#include "taperport/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using platform::Screen;
using platform::dos::Esc;

// Keys typed ahead: a key of the script comes as soon as the program looks.
using TypedAhead = ScenarioTest<RecordingConsole>;
using Asked = ScenarioTest<KeysWhenAsked>;

const std::string Interrupted = "Ricerca interrotta con Esc";
const std::string HgClosing = "[Premi un tasto per uscire o R per ricominciare]";
// Far below the band: over a thousand passes, each with its beep.
const std::string HgLong = "40\r50\r200\r5\r1000\r100\r60\r";

TEST_F(TypedAhead, EscStopsALongHourglassSearchAtOnceAndOtherKeysAreDropped) {
  // R typed some passes in is dropped; Esc some passes later stops the search.
  Console.keys(HgLong).pause(2).keys("R").pause(2).key(Esc).pause(1);
  EXPECT_FALSE(run(hourglass::run)) << "waits for the key after the message";
  expectText(19, 3, Interrupted);
  expectText(22, 20, HgClosing);
  EXPECT_GT(beeps(), 5);
  EXPECT_LT(beeps(), 40) << "the search went no further than Esc";
  for (int row = 15; row <= 17; ++row) EXPECT_TRUE(blank(row, 40, 41)) << row << "\n" << dump();
  EXPECT_TRUE(blank(5, 40, 41)) << "no results";

  // What the offer then takes is a key typed after the search: R starts again.
  fresh();
  Console.keys(HgLong).pause(1).key(Esc).pause(1).keys("R");
  EXPECT_FALSE(run(hourglass::run));
  expectAskedAt(9, 34);
}

TEST_F(TypedAhead, AKeyTypedDuringTheSearchIsNotTheAnswerToTheResults) {
  // Esc ended the program the moment the results appeared; x now neither
  // stops the search nor ends the program.
  Console.keys("35\r60\r250\r6\r500\r200\r60\r").keys("x").pause(5);
  EXPECT_FALSE(run(hourglass::run));
  expectText(5, 40, "Freq  calcolata    =   35.17 Hz ");
  expectText(22, 20, HgClosing);
  EXPECT_FALSE(Console.Ended.has_value());

  fresh();
  Console.keys("40\r50\r200\r5\r0\r300\r50\r").keys("xq").pause(5);
  EXPECT_FALSE(run(taperport::run));
  expectText(15, 3, "Frequenza calcolata =   39.97 Hz ");
  expectText(21, 50, "[Q] for exit");
  EXPECT_FALSE(Console.Ended.has_value()) << "q was typed during the search";
}

TEST_F(TypedAhead, EscStopsATaperportSearchAtOnce) {
  const std::string second = "30\r40\r200\r4\r2\r250\r50\r";
  Console.keys(second).pause(0.02).key(Esc).pause(1);
  EXPECT_FALSE(run(taperport::run));
  expectText(13, 3, Interrupted);
  expectText(21, 50, "[Q] for exit");
  expectText(22, 50, "[R] for new ");
  for (int row = 16; row <= 19; ++row) EXPECT_TRUE(blank(row, 40, 41)) << row << "\n" << dump();
  EXPECT_TRUE(blank(14, 3, 30)) << "no results";

  fresh();
  Console.keys(second).pause(0.02).key(Esc).pause(1).keys("R");
  EXPECT_FALSE(run(taperport::run));
  expectAskedAt(5, 34);
}

// The whole screen, cell by cell, but for the cells from row, col on that
// row.
void expectSameBut(const platform::VideoMemory& expected, int row, int col) {
  for (int r = 1; r <= platform::ScreenRows; ++r)
    for (int c = 1; c <= platform::ScreenCols; ++c) {
      if (r == row && c >= col) continue;
      ASSERT_EQ(Screen.at(r, c), expected.at(r, c)) << r << "," << c << "\n" << dump();
    }
}

TEST_F(Asked, LongEntriesLeaveNoDebris) {
  const std::string group = "35\r60\r250\r6\r";
  Console.keys(group + "500\r200\r60\r");
  run(hourglass::run);
  const platform::VideoMemory plain = Screen;

  // The height typed as 255 characters runs from row 11 over row 14's
  // optimal duct; a refused length of 255 characters runs over the prompts
  // below it. Both give back what they covered.
  fresh();
  Console.keys(group + "1" + std::string(254, '#') + "\r500\r200\r60" + std::string(253, 'x') +
               "\r");
  run(hourglass::run);
  expectText(11, 34, "60xxxx");
  expectSameBut(plain, 11, 36);

  // In a second calculation the long answers of the first go too.
  fresh();
  Console.keys(group + "500\r200\r60\rR0\r0\r60\r");
  run(hourglass::run);
  const platform::VideoMemory again = Screen;
  fresh();
  Console.keys(group + "500\r200\r60" + std::string(253, 'x') + "\rR0\r0\r60\r");
  run(hourglass::run);
  expectSameBut(again, 25, 81);
}

TEST_F(Asked, AnOverWideProgressValueLeavesNoTail) {
  // Dmax of some 11 m: "Dia max = %11319.75 mm" runs past its 20 columns.
  Console.Record = true;
  Console.keys("35\r60\r20000\r6\r500\r200\r60\r");
  run(hourglass::run);
  bool wide = false;
  for (const auto& s : Console.Shown)
    wide = wide || (textAt(s, 16, 40, 11) == "Dia max = %" && textAt(s, 16, 60, 1) != " ");
  EXPECT_TRUE(wide) << "the progress did run past its field";
  for (int row = 15; row <= 16; ++row) EXPECT_TRUE(blank(row, 40, 41)) << row << "\n" << dump();
  EXPECT_TRUE(blank(17, 52, 29)) << dump();
  expectText(22, 20, HgClosing);
}

}  // namespace
}  // namespace calculators_test
