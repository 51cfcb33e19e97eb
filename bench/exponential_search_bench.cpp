// SPDX-License-Identifier: GPL-3.0-or-later
// The exponential duct's longest searches: time per search and per step,
// without any screen; and what each step changes on the screen when the
// procedure runs on a console that presents every step.
// (The screen cost as bench_support.hpp counts it.)
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_support.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "design/screens/procedure_screens.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"

namespace {

struct DuctCase {
  const char* Label;
  design::FlaredInputs In;
};
// 1000 mm ducts (500 sections a step), EMax 0.1: the 300 mm example made
// 1000 mm long, and the case with the most steps found over a grid of
// volumes, tunings, heights and mouths.
const DuctCase Cases[] = {
    {"1000 mm, 50 l at 30 Hz", {50, 30, 1000, 1, 100, 200, 10, 0.1f}},
    {"1000 mm, 1 l at 43 Hz", {1, 43, 1000, 1, 230, 500, 10, 0.1f}},
};

// The search alone, from the form's values to the panel table.
void BM_ExponentialSearch(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  auto p = std::make_unique<record::ProjectRecord>();
  int steps = 0;
  for (auto _ : state) {
    design::loadFlared(*p, c.In);
    const design::ExponentialOutcome out = design::designExponential(*p);
    if (out.End != design::ExponentialEnd::Tuned) state.SkipWithError("the duct did not tune");
    steps = out.Steps;
    benchmark::DoNotOptimize(p->AMin);
  }
  bench::perStep(state, steps);
  state.SetLabel(c.Label);
}

bool showsProgress(const platform::VideoMemory& s) {
  return s.charAt(6, 12) == 'P' && s.charAt(6, 13) == 'a' && s.charAt(6, 14) == 's';
}

// The whole procedure on the screen, up to the first result waiting for a
// key.
void BM_ExponentialOnScreen(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  bench::onScreen(state, showsProgress,
                  {c.In.Vb, c.In.Fb, c.In.Lt, c.In.Lc, c.In.As, c.In.AMax, c.In.SPan, c.In.EMax},
                  10, [] { design::exponentialDuct(); });
  state.SetLabel(c.Label);
}

BENCHMARK(BM_ExponentialSearch)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExponentialOnScreen)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
