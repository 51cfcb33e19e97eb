// SPDX-License-Identifier: GPL-3.0-or-later
// The design at power: the whole grid of one design (241 frequencies, each
// the driver and box worked out in complex numbers, and the figures), and
// the plot of one curve in the largest window's inside. No screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "design/procedures/at_power.hpp"
#include "design/procedures/power_plot.hpp"

namespace {

// The worked example's woofer and flared duct at 100 W.
constexpr design::PowerInputs EightInch = {30, 0.40f, 4.0f,   50,     6.0f,  170,
                                           5,  50,    33.71f, 41.50f, 22.4f, 100};

void BM_Grid(benchmark::State& state) {
  for (auto _ : state) {
    const design::AtPower r = design::atPower(EightInch);
    benchmark::DoNotOptimize(r);
  }
  state.counters["points"] = design::PowerGridPoints;
  state.counters["per_point"] =
      benchmark::Counter(design::PowerGridPoints, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// Each curve in 77 x 19 cells, the cursor at its peak.
void BM_Plot(benchmark::State& state) {
  const auto curve = static_cast<design::PlotCurve>(state.range(0));
  const design::AtPower r = design::atPower(EightInch);
  const std::vector<common::Real> marks = design::plotMarks(curve, r.C, EightInch.Xmax);
  for (auto _ : state) {
    const design::Plot p = design::plotOf(r.Curve, curve, marks, 77, 19, design::CursorAtPeak);
    benchmark::DoNotOptimize(p);
  }
  static const char* const Names[] = {"air speed", "excursion", "SPL"};
  state.SetLabel(Names[state.range(0)]);
}

BENCHMARK(BM_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
