// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/video_memory.hpp"

namespace platform {

// A sound of the PC speaker: its pitch, the time it takes, and how much of
// that time it sounds (the rest is silence, the 1/8 that separates notes).
struct Tone {
  double Frequency;  // Hz
  double Length;     // seconds
  double Sounding;   // seconds, <= Length
  friend bool operator==(const Tone&, const Tone&) = default;
};

enum class EndMode {
  LeaveScreen,  // the last screen stays readable in the terminal, the prompt below it
  ClearScreen,  // the terminal is left clean
};

// The end of a console's input: no failure of the program but the end of
// its run, as when a test's key script is used up. The programs' handlers,
// which take every failure, let it through.
class InputEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "the console's input has ended"; }
};

// A pollKey timeout that never runs out.
inline constexpr int WaitForever = -1;

// What the PC gives a program besides its memory: a display for the video
// memory, the keyboard, the clock and the speaker.
class Console {
 public:
  virtual ~Console() = default;
  // Shows the screen; only cells changed since the last call reach the device.
  virtual void present(const VideoMemory& screen) = 0;
  // The next key as DOS bytes (platform/keys.hpp), or "" when none came within
  // timeoutMs. Blocks in the kernel for at most timeoutMs: 0 does not wait,
  // WaitForever waits for a key.
  virtual std::string pollKey(int timeoutMs) = 0;
  virtual double secondsSinceMidnight() = 0;  // fractional
  virtual std::string timeOfDay() = 0;        // "hh:mm:ss"
  // A fixed wait; the screen stays as last presented.
  virtual void wait(double seconds) = 0;
  // Sounds the tone. A device that can time it (the scripted console's
  // clock) counts its whole Length; the terminal's bell has no length and
  // returns at once.
  virtual void sound(const Tone& tone) = 0;
  // Tones that follow each other as one sound (a music string). A device
  // that cannot play pitches may treat them as one sound of their summed
  // length; by default each is sounded in turn.
  virtual void play(const std::vector<Tone>& tones) {
    for (const Tone& tone : tones) sound(tone);
  }
  // The program ends: the device is put back as the program found it.
  virtual void finish(EndMode mode) = 0;
};

// The console in use; a program sets it once at start, a test per test.
// Using console() before any is set throws std::logic_error.
Console& console();
void setConsole(Console* c);

// What the programs call, never the console's own members: each presents
// Screen first, so that what the program drew is on the display before the
// program waits, for a key or for a fixed time. A sound makes no wait: it
// presents as refresh() does, at most about 60 times a second, since a
// search may beep at every pass. The scripted and the terminal console so
// behave alike.
std::string pollKey(int timeoutMs);
void wait(double seconds);
void sound(const Tone& tone);
void play(const std::vector<Tone>& tones);

// For long computations that print progress: presents Screen, at most about
// 60 times a second.
void refresh();

// For long computations that the user may stop: the key typed meanwhile, or
// "" at once when there is none. It does not present: the computation shows
// its progress with refresh().
std::string keyDuringWork();

}  // namespace platform
