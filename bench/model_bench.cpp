// SPDX-License-Identifier: GPL-3.0-or-later
// The chain tuning, stepwise with its 32-bit stores and checks, beside a
// plain loop over the closed form, per section, on a short and a long chain.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>

#include "model/tuning.hpp"

namespace {

using model::Real;

struct Lists {
  std::array<Real, model::MaxSections + 1> D{}, L{}, F{};
  Lists() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(20, 200), l(1, 50);
    for (int i = 1; i <= model::MaxSections; ++i) D[i] = d(rng), L[i] = l(rng);
  }
};

// Reported as seconds per section (the "n" prefix: nanoseconds).
void perSection(benchmark::State& state) {
  state.counters["per_section"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_ChainTuning(benchmark::State& state) {
  static Lists lists;
  const Real n = Real(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::chainTuning(50, n, lists.D, lists.L, lists.F));
    benchmark::ClobberMemory();
  }
  perSection(state);
}

void BM_ClosedFormLoop(benchmark::State& state) {
  static Lists lists;
  const int n = int(state.range(0));
  for (auto _ : state) {
    double m = 0.85 / lists.D[1];
    for (int i = 1; i <= n; ++i) m += lists.L[i] / (double(lists.D[i]) * lists.D[i]);
    benchmark::DoNotOptimize(std::sqrt(2363.0 / 50 / m));
  }
  perSection(state);
}

BENCHMARK(BM_ChainTuning)->Arg(16)->Arg(500);
BENCHMARK(BM_ClosedFormLoop)->Arg(16)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
