// The length search of a two-section duct: time per search and per step,
// without any screen; and what each step changes on the screen when the
// procedure runs on a console that presents every step.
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
#include <iterator>
#include <string>

#include "common/real.hpp"
#include "design/length_duct_search.hpp"
#include "design/procedures.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "shell/errors.hpp"
#include "shell/project.hpp"
#include "toolkit/toolkit.hpp"

namespace {

using common::Real;

struct DuctCase {
  const char* Label;
  design::LengthInput In;
  design::LengthStatus Ends;
};
// The seven-step example; the longest search that tunes found over a grid
// of whole values at EMax 0.1; and the longest a form can make it run, the
// search that gives up once its shift no longer moves the lengths.
const DuctCase Cases[] = {
    {"7 steps, 30 l at 30 Hz, 300 mm", {30, 30, 300, 50, 100, 0.5f}, design::LengthStatus::Found},
    {"18 steps, 2 l at 21 Hz, 810 mm", {2, 21, 810, 1, 35, 0.1f}, design::LengthStatus::Found},
    {"26 steps, gives up, 1.5 mm", {50, 43, 1.5f, 50, 10, 1}, design::LengthStatus::Unreachable},
};

// The search alone, from the two checks to the last step.
void BM_LengthSearch(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  std::size_t steps = 0;
  for (auto _ : state) {
    const design::LengthResult r = design::searchLength(c.In);
    if (r.Status != c.Ends) state.SkipWithError("the search ended otherwise");
    steps = r.Progress.size();
    benchmark::DoNotOptimize(r.Last.L1);
  }
  state.counters["steps"] = double(steps);
  state.counters["per_step"] = benchmark::Counter(
      double(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(c.Label);
}

// The steps alone, as the procedure drives them (no vector of progress).
void BM_LengthSteps(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  long steps = 0;
  for (auto _ : state) {
    design::LengthSearch s(c.In);
    do {
      benchmark::DoNotOptimize(s.evaluate().Fcal);
      ++steps;
    } while (s.advance() == design::LengthStatus::Running);
  }
  state.counters["per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(c.Label);
}

// The progress window with the search's Esc hint under it (a message
// shown after the search clears the hint).
bool showsProgress(const platform::VideoMemory& s) {
  return s.charAt(6, 12) == 'P' && s.charAt(6, 13) == 'a' && s.charAt(6, 14) == 's' &&
         s.charAt(25, 69) == 'E';
}

class CountingConsole : public platform::ScriptedConsole {
 public:
  void present(const platform::VideoMemory& screen) override {
    ScriptedConsole::present(screen);
    if (HasLast && showsProgress(Last) && showsProgress(screen)) {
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
  platform::VideoMemory Last;
  bool HasLast = false;
  double Ahead = 0;
};

std::string typed(Real v) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// The whole procedure on the screen: the form typed, the search with its
// progress window, up to the result (or the message) waiting for a key.
void BM_LengthOnScreen(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  long presents = 0, cells = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Screen = platform::VideoMemory{};
    toolkit::resetToolkit();
    shell::resetProject();
    toolkit::Input.ExitAllowed = 1;
    CountingConsole console;
    platform::setConsole(&console);
    const design::LengthInput& in = c.In;
    const Real values[] = {in.Vb, in.Fb, 2, in.Lt, in.DMin, in.DMax, in.EMax};
    for (std::size_t i = 0; i < std::size(values); ++i)
      console.key(platform::dos::CtrlHome)
          .keys(typed(values[i]))
          .key(i + 1 < std::size(values) ? platform::dos::Down : platform::dos::Enter);
    console.pause(1);
    state.ResumeTiming();
    try {
      design::computeLength();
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
  state.SetLabel(c.Label);
}

BENCHMARK(BM_LengthSearch)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LengthSteps)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LengthOnScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
