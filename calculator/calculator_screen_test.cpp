// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/calculator_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculator {
namespace {

using platform::rowText;
using platform::Screen;

using CalculatorScreenTest = test_support::ScenarioTest<>;

TEST_F(CalculatorScreenTest, TitleBlockFramesColumnsOneTo79) {
  Screen.at(10, 10) = platform::makeCell('x', 0x1E);
  drawTitleBlock("CALCOLO", 0x71);
  const std::string top = "┌" + [] {
    std::string s;
    for (int i = 0; i < 77; ++i) s += "─";
    return s;
  }() + "┐ ";
  EXPECT_EQ(rowText(1), top);
  EXPECT_EQ(rowText(2), "│" + std::string(35, ' ') + "CALCOLO" + std::string(35, ' ') + "│ ");
  EXPECT_EQ(rowText(3).substr(0, 3), "└");
  EXPECT_EQ(rowText(3).substr(rowText(3).size() - 4), "┘ ");
  for (int row = 1; row <= 3; ++row) {
    for (int col = 1; col <= 79; ++col) ASSERT_EQ(Screen.attrAt(row, col), TitleAttr) << col;
    EXPECT_EQ(Screen.attrAt(row, 80), 0x71);
  }
  EXPECT_EQ(Screen.at(10, 10), platform::makeCell(' ', 0x71)) << "cleared in the given colours";
}

TEST_F(CalculatorScreenTest, NumberFieldsRoundAndRightAlign) {
  writeNumber(5, 40, "Freq  calcolata    = ####.## Hz ", 35.1748f, 7);
  writeNumber(6, 40, "Er = ###.## %", -0.3891f, 7);
  writeNumber(7, 40, "X ##.# ", 1234.5f, 7);
  EXPECT_EQ(rowText(5).substr(39), "Freq  calcolata    =   35.17 Hz " + std::string(9, ' '));
  EXPECT_EQ(rowText(6).substr(39, 13), "Er =  -0.39 %");
  EXPECT_EQ(rowText(7).substr(39, 10), "X %1234.5 ");
}

TEST_F(CalculatorScreenTest, AResultTooWideForItsRoomHidesOnlyItsValue) {
  const ResultLine lines[] = {
      {5, 40, "Freq  calcolata    = ####.## Hz ", 1e12f, 32, "frequenza"},
      {6, 40, "Errore ottenuto    = ####.## (%)", 0.5f, 32, "errore"},
      {7, 3, "Lato = .## mm", 1234, 13, "lato"},     // a field that starts at its point
      {8, 3, "Lato = ###.# mm", 12345, 20, "lato"},  // wider than its field, yet in its room
  };
  writeResults(lines, 7);
  EXPECT_EQ(rowText(5).substr(39, 32), "Freq  calcolata    = %       Hz ");
  EXPECT_EQ(rowText(6).substr(39, 32), "Errore ottenuto    =    0.50 (%)");
  EXPECT_EQ(rowText(7).substr(2, 13), "Lato = %   mm");
  EXPECT_EQ(rowText(8).substr(2, 18), "Lato = %12345.0 mm");
}

TEST_F(CalculatorScreenTest, ValueIsTheLeadingNumberOfTheEntry) {
  ValueEntry entry(7, 12, 3);
  Console.keys("12.5 mm\r").keys("\r").keys("abc\r").keys("-5\r");
  EXPECT_EQ(entry.ask(5, 3, "Frequenza di accordo      (Hz) "), 12.5f);
  EXPECT_EQ(rowText(5).substr(0, 41), "  Frequenza di accordo      (Hz) 12.5 mm ");
  EXPECT_EQ(entry.ask(6, 3, "A "), 0);
  EXPECT_EQ(entry.ask(7, 3, "B "), 0);
  EXPECT_EQ(entry.ask(8, 3, "C "), -5);
  EXPECT_TRUE(Console.Tones.empty());
}

TEST_F(CalculatorScreenTest, RefusedValueBeepsSaysWhyAndAsksAgainOnAWipedAnswer) {
  ValueEntry entry(7, 12, 3);
  const ValueCheck positive = [](Real& v) -> std::optional<Refusal> {
    if (v > 0) return std::nullopt;
    return Refusal{"Il valore deve essere maggiore di zero"};
  };
  Console.keys("-123456\r");
  EXPECT_THROW(entry.ask(6, 3, "Volume da accordare       (L.) ", positive),
               platform::ScriptExhausted);
  EXPECT_EQ(Console.Tones.size(), 1u);
  EXPECT_EQ(rowText(12).substr(0, 40), "  Il valore deve essere maggiore di zero");
  EXPECT_EQ(rowText(6), "  Volume da accordare       (L.) " + std::string(47, ' '))
      << "answer wiped";

  // A number too long for a 32-bit real is refused by the entry itself; the
  // message follows the latest refusal and goes once a value is taken.
  SetUp();
  Console.Tones.clear();
  ValueEntry again(7, 12, 3);
  Console.keys("0\r").keys(std::string(40, '9') + "\r").keys("50\r");
  EXPECT_EQ(again.ask(6, 3, "V ", positive), 50);
  EXPECT_EQ(Console.Tones.size(), 2u);
  EXPECT_EQ(rowText(6).substr(0, 8), "  V 50  ");
  EXPECT_EQ(rowText(12), std::string(80, ' '));
}

TEST_F(CalculatorScreenTest, CheckMayReplaceTheValueOrRefuseWithTheBeepAlone) {
  ValueEntry entry(0x71, 10, 3);
  const ValueCheck notZero = [](Real& v) -> std::optional<Refusal> {
    if (v == 0) return Refusal{};
    return std::nullopt;
  };
  const ValueCheck defaultTwo = [](Real& v) -> std::optional<Refusal> {
    if (v == 0) v = 2;
    return std::nullopt;
  };
  Console.keys("\r0\r-5\r").keys("0\r");
  EXPECT_EQ(entry.ask(5, 3, "Ds? ", notZero), -5);
  EXPECT_EQ(Console.Tones.size(), 2u);
  EXPECT_EQ(rowText(10), std::string(80, ' '));
  EXPECT_EQ(entry.ask(9, 3, "A ", defaultTwo), 2);
  EXPECT_EQ(Screen.attrAt(5, 7), 0x71);
}

// A long answer runs on over the rows below: once entered, every cell it
// covered there is as it was before, the line kept below it included; a
// refused one is given back whole and its reason stays readable even where
// the answer ran over the message row.
TEST_F(CalculatorScreenTest, LongAnswerGivesBackTheCellsItRanOver) {
  platform::writeText(6, 3, "Volume da accordare       (L.) 50", 0x1E);
  platform::writeText(14, 3, "Diam ottimale mm   99.58", 7);
  const platform::VideoMemory before = Screen;
  ValueEntry entry(7, 12, 3);
  const std::string longAnswer = "1" + std::string(254, 'x');  // from column 34 into row 8
  Console.keys(std::string(300, 'y')).key(platform::dos::Esc).keys(longAnswer + "\r");
  EXPECT_EQ(entry.ask(5, 3, std::string(31, '.')), 1);
  EXPECT_EQ(rowText(5), "  " + std::string(31, '.') + "1" + std::string(46, 'x'));
  for (int row = 6; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(Screen.at(row, col), before.at(row, col)) << row << "," << col;
  entry.clearAnswer(5, 3);
  EXPECT_EQ(rowText(5), "  " + std::string(31, '.') + std::string(47, ' '));

  fresh();
  platform::writeText(14, 3, "Diam ottimale mm   99.58", 7);
  const platform::VideoMemory kept = Screen;
  ValueEntry again(7, 12, 3);
  const ValueCheck positive = [](Real& v) { return mustBePositive(v); };
  Console.keys("-5" + std::string(253, 'x') + "\r");  // from row 11 over the message row 12
  EXPECT_THROW(again.ask(11, 3, "Altezza costante rettang  (mm) ", positive),
               platform::ScriptExhausted);
  EXPECT_EQ(rowText(12).substr(0, 40), "  Il valore deve essere maggiore di zero");
  EXPECT_EQ(rowText(11), "  Altezza costante rettang  (mm) " + std::string(47, ' '));
  for (int row = 13; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(Screen.at(row, col), kept.at(row, col)) << row << "," << col;
}

// The number at the start of the entry takes its exponent; one that does not
// fit a 32-bit real is refused as too large.
TEST_F(CalculatorScreenTest, EntryWithAnExponent) {
  struct Case {
    const char* Typed;
    Real Value;
  };
  const Case cases[] = {{"5e1", 50},       {"1.5E+2", 150},    {"4.7e-3 mH", 4.7e-3f},
                        {"5e", 5},         {"5e+ Hz", 5},      {"2E3L", 2000},
                        {"-1e-2", -0.01f}, {"3.4e38", 3.4e38f}};
  for (const Case& c : cases) {
    fresh();
    ValueEntry entry(7, 12, 3);
    Console.keys(std::string(c.Typed) + "\r");
    EXPECT_EQ(entry.ask(5, 3, "V "), c.Value) << c.Typed;
    EXPECT_TRUE(Console.Tones.empty()) << c.Typed;
  }
  for (const char* tooLarge : {"1e40", "-1e39", "1e400"}) {
    fresh();
    ValueEntry entry(7, 12, 3);
    Console.keys(std::string(tooLarge) + "\r7\r");
    EXPECT_EQ(entry.ask(5, 3, "V "), 7) << tooLarge;
    EXPECT_EQ(Console.Tones.size(), 1u) << tooLarge;
  }
}

// Each look for Esc moves the scripted clock on by 0.01 s: the hint comes
// with the look after a second, stands until the search ends, and the
// cells under it come back as they were; Esc still stops the search.
TEST_F(CalculatorScreenTest, ALongSearchSaysHowEscStopsItUntilItEnds) {
  platform::writeText(25, 1, "riga 25 del programma", 0x1E);
  const std::string before = rowText(25);
  Console.pause(10).key(platform::dos::Esc);
  int looks = 0;
  {
    SearchWatch watch(7);
    while (!watch.hintShown()) {
      EXPECT_FALSE(watch.stopAsked());
      ++looks;
    }
    EXPECT_EQ(rowText(25).substr(0, SearchHint.size()), SearchHint);
    EXPECT_EQ(Screen.attrAt(25, 1), 7);
    EXPECT_EQ(rowText(25).substr(SearchHint.size()), before.substr(SearchHint.size()));
    while (!watch.stopAsked()) {
    }
    EXPECT_EQ(rowText(25).substr(0, SearchHint.size()), SearchHint) << "up to the end";
  }
  EXPECT_GE(looks, 100);
  EXPECT_LE(looks, 102);
  EXPECT_EQ(rowText(25), before);
  EXPECT_EQ(Screen.attrAt(25, 1), 0x1E);

  // A search that ends within the second leaves row 25 alone.
  Console.keys("x").pause(10);
  {
    SearchWatch watch(7);
    EXPECT_FALSE(watch.stopAsked());
    watch.end();
  }
  EXPECT_EQ(rowText(25), before);
}

}  // namespace
}  // namespace calculator
