#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/configuration.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit::testing {

// A blank screen, the toolkit and the configuration at their start-up values,
// and a scripted console with the clock at 10:00:00.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen = {};
    resetToolkit();
    common::Config = {};
    Console = platform::ScriptedConsole();
    platform::setConsole(&Console);
  }
  void TearDown() override {
    platform::setConsole(nullptr);
    resetToolkit();
    common::Config = {};
    platform::Screen = {};
  }

  // The cells from (row, col) on, as UTF-8.
  static std::string cells(int row, int col, int count) {
    std::string bytes;
    for (int c = col; c < col + count; ++c)
      bytes += static_cast<char>(platform::Screen.charAt(row, c));
    return platform::cp437ToUtf8(bytes);
  }
  static unsigned char attr(int row, int col) { return platform::Screen.attrAt(row, col); }
  // True when every cell of the run has the attribute.
  static bool attrs(int row, int col, int count, unsigned char expected) {
    for (int c = col; c < col + count; ++c)
      if (attr(row, c) != expected) return false;
    return true;
  }
  // Runs f until it returns or the key script runs out.
  template <class F>
  static void runScript(F&& f) {
    try {
      f();
    } catch (const platform::ScriptExhausted&) {
    }
  }
  // Every tone, as frequencies.
  std::vector<double> frequencies() const {
    std::vector<double> f;
    for (const platform::Tone& t : Console.Tones) f.push_back(t.Frequency);
    return f;
  }
  std::size_t beeps() const { return Console.Tones.size() / 2; }

  platform::ScriptedConsole Console;
};

inline std::string repeat(std::string_view text, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += text;
  return s;
}

inline std::string dump() {
  return platform::screenDump();
}

}  // namespace toolkit::testing
