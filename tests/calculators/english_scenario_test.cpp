// SPDX-License-Identifier: GPL-3.0-or-later
// The three calculators run whole in Italian and in English with the same
// keys: every screen they show has its frames, its digits and its cursor
// in the same cells in both languages, and the English texts stand where
// the Italian ones do.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aircoil/program.hpp"
#include "calculator/calculator_screen.hpp"
#include "hourglass/program.hpp"
#include "platform/keys.hpp"
#include "taperport/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using platform::Language;
using platform::VideoMemory;

// A cell whose digit is part of a text rather than a value (a message, a
// label that names a load): there the languages may put it elsewhere.
using TextCell = std::function<bool(int row, int col)>;

bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// The cells where a digit (or the point or sign of a value) of one screen
// is not the same character in the other, and a differing cursor.
std::string valueDifferences(const VideoMemory& italian, const VideoMemory& english,
                             const TextCell& text) {
  std::string found;
  for (int row = 1; row <= platform::ScreenRows; ++row)
    for (int col = 1; col <= platform::ScreenCols; ++col) {
      if (text(row, col)) continue;
      const unsigned char a = italian.charAt(row, col), b = english.charAt(row, col);
      const bool value = isDigit(a) || isDigit(b);
      if (value && a != b)
        found += "at " + std::to_string(row) + "," + std::to_string(col) + ": '" +
                 std::string(1, static_cast<char>(a)) + "' in Italian, '" +
                 std::string(1, static_cast<char>(b)) + "' in English\n";
    }
  if (italian.CursorRow != english.CursorRow || italian.CursorCol != english.CursorCol)
    found += "the cursor at " + std::to_string(italian.CursorRow) + "," +
             std::to_string(italian.CursorCol) + " in Italian, " +
             std::to_string(english.CursorRow) + "," + std::to_string(english.CursorCol) +
             " in English\n";
  return found;
}

struct Recorded {
  std::vector<VideoMemory> Shown;
  bool Ended;
  int Beeps;
};

class CalculatorsInEnglish : public ScenarioTest<KeysWhenAsked> {
 protected:
  Recorded runIn(Language language, const std::string& keys, void (*program)()) {
    fresh();
    std::optional<InLanguage> english;
    if (language == Language::English) english.emplace(Language::English);
    Console.Record = true;
    Console.keys(keys);
    const bool ended = run(program);
    // The screen as the program left it, shown or not.
    std::vector<VideoMemory> shown = Console.Shown;
    if (shown.empty() || !(shown.back() == platform::Screen)) shown.push_back(platform::Screen);
    return {shown, ended, beeps()};
  }

  // The same keys in both languages: the same screens, cell for cell where
  // a frame, a value or the cursor is. Returns the English run.
  Recorded compare(const std::string& keys, void (*program)(), const TextCell& text) {
    const Recorded italian = runIn(Language::Italian, keys, program);
    const Recorded english = runIn(Language::English, keys, program);
    EXPECT_EQ(english.Ended, italian.Ended);
    EXPECT_EQ(english.Beeps, italian.Beeps);
    EXPECT_GT(italian.Shown.size(), 5u);
    EXPECT_EQ(english.Shown.size(), italian.Shown.size());
    for (std::size_t i = 0; i < italian.Shown.size() && i < english.Shown.size(); ++i) {
      const VideoMemory& it = italian.Shown[i];
      const VideoMemory& en = english.Shown[i];
      const std::string differences = frameDifferences(it, en) + valueDifferences(it, en, text);
      // The first screen that differs says it all.
      if (differences.empty()) continue;
      ADD_FAILURE() << "screen " << i << ":\n" << differences << screenText(it) << screenText(en);
      break;
    }
    return english;
  }

  static bool anyShows(const Recorded& r, int row, int col, const std::string& text) {
    for (const VideoMemory& s : r.Shown)
      if (textAt(s, row, col, static_cast<int>(platform::cp437(text).size())) == text) return true;
    return false;
  }
};

TEST_F(CalculatorsInEnglish, Hourglass) {
  // A refused Fb and a refused length, the worked example, R, and the
  // remembered second group; x ends.
  const std::string keys = "0\r35\r60\r250\r6\r3000\r500\r200\r60\rR\r\r\rx";
  const Recorded en = compare(keys, hourglass::run, [](int row, int) { return row == 12; });
  EXPECT_TRUE(en.Ended);
  EXPECT_TRUE(anyShows(en, 12, 3, "The value must be greater than zero"));
  EXPECT_TRUE(anyShows(en, 12, 3, "The duct must be 2 to 2000 mm long"));
  EXPECT_TRUE(anyShows(en, 16, 40, "Max dia = "));
  const VideoMemory& last = en.Shown.back();
  for (const Text& t : std::vector<Text>{
           {2, 1, "│                    CALCULATION OF HOURGLASS TUNING DUCTS"},
           {5, 3, "Tuning frequency          (Hz) 35 "},
           {9, 3, "Maximum duct length       (mm) "},
           {11, 3, "Rectangle height          (mm) "},
           {14, 3, "Optimal diam  mm  140.99"},
           {15, 3, "Optimal len.  mm  516.86"},
           {5, 40, "Calculated freq    =   35.17 Hz "},
           {6, 40, "Tuning error       =    0.50 (%)"},
           {9, 40, "Flare angle        =    4.00 deg"},
           {11, 40, "Area ratio opt/min =    1.13    "},
           {17, 20, "Rectangular duct dimensions"},
           {19, 3, "Minimum width       =  229.6 mm X    60.0 mm "},
           {20, 3, "Maximum width       =  308.1 mm X    60.0 mm "},
           {22, 20, "[Press a key to exit or R to start again]"},
       })
    expectTextIn(last, t.Row, t.Col, t.Shown);
}

TEST_F(CalculatorsInEnglish, Taperport) {
  // An angle refused, the first worked example, R, the second one, q.
  const std::string keys = "40\r50\r200\r5\r95\r0\r300\r50\rR30\r40\r200\r4\r2\r250\r50\rq";
  const Recorded en = compare(keys, taperport::run, [](int row, int) { return row == 12; });
  EXPECT_TRUE(en.Ended);
  EXPECT_TRUE(anyShows(en, 12, 3, "Angle allowed: 0° to under 90°"));
  EXPECT_TRUE(anyShows(en, 17, 40, "Error  = "));
  EXPECT_TRUE(anyShows(en, 19, 40, "Angle  = "));
  // The last screen with results, before q clears it.
  VideoMemory last;
  for (const VideoMemory& shown : en.Shown)
    if (textAt(shown, 22, 50, 3) == "[R]") last = shown;
  for (const Text& t : std::vector<Text>{
           {2, 1, "│              CALCULATION OF CONICAL AND PYRAMIDAL TUNING DUCTS"},
           {8, 3, "Woofer X max              (mm) 4 "},
           {9, 3, "Flare angle               (°)  2 "},
           {10, 3, "Maximum length        mm 250 "},
           {11, 3, "Rectangle height      mm 50 "},
           {5, 40, "Optimal straight duct"},
           {8, 46, "Diameter  = mm   95.71"},
           {16, 3, "Flare angle         =    5.0°    "},
           {13, 64, " X  50.0 "},
           {21, 50, "[Q] to quit "},
           {22, 50, "[R] restart "},
       })
    expectTextIn(last, t.Row, t.Col, t.Shown);
  EXPECT_EQ(textAt(last, 13, 3, 22), "Minimum diameter    = ");
  EXPECT_EQ(textAt(last, 16, 40, 21), "Equiv. len. at Dmax =");
}

TEST_F(CalculatorsInEnglish, Aircoil) {
  // A zero refused with the beep alone, a former too short for the wire
  // (asked again from its height), then the worked example.
  const std::string keys = "0\r4\r0.05\r1\r3\r1\r1\r";
  const Recorded en = compare(
      keys, aircoil::run, [](int row, int col) { return row == 10 || (row == 20 && col < 29); });
  EXPECT_TRUE(en.Ended);
  EXPECT_TRUE(anyShows(en, 10, 3, "The former is shorter than the wire is thick"));
  const VideoMemory& last = en.Shown.back();
  for (const Text& t : std::vector<Text>{
           {2, 1, "│                APPROXIMATE CALCULATION OF AIR-CORE INDUCTORS"},
           {5, 3, "Former diameter              (cm.)? 4 "},
           {6, 3, "Former height                (cm.)? 3 "},
           {7, 3, "Copper wire thickness        (mm.)? 1 "},
           {9, 3, "Inductance                 (mH.)? 1 "},
           {12, 10, "Turns        =  168 "},
           {14, 1, " Layers                    =    5.600       "},
           {15, 1, " Turns per layer           =   29.000       "},
           {16, 1, " Wire length               =   24.068 metres"},
           {17, 1, " DC resistance             =    0.548   ohm "},
           {18, 1, " Winding outer diameter    =    5.121    cm "},
           {19, 1, " Maximum current           =    2.041   Amp "},
           {20, 1, " Power into 8 ohm          =   33.319  Watt "},
       })
    expectTextIn(last, t.Row, t.Col, t.Shown);
}

// What cannot be shown or found, said in English at its place.
TEST_F(CalculatorsInEnglish, ResultsThatCannotBeShownOrFound) {
  const struct {
    void (*Program)();
    const char* Keys;
    int Row, Col;
    const char* Shown;
  } cases[] = {
      {aircoil::run, "4\r3\r1\r1000\r", 12, 10, "No solution: the coil needs more than 3000 turns"},
      {taperport::run, "31.7\r1.5\r124.4\r11.4\r24.5\r153\r50\r", 13, 3,
       "No result: the minimum diameter falls to 0"},
      {taperport::run, "40\r50\r200\r5\r2\r2001\r", 12, 3, "The duct must be 1 to 2000 mm long"},
      {hourglass::run, "35\r60\r250\r6\r500\r-1\r", 12, 3,
       "The straight section cannot be negative"},
      {hourglass::run, "35\r60\r250\r6\r500\r499\r", 12, 3,
       "The straight section must leave the cones 2 mm or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    fresh();
    InLanguage english(Language::English);
    Console.keys(c.Keys);
    run(c.Program);
    expectText(c.Row, c.Col, c.Shown);
    EXPECT_TRUE(blank(c.Row, c.Col + static_cast<int>(platform::cp437(c.Shown).size()), 10));
  }
  InLanguage english(Language::English);
  const calculator::ResultLine tooWide{15, 1, "####", 1e6f, 80, N_("spire per strato")};
  EXPECT_EQ(calculator::tooWideText(tooWide), "Result too large for the screen: turns per layer");
}

}  // namespace
}  // namespace calculators_test
