// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings of the flared duct for the largest table a design gives, 20
// panels on a duct of 1000 mm (Vb 50, Fb 12, Lt 1000, Lc 100, As 100, AMax
// 400, SPan 10, EMax 1): each file's bytes alone, in memory, and the three
// files written as D writes them, each replaced atomically (synced, with
// its directory) on a real directory: a temporary one, or one in
// DRAWING_BENCH_DIR (to measure another file system).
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

void longestDesign() {
  record::resetProject();
  record::seedProject();
  record::ProjectRecord& p = Project;
  p.Vb = 50, p.Fb = 12, p.Lt = 1000, p.Lc = 100, p.As = 100, p.AMax = 400, p.SPan = 10;
  p.EMax = 1;
  if (design::designExponential(p).End != design::ExponentialEnd::Tuned || p.NPan != 20)
    std::abort();
  design::DrawingDate.Fixed = "25/12/2026";
}

template <void (*Writer)(const drawing::DuctDrawing&, const drawing::ByteSink&)>
void BM_Bytes(benchmark::State& state) {
  longestDesign();
  const drawing::DuctDrawing d = design::ductDrawingOf(Project, "25/12/2026");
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
  longestDesign();
  for (auto _ : state) benchmark::DoNotOptimize(design::writeDuctDrawings(Project, "C:\\"));
}

BENCHMARK(BM_Bytes<drawing::writePdf>)->Name("BM_PdfBytes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bytes<drawing::writeSvg>)->Name("BM_SvgBytes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bytes<drawing::writeCsv>)->Name("BM_CsvBytes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteThreeFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
