// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/console/scenario.hpp"

#include <cstddef>
#include <vector>

#include "platform/disk/disk.hpp"
#include "platform/language.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace test_support {

// Puts the platform back to a known state and turns screens and tones into text and counts that
// tests can assert on. The reset writes shared platform state, while the readers work only on the
// screens or tones passed to them. Cells are compared as code page 437 bytes and become UTF-8 only
// in the text handed back.
void PlatformState::reset() {
  platform::Screen = {};
  platform::disk::reset();
  platform::useLanguage(platform::Language::Italian);
}

namespace {

// A frame's line, a corner or a junction, a shade or a block: the cells
// that give a screen its shape.
bool shapeCell(unsigned char c) {
  // In code page 437 the shades are B0 to B2, the lines and corners B3 to DA, the blocks DB to DF.
  return c >= 0xB0 && c <= 0xDF;
}

}  // namespace

std::string frameDifferences(const platform::VideoMemory& italian,
                             const platform::VideoMemory& english) {
  std::string found;
  for (int row = 1; row <= platform::ScreenRows; ++row)
    for (int col = 1; col <= platform::ScreenCols; ++col) {
      const unsigned char a = italian.charAt(row, col), b = english.charAt(row, col);
      if ((shapeCell(a) || shapeCell(b)) && a != b)
        found += "at " + std::to_string(row) + "," + std::to_string(col) + ": " +
                 platform::cp437ToUtf8(std::string(1, static_cast<char>(a))) + " in Italian, " +
                 platform::cp437ToUtf8(std::string(1, static_cast<char>(b))) + " in English\n";
    }
  return found;
}

std::string screenText(const platform::VideoMemory& screen) {
  std::string text;
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    text += textAt(screen, row, 1, platform::ScreenCols);
    text += '\n';
  }
  return text;
}

int beepsIn(const std::vector<platform::Tone>& tones) {
  static const std::vector<platform::Tone> Music = platform::parseMusic("o4l24ao4l24g");
  int beeps = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    if (tones[i] == platform::CalculatorBeep) {
      ++beeps;
    } else if (i + 1 < tones.size() && tones[i] == Music[0] && tones[i + 1] == Music[1]) {
      ++beeps;
      // The pair is one beep, so its second tone is skipped: four tones, the music twice, count 2.
      ++i;
    } else {
      // The failure does not end the loop; later tones are still counted.
      ADD_FAILURE() << "a tone that is no beep: " << tones[i].Frequency << " Hz";
    }
  }
  return beeps;
}

}  // namespace test_support
