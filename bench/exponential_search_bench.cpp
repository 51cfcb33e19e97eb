// The exponential duct's longest searches: time per search and per step,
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

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "common/configuration.hpp"
#include "common/real.hpp"
#include "design/exponential_duct_search.hpp"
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
  Real Vb, Fb, Lt, Lc, As, AMax, SPan, EMax;
};
// 1000 mm ducts (500 sections a step), EMax 0.1: the 300 mm example made
// 1000 mm long, and the case with the most steps found over a grid of
// volumes, tunings, heights and mouths.
const DuctCase Cases[] = {
    {"1000 mm, 50 l at 30 Hz", 50, 30, 1000, 1, 100, 200, 10, 0.1f},
    {"1000 mm, 1 l at 43 Hz", 1, 43, 1000, 1, 230, 500, 10, 0.1f},
};

void load(shell::ProjectRecord& p, const DuctCase& c) {
  p = shell::ProjectRecord{};
  p.Pi = common::toReal(4 * std::atan(1.0));
  p.Vb = c.Vb;
  p.Fb = c.Fb;
  p.Lt = c.Lt;
  p.Lc = c.Lc;
  p.As = c.As;
  p.AMax = c.AMax;
  p.SPan = c.SPan;
  p.EMax = c.EMax;
}

void perStep(benchmark::State& state, int steps) {
  state.counters["steps"] = steps;
  state.counters["per_step"] = benchmark::Counter(
      double(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The search alone, from the form's values to the panel table.
void BM_ExponentialSearch(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  auto p = std::make_unique<shell::ProjectRecord>();
  int steps = 0;
  for (auto _ : state) {
    load(*p, c);
    const design::ExponentialOutcome out = design::designExponential(*p);
    if (out.End != design::ExponentialEnd::Tuned) state.SkipWithError("the duct did not tune");
    steps = out.Steps;
    benchmark::DoNotOptimize(p->AMin);
  }
  perStep(state, steps);
  state.SetLabel(c.Label);
}

bool showsProgress(const platform::VideoMemory& s) {
  return s.charAt(6, 12) == 'P' && s.charAt(6, 13) == 'a' && s.charAt(6, 14) == 's';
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
// progress window, up to the first result waiting for a key.
void BM_ExponentialOnScreen(benchmark::State& state) {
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
    const Real values[] = {c.Vb, c.Fb, c.Lt, c.Lc, c.As, c.AMax, c.SPan, c.EMax};
    for (std::size_t i = 0; i < std::size(values); ++i)
      console.key(platform::dos::CtrlHome)
          .keys(typed(values[i]))
          .key(i + 1 < std::size(values) ? platform::dos::Down : platform::dos::Enter);
    console.pause(10);
    state.ResumeTiming();
    try {
      design::exponentialDuct();
    } catch (const platform::ScriptExhausted&) {
      // the first result waits for a key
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

BENCHMARK(BM_ExponentialSearch)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExponentialOnScreen)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
