// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the design searches' benchmarks share: the per-step counters of a
// search, and a procedure run on a scripted screen from its typed form to
// the first key it waits for, with what each step changes on the screen.
//
// Screen cost: the procedure runs on a scripted console whose clock moves
// on 1/30 s at every look, so that every step's progress lines are
// presented (the terminal presents at most 60 times a second, so real runs
// send less). Each present is compared with the one before it, cell by
// cell: "cells" is the number of cells that differ, "runs" the number of
// stretches of adjacent changed cells on a row. The terminal sends only
// changed cells; "bytes" estimates what it writes for them: one byte per
// cell (the progress lines are ASCII) and, per run, a cursor move and a
// colour change (8 + 12 bytes at most: ESC [ rr ; cc H and ESC [ 0 ; 3x ; 4x m).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/real.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "toolkit/toolkit.hpp"

namespace bench {

// The steps of one search, and the time of one step.
inline void perStep(benchmark::State& state, double steps) {
  state.counters["steps"] = steps;
  state.counters["per_step"] = benchmark::Counter(
      steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Whether a screen shows a step of the search.
using ProgressShown = bool (*)(const platform::VideoMemory&);

// Counts what changed from one present to the next while both show a step.
class CountingConsole : public platform::ScriptedConsole {
 public:
  explicit CountingConsole(ProgressShown showsProgress) : ShowsProgress(showsProgress) {}

  void present(const platform::VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    if (HasLast && ShowsProgress(Last) && ShowsProgress(screen)) {
      ++StepPresents;
      for (int row = 1; row <= platform::ScreenRows; ++row) {
        bool inRun = false;
        for (int col = 1; col <= platform::ScreenCols; ++col) {
          const bool changed = !(screen.at(row, col) == Last.at(row, col));
          if (changed) ++Cells;
          if (changed && !inRun) ++Runs;
          inRun = changed;
        }
      }
    }
    Last = screen;
    HasLast = true;
  }
  double secondsSinceMidnight() override {
    Ahead += 1.0 / 30;
    return now() + Ahead;
  }
  long StepPresents = 0, Cells = 0, Runs = 0;

 private:
  ProgressShown ShowsProgress;
  platform::VideoMemory Last;
  bool HasLast = false;
  double Ahead = 0;
};

// A form's value as typed.
inline std::string typed(common::Real v) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// The whole procedure on the screen: the form's values typed, a pause of
// `pause` seconds for the search to run in, the search with its progress
// window, up to the result (or a message) waiting for a key.
template <class Procedure>
void onScreen(benchmark::State& state, ProgressShown showsProgress,
              std::initializer_list<common::Real> values, double pause, Procedure procedure) {
  long presents = 0, cells = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Screen = platform::VideoMemory{};
    toolkit::resetToolkit();
    record::resetProject();
    toolkit::Input.ExitAllowed = 1;
    CountingConsole console(showsProgress);
    platform::setConsole(&console);
    std::size_t i = 0;
    for (const common::Real v : values)
      console.key(platform::dos::CtrlHome)
          .keys(typed(v))
          .key(++i < values.size() ? platform::dos::Down : platform::dos::Enter);
    console.pause(pause);
    state.ResumeTiming();
    try {
      procedure();
    } catch (const platform::ScriptExhausted&) {
      // the result, or the message, waits for a key
    } catch (const shell::ReturnToMenu&) {
      state.SkipWithError("the procedure went back to the menu");
    }
    state.PauseTiming();
    presents = console.StepPresents;
    cells = console.Cells;
    runs = console.Runs;
    platform::setConsole(nullptr);
    state.ResumeTiming();
  }
  const double n = presents > 0 ? double(presents) : 1;
  state.counters["step_presents"] = double(presents);
  state.counters["cells_per_step"] = double(cells) / n;
  state.counters["runs_per_step"] = double(runs) / n;
  state.counters["bytes_per_step"] = (double(cells) + 20.0 * double(runs)) / n;
}

}  // namespace bench
