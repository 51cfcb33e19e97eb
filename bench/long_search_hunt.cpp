// SPDX-License-Identifier: GPL-3.0-or-later
// Looks for the inputs that keep a calculator's search longest: samples the
// inputs its questions accept at random, runs the pure search on each (no
// screen, no beeps) and prints one line a search, the passes first, so that
// `sort -g -r` puts the longest on top:
//
//   long_search_hunt hourglass|taperport SAMPLES [MAXPASSES] [SEED]
//
//   passes stop seconds | Fb Vb Dw Xw Lmax Lc (hourglass) | angle dmin
//   passes stop seconds | Fb Vb Dw Xw Angle Lmax (taperport) | angle dmin
//
// Each value is drawn log-uniform over a range wider than any loudspeaker
// (Fb 0.1 to 1e5 Hz, Vb 1e-3 to 1e8 L, Dw 1 to 1e5 mm, Xw 0.01 to 1000 mm,
// Lmax 2 to 2000 mm), a quarter of the samples rounded to whole numbers;
// Lc is uniform over what leaves the flares 2 mm, the angle log-uniform
// from 0.05 to 89.9 degrees or, a quarter of the time, entered as 0. Inputs
// without an optimal straight duct are asked again by the programs and
// skipped here. Values are printed to 9 digits, enough to type them back as
// the same 32-bit reals. Five threads share the samples.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hourglass/search.hpp"
#include "taperport/search.hpp"

namespace {

using common::Real;

struct Sampler {
  std::mt19937_64 Random;
  Real logUniform(double low, double high) {
    return static_cast<Real>(
        std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(Random)));
  }
  bool oneIn(int n) { return std::uniform_int_distribution<int>(1, n)(Random) == 1; }
  int lengthMm() { return static_cast<int>(std::round(logUniform(2, 2000))); }
};

// The tuning, the box and the woofer both programs ask for first.
struct Woofer {
  Real Fb, Vb, Dw, Xw;
};

Woofer drawWoofer(Sampler& s) {
  Woofer w;
  w.Fb = s.logUniform(0.1, 1e5);
  w.Vb = s.logUniform(1e-3, 1e8);
  w.Dw = s.logUniform(1, 1e5);
  w.Xw = s.logUniform(1e-2, 1e3);
  if (s.oneIn(4)) {
    w.Fb = std::round(w.Fb) + 1, w.Vb = std::round(w.Vb) + 1, w.Dw = std::round(w.Dw) + 1,
    w.Xw = std::round(w.Xw) + 1;
  }
  return w;
}

template <class Search>
auto timed(double& seconds, Search search) {
  const auto start = std::chrono::steady_clock::now();
  auto result = search();
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// One search, or "" when the input has no optimal straight duct.
std::string hourglassSample(Sampler& s, long maxPasses) {
  static thread_local hourglass::Profile prof;
  const auto [fb, vb, dw, xw] = drawWoofer(s);
  const int lmax = s.lengthMm();
  const int lc = std::uniform_int_distribution<int>(0, lmax - 2)(s.Random);
  const hourglass::OptimalDuct o = hourglass::optimalDuct({fb, vb, dw, xw});
  if (!o.Found) return "";
  double seconds = 0;
  const hourglass::Result r = timed(seconds, [&] {
    return hourglass::search({fb, vb, o.Dopt, Real(lmax), Real(lc), 60}, prof, {}, maxPasses);
  });
  char line[256];
  std::snprintf(line, sizeof line,
                "%ld %d %.3f | %.9g %.9g %.9g %.9g %d %d | angle %.2f dmin %.4f\n", r.Passes,
                static_cast<int>(r.Stopped), seconds, double(fb), double(vb), double(dw),
                double(xw), lmax, lc, double(r.Angle), double(r.Dmin));
  return line;
}

std::string taperportSample(Sampler& s, long maxPasses) {
  static thread_local taperport::Profile prof;
  const auto [fb, vb, dw, xw] = drawWoofer(s);
  const Real angle = s.oneIn(4) ? taperport::DefaultAngle : s.logUniform(0.05, 89.9);
  const int lmax = s.lengthMm();
  const taperport::OptimalDuct o = taperport::optimalDuct(fb, vb, dw, xw);
  if (o.Outcome != taperport::OptimalDuct::Ok) return "";
  taperport::Carry carry;
  double seconds = 0;
  const taperport::Result r = timed(seconds, [&] {
    return taperport::search({fb, vb, o.Dopt, angle, Real(lmax), 50}, prof, carry, {}, maxPasses);
  });
  char line[256];
  std::snprintf(line, sizeof line,
                "%ld %d %.3f | %.9g %.9g %.9g %.9g %.9g %d | angle %.2f dmin %.4f\n", r.Passes,
                static_cast<int>(r.Stopped), seconds, double(fb), double(vb), double(dw),
                double(xw), double(angle), lmax, double(r.Angle), double(r.Dmin));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "hourglass") != 0 && std::strcmp(argv[1], "taperport"))) {
    std::fprintf(stderr, "usage: %s hourglass|taperport SAMPLES [MAXPASSES] [SEED]\n", argv[0]);
    return 2;
  }
  const bool hourglass = std::strcmp(argv[1], "hourglass") == 0;
  const long samples = std::atol(argv[2]);
  const long maxPasses = argc > 3 ? std::atol(argv[3]) : hourglass::MaxPasses;
  const unsigned long seed = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
  std::atomic<long> next{0};
  std::mutex out;
  std::vector<std::thread> threads;
  for (unsigned long t = 0; t < 5; ++t) {
    threads.emplace_back([&, t] {
      Sampler s{std::mt19937_64(seed * 7919 + t)};
      while (next++ < samples) {
        const std::string line =
            hourglass ? hourglassSample(s, maxPasses) : taperportSample(s, maxPasses);
        if (line.empty()) continue;
        std::lock_guard<std::mutex> lock(out);
        std::fputs(line.c_str(), stdout);
      }
    });
  }
  for (std::thread& t : threads) t.join();
}
