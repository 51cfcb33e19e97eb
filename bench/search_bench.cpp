// SPDX-License-Identifier: GPL-3.0-or-later
// The longest searches of the calculators, without their screen: hourglass
// over a 2000 mm duct climbing in 0.05 mm steps, taperport widening its
// angle through many half-degree steps. Reported per search and per pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "hourglass/search.hpp"
#include "taperport/search.hpp"

namespace {

void perPass(benchmark::State& state, long passes) {
  state.counters["passes"] = double(passes);
  state.counters["per_pass"] = benchmark::Counter(
      double(passes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct HourglassCase {
  hourglass::FirstGroup Group;
  common::Real Lmax, Lc;
};
// The worked example (500 mm, 16 passes) and a 2000 mm duct whose tuning
// starts far below the band: some 2300 passes of 0.05 mm.
const HourglassCase HourglassCases[] = {
    {{35, 60, 250, 6}, 500, 200},
    {{40, 50, 200, 5}, 2000, 100},
};

void BM_HourglassSearch(benchmark::State& state) {
  const HourglassCase& c = HourglassCases[state.range(0)];
  const hourglass::Design d{c.Group.Fb, c.Group.Vb, hourglass::optimalDuct(c.Group).Dopt,
                            c.Lmax,     c.Lc,       60};
  static hourglass::Profile prof;
  long passes = 0;
  for (auto _ : state) {
    const hourglass::Result r = hourglass::search(d, prof);
    passes = r.Passes;
    benchmark::DoNotOptimize(r.Dmin);
  }
  perPass(state, passes);
  state.SetLabel(std::to_string(int(c.Lmax)) + " mm");
}

struct TaperportCase {
  common::Real Fb, Vb, Dw, Xw, Angle, Lmax;
};
// The second worked example (2 to 5 degrees over 250 mm) and two searches
// that widen from 0.5 degree: to 24 degrees over 300 mm, to 7.5 over 1000 mm.
const TaperportCase TaperportCases[] = {
    {30, 40, 200, 4, 2, 250},
    {30, 100, 400, 12, 0.5f, 300},
    {25, 200, 450, 14, 0.5f, 1000},
};

void BM_TaperportSearch(benchmark::State& state) {
  const TaperportCase& c = TaperportCases[state.range(0)];
  const taperport::Design d{c.Fb,    c.Vb,   taperport::optimalDuct(c.Fb, c.Vb, c.Dw, c.Xw).Dopt,
                            c.Angle, c.Lmax, 50};
  static taperport::Profile prof;
  long passes = 0;
  common::Real angle = 0;
  for (auto _ : state) {
    taperport::Carry carry;
    const taperport::Result r = taperport::search(d, prof, carry);
    passes = r.Passes;
    angle = r.Angle;
    benchmark::DoNotOptimize(r.Dmin);
  }
  perPass(state, passes);
  char label[64];
  std::snprintf(label, sizeof label, "%.0f mm, %.1f to %.1f deg", double(c.Lmax), double(c.Angle),
                double(angle));
  state.SetLabel(label);
}

BENCHMARK(BM_HourglassSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaperportSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
