#pragma once

// Runs a calculator on the scripted console and reads its screen back, for
// the scenario tests of the three programs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/scripted_console.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace calculators_test {

// The scripted console, also keeping every screen it was shown. Its clock
// moves on at each look, so that every progress refresh of a search is
// presented and can be checked.
class RecordingConsole : public platform::ScriptedConsole {
 public:
  void present(const platform::VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    // A screen shown again unchanged (before a beep, say) is no new screen.
    if (Record && (Shown.empty() || !(Shown.back() == screen))) Shown.push_back(screen);
  }
  double secondsSinceMidnight() override {
    Ahead += 1.0 / 30;
    return now() + Ahead;
  }
  bool Record = false;
  std::vector<platform::VideoMemory> Shown;

 private:
  double Ahead = 0;
};

// A text expected at its place on the screen.
struct Text {
  int Row, Col;
  std::string Shown;
};

// The text of `length` cells from row, col (UTF-8) of a screen.
inline std::string textAt(const platform::VideoMemory& screen, int row, int col, int length) {
  std::string bytes;
  for (int c = col; c < col + length && c <= platform::ScreenCols; ++c)
    bytes += static_cast<char>(screen.charAt(row, c));
  return platform::cp437ToUtf8(bytes);
}
inline std::string textAt(int row, int col, int length) {
  return textAt(platform::Screen, row, col, length);
}
// The text from row, col to the end of the row.
inline std::string restOfRow(int row, int col) {
  return textAt(row, col, platform::ScreenCols - col + 1);
}
// What a text looks like written at its place: the same text.
inline void expectText(int row, int col, std::string_view text) {
  EXPECT_EQ(textAt(row, col, static_cast<int>(platform::cp437(text).size())), text)
      << "at " << row << "," << col << "\n"
      << platform::screenDump();
}
// A label followed by a number close to `value`.
inline void expectNumber(int row, int col, std::string_view label, double value, double within) {
  const std::string text = restOfRow(row, col);
  ASSERT_EQ(text.substr(0, label.size()), label) << "at " << row << "," << col;
  EXPECT_NEAR(std::stod(text.substr(label.size())), value, within)
      << "at " << row << "," << col << ": " << text;
}
inline void expectTextIn(const platform::VideoMemory& screen, int row, int col,
                         std::string_view text) {
  EXPECT_EQ(textAt(screen, row, col, static_cast<int>(platform::cp437(text).size())), text)
      << "at " << row << "," << col;
}
inline bool blank(int row, int col, int length) {
  return textAt(row, col, length) == std::string(static_cast<std::size_t>(length), ' ');
}

class CalculatorScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen = {};
    platform::setConsole(&Keys);
  }
  void TearDown() override {
    platform::setConsole(nullptr);
    platform::Screen = {};
  }

  // A new console and a blank screen, for the next case of a table.
  void fresh() {
    Keys = RecordingConsole();
    SetUp();
  }

  // Runs the program until it ends (true) or waits for a key the script
  // does not have (false).
  bool run(const std::function<void()>& program) {
    try {
      program();
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }

  // The cursor where the program waited for the answer to a prompt when the
  // script ran out.
  void expectAskedAt(int row, int col) {
    EXPECT_EQ(platform::Screen.CursorRow, row) << platform::screenDump();
    EXPECT_EQ(platform::Screen.CursorCol, col) << platform::screenDump();
  }

  int beeps() const {
    int n = 0;
    for (const platform::Tone& t : Keys.Tones) n += t == platform::CalculatorBeep;
    EXPECT_EQ(n, static_cast<int>(Keys.Tones.size())) << "a tone that is not the beep";
    return n;
  }

  RecordingConsole Keys;
};

}  // namespace calculators_test
