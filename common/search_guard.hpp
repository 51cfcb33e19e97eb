#pragma once

namespace common {

// Keeps a search from running for ever. The searches of the calculators are
// deterministic: their next pass depends only on a small state (an angle and
// a diameter, a number of turns and its bounds). A state met again means the
// search would go round the same passes for ever, so it is stopped there
// (Brent's method: one state kept, compared with every later one, replaced at
// each power of two, no memory that grows). A search that never repeats
// itself is still stopped after maxPasses.
template <class State>
class SearchGuard {
 public:
  enum class Verdict { Go, Repeats, TooManyPasses };

  explicit SearchGuard(long maxPasses) : MaxPasses(maxPasses) {}

  // Called at the start of every pass with the state that pass works on.
  Verdict check(const State& state) {
    if (HaveSaved && state == Saved) return Verdict::Repeats;
    if (Passes >= MaxPasses) return Verdict::TooManyPasses;
    ++Passes;
    if (!HaveSaved || ++SinceSaved == Window) {
      if (HaveSaved) Window *= 2;
      Saved = state;
      HaveSaved = true;
      SinceSaved = 0;
    }
    return Verdict::Go;
  }

  long passes() const { return Passes; }

 private:
  long MaxPasses;
  long Passes = 0;
  State Saved{};
  bool HaveSaved = false;
  long Window = 1;
  long SinceSaved = 0;
};

}  // namespace common
