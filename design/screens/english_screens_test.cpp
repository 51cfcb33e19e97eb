// SPDX-License-Identifier: GPL-3.0-or-later
// The five procedures' screens in English: each form, the "IN CORSO..."
// window of a search and each result window, run with the same keys in
// Italian and in English. Every frame cell stays where the Italian one is,
// every number stands in the same cells, and the English words stand where
// the Italian ones stood.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using platform::VideoMemory;
using test_support::screenText;
using test_support::textAt;

// A number on a screen row and the column it starts in.
struct Number {
  int Col;
  std::string Text;
  bool operator==(const Number&) const = default;
};

// Every number of the screen, row by row: the digits with their sign and
// decimal point, in the cells where they stand.
std::vector<std::vector<Number>> numbersOf(const VideoMemory& screen) {
  std::vector<std::vector<Number>> rows;
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    const std::string text = textAt(screen, row, 1, platform::ScreenCols);
    std::vector<Number> numbers;
    // textAt is UTF-8: count cells, not bytes.
    int col = 0;
    std::string current;
    int start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if ((c & 0xC0) != 0x80) ++col;
      const bool part = std::isdigit(c) || ((c == '.' || c == '-') && i + 1 < text.size() &&
                                            std::isdigit(static_cast<unsigned char>(text[i + 1])));
      if (part) {
        if (current.empty()) start = col;
        current += static_cast<char>(c);
      } else if (!current.empty()) {
        numbers.push_back({start, current});
        current.clear();
      }
    }
    if (!current.empty()) numbers.push_back({start, current});
    rows.push_back(numbers);
  }
  return rows;
}

// An English text expected at a place of the screen.
struct Place {
  int Row, Col;
  std::string Text;
};

class EnglishScreensTest : public ProcedureTest<> {
 protected:
  using Script = std::function<void()>;

  // One screen of a procedure: the keys that lead to it, whether it is the
  // last frame of the search's progress window rather than the screen the
  // run waits on, and what English shows there.
  struct Stage {
    const char* What;
    Script Keys;
    bool Progress;
    std::vector<Place> English;
  };
  struct Case {
    const char* Name;
    void (*Design)();
    std::vector<Stage> Stages;
  };

  // The values typed into the form's fields, the last one left open.
  void typeOpenForm(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Console.key(dos::CtrlHome).keys(texts[i]);
      if (i + 1 < texts.size()) Console.key(dos::Down);
    }
  }
  // The section table of "calcolo Fb...", each diameter and length.
  void typeSections(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      Console.key(dos::CtrlHome).keys(cells[i]).key(i + 1 < cells.size() ? dos::Tab : dos::Enter);
  }

  // The stage's screen in `language` (the start-up state speaks Italian).
  VideoMemory screenOf(const Case& c, const Stage& s, platform::Language language) {
    fresh();
    std::optional<test_support::InLanguage> speaking;
    if (language != platform::Language::Italian) speaking.emplace(language);
    onColourDisplay();
    tk::Input.ExitAllowed = 1;
    s.Keys();
    Console.Record = s.Progress;
    toMenu(c.Design);  // it waits for a key the script does not have
    if (!s.Progress) return Screen;
    // The last frame with the progress window's first line.
    for (auto at = Console.Shown.rbegin(); at != Console.Shown.rend(); ++at) {
      const std::string first = textAt(*at, 6, 12, 5);
      if (first == "Passo" || first == "Step ") return *at;
    }
    ADD_FAILURE() << "no progress window shown";
    return Screen;
  }
};

TEST_F(EnglishScreensTest, TheFiveProceduresInTheItalianCells) {
  const std::vector<std::string> Multiple = {"50", "35", "100", "60"};
  const std::vector<std::string> Rectangular = {"0", "120", "60"};
  const std::vector<std::string> Length = {"30", "30", "2", "300", "50", "100", "0.5"};
  const std::vector<std::string> Flared = {"50", "30", "300", "1", "100", "200", "10", "1"};
  auto form = [this](std::vector<std::string> values, double pause = 0) {
    return [this, values, pause] {
      typeOpenForm(values);
      Console.key(dos::Enter);
      if (pause > 0) Console.pause(pause);
    };
  };
  auto open = [this](std::vector<std::string> values) {
    return [this, values] { typeOpenForm(values); };
  };
  const Case cases[] = {
      {"multiple ducts",
       multipleDucts,
       {{"form",
         open(Multiple),
         false,
         {{5, 27, " MULTIPLE DUCTS  "},
          {7, 12, "Net box volume                [dmc] Vb :"},
          {13, 12, "Multiple ducts diameter        [mm] Dm :"}}},
        {"result",
         form(Multiple),
         false,
         {{7, 27, " MULTIPLE DUCTS  "},
          {8, 12, "Project  :"},
          {13, 12, "Total number of ducts             Nc :     3.00"},
          {17, 12, "Duct length                  [mm] Lv :   328.15"}}}}},
      {"rectangular section",
       rectangularSection,
       {{"form",
         open(Rectangular),
         false,
         {{5, 24, "RECTANGULAR SECTION "}, {7, 12, "Tuning duct diameter         [mm] Dt :"}}},
        {"result",
         form(Rectangular),
         false,
         {{7, 26, "RECTANGULAR SECTION "},
          {9, 12, "Duct diameter                [mm] Dt :"},
          {12, 12, "Section area                [cm²] St :"}}}}},
      {"Fb",
       computeFb,
       {{"form",
         open({"50", "2"}),
         false,
         {{5, 31, "COMPUTE Fb"}, {9, 12, "Number of duct sections             Ns  :"}}},
        {"section table",
         [this] {
           typeOpenForm({"50", "2"});
           Console.key(dos::Enter);
           // The last length left open.
           for (const char* cell : {"50", "100", "80"})
             Console.key(dos::CtrlHome).keys(cell).key(dos::Tab);
         },
         false,
         {{3, 28, "  COMPUTE Fb: duct dimensions  "},
          {4, 12, "Section no  1  diameter/length    (Dt/Lt) [mm]:"}}},
        {"result",
         [this] {
           typeOpenForm({"50", "2"});
           Console.key(dos::Enter);
           typeSections({"50", "100", "80", "150"});
         },
         false,
         {{7, 35, " SECTIONED DUCT "},
          {9, 12, "Net box volume                      [dmc] Vb  :  50.00"},
          {10, 12, "Calculated tuning frequency          [Hz] Fcal:"},
          {11, 12, "Section no  1 diameter/length    (Dt/Lt) [mm] :  50.00/ 100.00"}}}}},
      {"length",
       computeLength,
       {{"form",
         open(Length),
         false,
         {{5, 28, " COMPUTE LENGTH  "}, {19, 12, "Maximum error                   [%] EMax:"}}},
        {"progress",
         form(Length, 5),
         true,
         {{5, 16, "WORKING... "},
          {6, 12, "Step ......:   7"},
          {9, 12, "Length    1: 134.94"},
          {11, 12, "Error   [%]:"}}},
        {"result",
         form(Length, 5),
         false,
         {{7, 30, " SECTION LENGTHS "},
          {12, 12, "Number of duct sections               Ns    :   2"},
          {16, 12, "Length of section no 1           [mm] Lv( 1):"},
          {18, 12, "Maximum error                     [%] EMax  :"}}}}},
      {"flared duct",
       exponentialDuct,
       {{"form",
         open(Flared),
         false,
         {{3, 26, "     FLARED DUCT     "},
          {13, 12, "Duct height                    [mm] Ac  :"},
          {17, 12, "Panel thickness                [mm] SPan:"}}},
        {"progress", form(Flared, 2), true, {{5, 16, "WORKING... "}, {9, 12, "Min. width.:"}}},
        {"first result",
         form(Flared, 2),
         false,
         {{5, 27, "     FLARED DUCT     "},
          {13, 12, "Minimum duct width               [mm] AMin:"},
          {15, 12, "Minimum duct section            [cm²] SMin:"}}},
        {"panels",
         [this, form, Flared] {
           form(Flared, 2)();
           Console.keys("x");
         },
         false,
         {{2, 22, "     FLARED DUCT     "},
          {3, 12, "Panel height     [mm]: 100    Len.  Thick."},
          {4, 12, "Panel    no. 1         [mm] : 296    10.0"}}}}},
  };
  for (const Case& c : cases) {
    for (const Stage& s : c.Stages) {
      SCOPED_TRACE(std::string(c.Name) + ", " + s.What);
      const VideoMemory italian = screenOf(c, s, platform::Language::Italian);
      const VideoMemory english = screenOf(c, s, platform::Language::English);
      EXPECT_EQ(test_support::frameDifferences(italian, english), "") << screenText(english);
      EXPECT_EQ(numbersOf(italian), numbersOf(english))
          << screenText(italian) << screenText(english);
      for (const Place& p : s.English) test_support::expectTextIn(english, p.Row, p.Col, p.Text);
    }
  }
}

}  // namespace
}  // namespace design
