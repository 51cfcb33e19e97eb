// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading the largest project the file holds (1000 sections, 50
// panels): the text alone, in memory, and the whole save and load on a real
// directory, where the save's atomic replacement syncs the file and its
// directory. The directory is a temporary one, or the one in
// PROJECT_BENCH_DIR (to measure another file system).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_drive.hpp"
#include "platform/disk/disk.hpp"
#include "record/project.hpp"
#include "storage/project_file.hpp"

namespace {

using record::Project;
using storage::Real;

constexpr std::string_view Path = "C:\\BOX.CNX";

void largestProject() {
  record::resetProject();
  record::ProjectRecord& p = Project;
  record::markComputed(5);
  p.Vb = 62.35f, p.Fb = 31.5f, p.Fcal = 31.48723f, p.Ecal = -.04056f;
  p.NsFb = record::SectionRows;
  for (std::size_t i = 1; i <= record::SectionRows; ++i) {
    p.SecD[i] = 40 + static_cast<Real>(i) / 7;
    p.SecL[i] = static_cast<Real>(i) * .3183099f;
  }
  p.NPan = record::PanelRows;
  for (std::size_t i = 0; i <= record::PanelRows; ++i) {
    p.PanL[i] = static_cast<Real>(i) * 4.25f + 1;
    p.PanS[i] = 10 + static_cast<Real>(i) / 3;
  }
}

std::string projectText() {
  storage::StringSink text;
  storage::LineWriter lines(text);
  storage::writeProject(lines, Path);
  return text.Text;
}

void bytesPerIteration(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteText(benchmark::State& state) {
  largestProject();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = projectText();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  bytesPerIteration(state, bytes);
}

void BM_ReadText(benchmark::State& state) {
  largestProject();
  const std::string text = projectText();
  for (auto _ : state) {
    storage::MemorySource source(text);
    storage::ItemReader items(source, storage::Strings::QuotedOnly);
    storage::readProject(items);
    benchmark::DoNotOptimize(&Project);
    benchmark::ClobberMemory();
  }
  bytesPerIteration(state, text.size());
}

void BM_SaveFile(benchmark::State& state) {
  const bench::BenchDrive drive("project_bench", "PROJECT_BENCH_DIR");
  largestProject();
  for (auto _ : state) storage::writeProjectFile(Path);
  bytesPerIteration(state, projectText().size());
}

void BM_LoadFile(benchmark::State& state) {
  const bench::BenchDrive drive("project_bench", "PROJECT_BENCH_DIR");
  largestProject();
  storage::writeProjectFile(Path);
  for (auto _ : state) {
    storage::readProjectFile(Path);
    benchmark::DoNotOptimize(&Project);
    benchmark::ClobberMemory();
  }
  bytesPerIteration(state, projectText().size());
}

BENCHMARK(BM_WriteText);
BENCHMARK(BM_ReadText);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
