// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport's command line in one process: a batch of 10,000 flared ducts
// (a grid of 100 tunings by 100 mouth widths) as --design exponential
// --batch reads and writes them, in designs per second, in the table and
// in JSON Lines; and the worked example's one design, its search alone
// beside the whole of its command line's work (values, search, text).
// The batch in JSON Lines with the woofer and its parameters on every line
// (the verifica and the figures at power of each design) against the same
// batch without them, in one run. command_startup_bench.py times the same
// design from the program's start to its exit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "record/project.hpp"
#include "tunedport/command_batch.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_values.hpp"

namespace {

using tunedport::ProjectType;

// Fb 20 to 69.5 Hz by 0.5, AMax 100 to 298 mm by 2: Vb 50, Lt 300, As 100.
// With `driver`, each line also carries the eight-inch woofer at 100 W.
std::string grid(bool driver = false) {
  const std::string woofer = driver ? " Dd=170 Xmax=5 Fs=30 Qes=0.4 Qms=4 Vas=50 Re=6 P=100" : "";
  std::string lines;
  for (int f = 0; f < 100; ++f)
    for (int a = 0; a < 100; ++a)
      lines += "Fb=" + std::to_string(20 + f * 0.5) + " AMax=" + std::to_string(100 + 2 * a) +
               woofer + "\n";
  return lines;
}

const std::vector<std::string> Base = {"Vb=50", "Lt=300", "As=100"};

// Standard output sent to /dev/null, as a stream: it counts the bytes the
// batch writes and keeps none. A string stream would grow to the whole
// output (10 MB of JSON) by doubling and copying, a cost of its own that
// no batch run with its output in a file or a pipe has.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t Bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    Bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++Bytes;
    return traits_type::not_eof(c);
  }
};

void BM_Batch10000(benchmark::State& state) {
  const bool json = state.range(0) == 1;
  const std::string input = grid();
  const tunedport::DesignValues base = tunedport::readPairs(ProjectType::Exponential, Base);
  int status = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(input);
    CountingBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    status = tunedport::runBatch(ProjectType::Exponential, base, json, in, out, err);
    bytes = sink.Bytes;
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(std::string(json ? "JSON Lines" : "table") + ", status " + std::to_string(status));
}
BENCHMARK(BM_Batch10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The JSON Lines batch without the woofer (0) and with it (1): the second's
// extra time is the verifica and the 241 points at power of each design.
void BM_Batch10000AtPower(benchmark::State& state) {
  const bool driver = state.range(0) == 1;
  const std::string input = grid(driver);
  const tunedport::DesignValues base = tunedport::readPairs(ProjectType::Exponential, Base);
  int status = 0;
  std::size_t powered = 0;
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out, err;
    status = tunedport::runBatch(ProjectType::Exponential, base, true, in, out, err);
    const std::string text = out.str();
    powered = 0;
    for (std::size_t at = text.find("\"power\""); at != std::string::npos;
         at = text.find("\"power\"", at + 1))
      ++powered;
    benchmark::DoNotOptimize(text.size());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["at_power"] = static_cast<double>(powered);
  state.SetLabel(std::string(driver ? "with the driver" : "without it") + ", status " +
                 std::to_string(status));
}
BENCHMARK(BM_Batch10000AtPower)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same 10,000 designs without their output: each line's pairs read and
// checked on a fresh record, and the design. The batch's ratio to this is
// what its output costs.
void BM_Batch10000SearchAlone(benchmark::State& state) {
  const std::string input = grid();
  const tunedport::DesignValues base = tunedport::readPairs(ProjectType::Exponential, Base);
  for (auto _ : state) {
    std::istringstream in(input);
    for (std::string line; std::getline(in, line);) {
      record::resetProject();
      record::ProjectRecord& p = record::Project;
      p.CurrentDrive = "C:";
      const std::vector<std::string> pairs = tunedport::batchPairs(line);
      tunedport::applyValues(ProjectType::Exponential,
                             tunedport::readPairs(ProjectType::Exponential, pairs, base), p);
      benchmark::DoNotOptimize(tunedport::runDesign(ProjectType::Exponential, p).Made);
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Batch10000SearchAlone)->Unit(benchmark::kMillisecond);

const std::vector<std::string> Example = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};

// The search alone on the example's values: designExponential.
void BM_ExampleSearchAlone(benchmark::State& state) {
  auto p = std::make_unique<record::ProjectRecord>();
  for (auto _ : state) {
    *p = record::ProjectRecord{};
    p->Pi = common::toReal(4 * std::atan(1.0));
    p->Vb = 50, p->Fb = 30, p->Lt = 300, p->As = 100, p->AMax = 200, p->AMin = 1;
    benchmark::DoNotOptimize(design::designExponential(*p).Steps);
  }
}
BENCHMARK(BM_ExampleSearchAlone)->Unit(benchmark::kMicrosecond);

// What the command line does for it: the pairs read and checked on a fresh
// record, the design, and its text.
void BM_ExampleCommandWork(benchmark::State& state) {
  for (auto _ : state) {
    record::resetProject();
    record::ProjectRecord& p = record::Project;
    tunedport::applyValues(ProjectType::Exponential,
                           tunedport::readPairs(ProjectType::Exponential, Example), p);
    const auto inputs = tunedport::formInputs(ProjectType::Exponential, p);
    tunedport::runDesign(ProjectType::Exponential, p);
    benchmark::DoNotOptimize(
        tunedport::designText(tunedport::shownDesign(ProjectType::Exponential, p, inputs, true)));
  }
}
BENCHMARK(BM_ExampleCommandWork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
