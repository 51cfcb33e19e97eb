// SPDX-License-Identifier: GPL-3.0-or-later
// The length search of a two-section duct: time per search and per step,
// without any screen; and what each step changes on the screen when the
// procedure runs on a console that presents every step.
// (The screen cost as bench_support.hpp counts it.)
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/bench_support.hpp"
#include "design/procedures/length_duct.hpp"
#include "design/screens/procedure_screens.hpp"
#include "platform/video_memory.hpp"

namespace {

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
  bench::perStep(state, double(steps));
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

// The whole procedure on the screen, two sections, up to the result (or
// the message) waiting for a key.
void BM_LengthOnScreen(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  const design::LengthInput& in = c.In;
  bench::onScreen(state, showsProgress, {in.Vb, in.Fb, 2, in.Lt, in.DMin, in.DMax, in.EMax}, 1,
                  [] { design::computeLength(); });
  state.SetLabel(c.Label);
}

BENCHMARK(BM_LengthSearch)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LengthSteps)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LengthOnScreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
