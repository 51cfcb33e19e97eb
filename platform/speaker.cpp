// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speaker.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// The program's note scale within octave 0, C to B (the octave that holds
// middle C is octave 2); each octave up doubles it.
constexpr double Octave0[7] = {66.0, 74.2, 82.5, 88.0, 99.0, 110.0, 123.7};

constexpr double TimerClock = 1193182.0;  // Hz, the PC's programmable interval timer
constexpr double Tempo = 120;             // quarter notes a minute
constexpr double Legato = 7.0 / 8;

// The speaker sounds the timer clock divided by a whole number, the whole
// part of clock / frequency: the pitch is the note's or a little above it.
double speakerPitch(double frequency) {
  double divisor = std::floor(TimerClock / frequency);
  return std::round(TimerClock / divisor * 10) / 10;
}

int readNumber(std::string_view music, std::size_t& i, int low, int high) {
  std::size_t start = i;
  int value = 0;
  while (i < music.size() && std::isdigit(static_cast<unsigned char>(music[i])) && i - start < 3)
    value = value * 10 + (music[i++] - '0');
  if (i == start || value < low || value > high)
    throw std::invalid_argument("bad number in music string: " + std::string(music));
  return value;
}

}  // namespace

std::vector<Tone> parseMusic(std::string_view music) {
  std::vector<Tone> tones;
  int octave = 4, length = 4;
  for (std::size_t i = 0; i < music.size();) {
    char command = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
    if (command == ' ') continue;
    if (command == 'O') {
      octave = readNumber(music, i, 0, 6);
    } else if (command == 'L') {
      length = readNumber(music, i, 1, 64);
    } else if (command >= 'A' && command <= 'G') {
      static constexpr int Degree[7] = {5, 6, 0, 1, 2, 3, 4};  // A B C D E F G
      double frequency = speakerPitch(Octave0[Degree[command - 'A']] * (1 << octave));
      double seconds = 4 * 60 / Tempo / length;
      tones.push_back({frequency, seconds, seconds * Legato});
    } else {
      throw std::invalid_argument("music string outside the supported subset: " +
                                  std::string(music));
    }
  }
  return tones;
}

void playMusic(std::string_view music) {
  platform::play(parseMusic(music));
}

bool BellPacer::ring(double now, double length) {
  if (Rung && now < QuietUntil) return false;
  Rung = true;
  QuietUntil = now + std::max(0.0, length);
  return true;
}

void calculatorBeep() {
  platform::sound(CalculatorBeep);
}

std::vector<std::int16_t> synthesize(int sampleRate, const Tone& tone) {
  if (sampleRate <= 0 || !(tone.Length >= 0) || !(tone.Sounding >= 0) || !(tone.Frequency > 0))
    throw std::invalid_argument("bad tone or sample rate");
  auto total = static_cast<std::size_t>(std::llround(tone.Length * sampleRate));
  auto sounding = std::min(
      total,
      static_cast<std::size_t>(std::llround(std::min(tone.Sounding, tone.Length) * sampleRate)));
  constexpr std::int16_t Amplitude = 8000;
  std::vector<std::int16_t> samples(total, 0);
  for (std::size_t n = 0; n < sounding; ++n) {
    // The phase in whole periods; the first half of each period is high.
    double phase = static_cast<double>(n) * tone.Frequency / sampleRate;
    samples[n] = phase - std::floor(phase) < 0.5 ? Amplitude : -Amplitude;
  }
  return samples;
}

}  // namespace platform
