// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace platform {

// The music strings the programs play, in the subset they use: "o" with the
// octave (0-6), "l" with the note length (1-64, 4 a quarter note), the note
// letters A-G (either case), blanks. Tempo 120 quarter notes a minute; each
// note sounds 7/8 of its length. The pitch is that of the PC speaker, whose
// timer divides 1193182 Hz by a whole number, to a tenth of a hertz:
// "o4l24ao4l24g" gives 1762.5 Hz and 1584.6 Hz, 1/12 s each. Anything else
// in the string is a programming error (std::invalid_argument).
std::vector<Tone> parseMusic(std::string_view music);

// Plays a music string through console(), in the foreground: returns when it
// has sounded.
void playMusic(std::string_view music);

// The terminal's bell has no length: it is rung and the program goes on at
// once. A sound's length is kept only as the shortest time between two
// bells, so that a run of beeps faster than their length (one per pass of a
// search) is heard as one bell, not a buzz: a sound asked before the last
// bell's length has passed is merged into it. Times in seconds on any clock
// that does not go back.
class BellPacer {
 public:
  // Whether a sound of `length` seconds asked at `now` rings the bell.
  bool ring(double now, double length);

 private:
  bool Rung = false;
  double QuietUntil = 0;
};

// The calculators' beep.
inline constexpr Tone CalculatorBeep{800.0, 0.25, 0.25};
void calculatorBeep();

// The tone as 16-bit samples: a square wave while it sounds, silence for the
// rest of its length.
std::vector<std::int16_t> synthesize(int sampleRate, const Tone& tone);

}  // namespace platform
