// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every scenario test shares, on the platform alone: a fixture that
// runs a program, or a part of one, on a scripted console from the start-up
// state, a scripted console that can keep every screen it was shown, and
// readers of the video memory for assertions and for readable failure
// messages. The layers above bring their own state to put back (the State
// parameter of ScenarioTest); tunedport's whole state is the program test
// support's (tests/support/program).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/scripted_console.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace test_support {

// The platform's state as at start-up: a blank screen, drive C: back on the
// host root. A layer above puts back its own state and then this one, in a
// struct of the same shape.
struct PlatformState {
  static void reset();
};

// The scripted console, also keeping every screen it was shown while Record
// is set. Its clock moves on at each look, so that every progress refresh
// of a search is presented and can be checked.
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
inline void expectTextIn(const platform::VideoMemory& screen, int row, int col,
                         std::string_view text) {
  EXPECT_EQ(textAt(screen, row, col, static_cast<int>(platform::cp437(text).size())), text)
      << "at " << row << "," << col;
}
// A label followed by a number close to `value`.
inline void expectNumber(int row, int col, std::string_view label, double value, double within) {
  const std::string text = restOfRow(row, col);
  ASSERT_EQ(text.substr(0, label.size()), label) << "at " << row << "," << col;
  EXPECT_NEAR(std::stod(text.substr(label.size())), value, within)
      << "at " << row << "," << col << ": " << text;
}
inline bool blank(int row, int col, int length) {
  return textAt(row, col, length) == std::string(static_cast<std::size_t>(length), ' ');
}
inline unsigned char attr(int row, int col) {
  return platform::Screen.attrAt(row, col);
}
// True when every cell of the run has the attribute.
inline bool attrs(int row, int col, int count, unsigned char expected) {
  for (int c = col; c < col + count; ++c)
    if (attr(row, c) != expected) return false;
  return true;
}
inline std::string repeat(std::string_view text, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += text;
  return s;
}
inline std::string dump() {
  return platform::screenDump();
}

// The cells where two screens of the same moment, one in Italian and one
// in English, differ in their shape (frames, rules, shades, blocks), as
// lines to read; empty when every frame cell is where the Italian one is.
std::string frameDifferences(const platform::VideoMemory& italian,
                             const platform::VideoMemory& english);
// A whole screen as UTF-8 text, a row a line (for failure messages).
std::string screenText(const platform::VideoMemory& screen);

// The language put in force for a test's scope; Italian again after it
// (the start-up state puts Italian back as well).
class InLanguage {
 public:
  explicit InLanguage(platform::Language language) {
    EXPECT_TRUE(platform::useLanguage(language)) << "no catalogue beside the test program";
  }
  ~InLanguage() { platform::useLanguage(platform::Language::Italian); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

// How many beeps the tones make: the calculators' one tone, or tunedport's
// music string of two. Any other tone fails the test.
int beepsIn(const std::vector<platform::Tone>& tones);

// A program, or a part of one, run on a scripted console from the start-up
// state of State (State::reset()); the state is put back afterwards too.
template <class ConsoleType = platform::ScriptedConsole, class State = PlatformState>
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State::reset();
    Console = ConsoleType();
    platform::setConsole(&Console);
  }
  void TearDown() override {
    platform::setConsole(nullptr);
    State::reset();
  }

  // A new console and the start-up state, for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
  }

  // Runs f until it returns (true) or waits for a key the script does not
  // have (false).
  template <class F>
  static bool run(F&& f) {
    try {
      f();
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }
  template <class F>
  static void runScript(F&& f) {
    run(std::forward<F>(f));
  }

  // The cells from (row, col) on, as UTF-8, and their attributes.
  static std::string cells(int row, int col, int count) { return textAt(row, col, count); }
  static unsigned char attr(int row, int col) { return test_support::attr(row, col); }
  static bool attrs(int row, int col, int count, unsigned char expected) {
    return test_support::attrs(row, col, count, expected);
  }

  // The cursor where the program waited for the answer to a prompt when the
  // script ran out.
  static void expectAskedAt(int row, int col) {
    EXPECT_EQ(platform::Screen.CursorRow, row) << platform::screenDump();
    EXPECT_EQ(platform::Screen.CursorCol, col) << platform::screenDump();
  }

  // Every tone, as frequencies.
  std::vector<double> frequencies() const {
    std::vector<double> f;
    for (const platform::Tone& t : Console.Tones) f.push_back(t.Frequency);
    return f;
  }
  int beeps() const { return beepsIn(Console.Tones); }

  ConsoleType Console;
};

}  // namespace test_support
