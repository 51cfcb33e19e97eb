// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/console/scenario.hpp"

#include <cstddef>
#include <vector>

#include "platform/disk/disk.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace test_support {

void PlatformState::reset() {
  platform::Screen = {};
  platform::disk::reset();
}

int beepsIn(const std::vector<platform::Tone>& tones) {
  static const std::vector<platform::Tone> Music = platform::parseMusic("o4l24ao4l24g");
  int beeps = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    if (tones[i] == platform::CalculatorBeep) {
      ++beeps;
    } else if (i + 1 < tones.size() && tones[i] == Music[0] && tones[i + 1] == Music[1]) {
      ++beeps;
      ++i;
    } else {
      ADD_FAILURE() << "a tone that is no beep: " << tones[i].Frequency << " Hz";
    }
  }
  return beeps;
}

}  // namespace test_support
