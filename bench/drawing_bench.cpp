// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings of the flared duct for the largest table a design gives, 20
// panels on a duct of 1000 mm (Vb 50, Fb 12, Lt 1000, Lc 100, As 100, AMax
// 400, SPan 10, EMax 1), with and without the panels at 1:1, and for a
// duct of one panel (Vb 50, Fb 30, Lt 300, Lc 1, As 100, AMax 60, SPan 60,
// EMax 1), where what is left is the cost of cairo's start: each file's
// bytes alone, in memory, and the three files written as D writes them,
// each replaced atomically (synced, with its directory) on a real
// directory: a temporary one, or one in DRAWING_BENCH_DIR (to measure
// another file system).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_drive.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "platform/disk/disk.hpp"
#include "record/project.hpp"

namespace {

using record::Project;

// The design of case 0 (20 panels, drawn), 1 (20 panels, not drawn) or 2
// (one panel, drawn).
drawing::DrawingOptions designCase(int which) {
  record::resetProject();
  record::seedProject();
  record::ProjectRecord& p = Project;
  if (which < 2)
    p.Vb = 50, p.Fb = 12, p.Lt = 1000, p.Lc = 100, p.As = 100, p.AMax = 400, p.SPan = 10;
  else
    p.Vb = 50, p.Fb = 30, p.Lt = 300, p.Lc = 1, p.As = 100, p.AMax = 60, p.SPan = 60;
  p.EMax = 1;
  if (design::designExponential(p).End != design::ExponentialEnd::Tuned ||
      p.NPan != (which < 2 ? 20 : 1))
    std::abort();
  design::DrawingDate.Fixed = "25/12/2026";
  drawing::DrawingOptions options;
  options.Panels = which != 1;
  return options;
}

template <void (*Writer)(const drawing::DuctDrawing&, const drawing::ByteSink&)>
void BM_Bytes(benchmark::State& state) {
  const drawing::DrawingOptions options = designCase(static_cast<int>(state.range(0)));
  const drawing::DuctDrawing d = design::ductDrawingOf(Project, "25/12/2026", options);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    Writer(d, [&out](std::string_view b) { out.append(b); });
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["sheets"] = drawing::sheetCount(d);
}

void BM_WriteThreeFiles(benchmark::State& state) {
  const bench::BenchDrive drive("drawing_bench", "DRAWING_BENCH_DIR");
  const drawing::DrawingOptions options = designCase(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        design::writeDuctDrawings(Project, "C:\\", design::drawingNames(""), options));
}

// The cases by number, as their names say.
void cases(benchmark::internal::Benchmark* b) {
  b->ArgName("case");
  for (const int which : {0, 1, 2}) b->Arg(which);
}

BENCHMARK(BM_Bytes<drawing::writePdf>)
    ->Name("BM_PdfBytes")
    ->Apply(cases)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bytes<drawing::writeSvg>)
    ->Name("BM_SvgBytes")
    ->Apply(cases)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bytes<drawing::writeCsv>)
    ->Name("BM_CsvBytes")
    ->Apply(cases)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteThreeFiles)->Apply(cases)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
