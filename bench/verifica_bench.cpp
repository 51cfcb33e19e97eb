// SPDX-License-Identifier: GPL-3.0-or-later
// The flared duct's correction for its stack of panels: time per
// correction (halving steps on the centre, each a panel table and the
// stack's mass as built) and per stack tried, and the verifica of the design
// beside it. No screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/bench_support.hpp"
#include "design/procedures/as_built.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/exponential_duct_testing.hpp"
#include "design/procedures/verifica.hpp"
#include "record/project.hpp"

namespace {

struct DuctCase {
  const char* Label;
  design::FlaredInputs In;
};
// The duct the design is shown with (16 panels); the same at EMax 0.1;
// 19 panels for 20 Hz, corrected to a narrower centre; and one the stack as
// built cannot tune, where every halving step is taken.
const DuctCase Cases[] = {
    {"16 panels, EMax 1", {50, 30, 300, 1, 100, 200, 10, 1}},
    {"16 panels, EMax 0.1", {50, 30, 300, 1, 100, 200, 10, 0.1f}},
    {"19 panels, 20 Hz, EMax 0.1", {50, 20, 300, 1, 100, 200, 10, 0.1f}},
    {"20 panels, 16 Hz: not found", {50, 16, 300, 1, 100, 200, 10, 1}},
};

std::unique_ptr<record::ProjectRecord> designed(const DuctCase& c) {
  auto p = std::make_unique<record::ProjectRecord>();
  design::loadFlared(*p, c.In);
  if (design::designExponential(*p).End != design::ExponentialEnd::Tuned) return nullptr;
  p->ProjectType = 5;
  return p;
}

void BM_Correction(benchmark::State& state) {
  const DuctCase& c = Cases[state.range(0)];
  const auto p = designed(c);
  if (!p) {
    state.SkipWithError("the design did not tune");
    return;
  }
  int stacks = 0;  // a correction not found does not say how many it tried
  for (auto _ : state) {
    const std::optional<design::Correction> found = design::correctionOf(*p, true);
    if (found) stacks = found->Evaluations;
    benchmark::DoNotOptimize(found);
  }
  if (stacks > 0) bench::perStep(state, stacks);
  state.SetLabel(c.Label);
}

// The whole verifica of the design, the stepped duct in Vb and in Vb - Vd
// among it.
void BM_Verifica(benchmark::State& state) {
  const auto p = designed(Cases[0]);
  for (auto _ : state) {
    const design::Verifica v = design::verificaOf(*p, {170, 5}, true);
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK(BM_Correction)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Verifica)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
