// SPDX-License-Identifier: GPL-3.0-or-later
// Each calculator under a long run of random keys on the scripted console:
// fixed seeds, the program started again whenever it ends or its keys run
// out. Nothing may crash or hang, no NaN or infinity may reach the screen,
// and the rows that the program's layout leaves empty stay empty (entries
// of 255 characters included: they run on over the rows below their
// prompt, never this far).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "aircoil/program.hpp"
#include "hourglass/program.hpp"
#include "platform/keys.hpp"
#include "taperport/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
namespace dos = platform::dos;

struct Program {
  const char* Name;
  void (*Run)();
  std::vector<int> EmptyRows;  // never written
  unsigned char Attr;          // of those rows' blanks
  Text Offer;                  // shown after results, or a search's reason
};

// One key of the script, or a pause in the typing (Key empty).
struct Step {
  std::string Key;
  double Pause = 0;
};

// Keys as a user mashing the keyboard would type them, with enough numbers
// and Enters that the programs get past their questions, and now and then a
// pause after an Enter, so that a search typed ahead into can end and show
// what follows it.
class KeyMaker {
 public:
  explicit KeyMaker(std::uint32_t seed) : Random(seed) {}

  void next(std::vector<Step>& steps) {
    const int roll = pick(100);
    if (roll < 50) {
      answer(steps);
    } else if (roll < 60) {
      steps.push_back({dos::Enter});
    } else if (roll < 70) {
      steps.push_back({std::string(1, ".-eE+RrQqx 0"[pick(12)])});
    } else if (roll < 76) {
      steps.push_back({dos::Backspace});
    } else if (roll < 79) {
      steps.push_back({dos::Esc});
    } else if (roll < 85) {
      static const std::string* const Special[] = {&dos::Left, &dos::Right, &dos::Up,
                                                   &dos::Down, &dos::F1,    &dos::Del,
                                                   &dos::Home, &dos::PgDn,  &dos::CtrlHome};
      steps.push_back({*Special[pick(9)]});
    } else if (roll < 90) {
      steps.push_back({std::string(1, static_cast<char>(pick(256)))});
    } else if (roll < 91) {
      // A long entry, beyond the 255 characters an entry takes.
      for (int i = 200 + pick(100); i > 0; --i) steps.push_back({"x"});
      steps.push_back({dos::Enter});
    } else {
      steps.push_back({std::string(1, static_cast<char>('1' + pick(9)))});
    }
  }

 private:
  // A number of one to four digits, sometimes with a point, a sign or an
  // exponent, and its Enter.
  void answer(std::vector<Step>& steps) {
    std::string text;
    if (pick(20) == 0) text += "-";
    for (int i = pick(4); i >= 0; --i) text += static_cast<char>('0' + pick(10));
    if (pick(4) == 0) text += "." + std::string(1, static_cast<char>('0' + pick(10)));
    if (pick(15) == 0) text += "e" + std::string(1, static_cast<char>('0' + pick(3)));
    for (char c : text) steps.push_back({std::string(1, c)});
    steps.push_back({dos::Enter});
    if (pick(4) == 0) steps.push_back({"", 0.5 * (1 + pick(10))});
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }
  std::mt19937 Random;
};

// Counts the times the program's offer after a search came into view.
template <class Base>
class Watching : public Base {
 public:
  void present(const platform::VideoMemory& screen) override {
    Base::present(screen);
    const bool shown = Offer && textAt(screen, Offer->Row, Offer->Col,
                                       static_cast<int>(Offer->Shown.size())) == Offer->Shown;
    Offers += shown && !Shown;
    Shown = shown;
  }
  const Text* Offer = nullptr;
  int Offers = 0;

 private:
  bool Shown = false;
};

template <class ConsoleType>
class RandomKeys : public ScenarioTest<Watching<ConsoleType>> {
 protected:
  // Plays `total` keys from the seed; returns how many times the program's
  // offer after a search was shown.
  int play(const Program& p, std::uint32_t seed, long total) {
    KeyMaker maker(seed);
    std::vector<Step> steps;
    long keys = 0;
    while (keys < total) {
      const std::size_t before = steps.size();
      maker.next(steps);
      for (std::size_t i = before; i < steps.size(); ++i) keys += !steps[i].Key.empty();
    }
    constexpr std::size_t Chunk = 4000;
    std::size_t at = 0;
    int offered = 0;
    while (at < steps.size()) {
      this->fresh();
      this->Console.Offer = &p.Offer;
      const std::size_t given = std::min(Chunk, steps.size() - at);
      std::size_t givenKeys = 0;
      for (std::size_t i = at; i < at + given; ++i) {
        if (steps[i].Key.empty()) {
          this->Console.pause(steps[i].Pause);
        } else {
          this->Console.key(steps[i].Key);
          ++givenKeys;
        }
      }
      const bool ended = this->run(p.Run);
      // On from the step after the last key taken.
      std::size_t used = givenKeys - this->Console.keysLeft();
      std::size_t next = at;
      for (; next < at + given && used > 0; ++next) used -= !steps[next].Key.empty();
      at = std::max(next, at + 1);
      // aircoil ends on its results without showing them again.
      offered += this->Console.Offers +
                 (ended && textAt(p.Offer.Row, p.Offer.Col,
                                  static_cast<int>(p.Offer.Shown.size())) == p.Offer.Shown);
      check(p, seed, at);
      if (::testing::Test::HasFatalFailure()) return offered;
    }
    return offered;
  }

  static void check(const Program& p, std::uint32_t seed, std::size_t at) {
    for (int row : p.EmptyRows)
      for (int col = 1; col <= platform::ScreenCols; ++col)
        ASSERT_EQ(platform::Screen.at(row, col), platform::makeCell(' ', p.Attr))
            << p.Name << " seed " << seed << " step " << at << " at " << row << "," << col << "\n"
            << dump();
    const std::string shown = dump();
    for (const char* bad : {"NaN", "nan", "INF", "inf"})
      ASSERT_EQ(shown.find(bad), std::string::npos) << p.Name << " seed " << seed << "\n" << shown;
  }
};

const Program Hourglass{"hourglass", hourglass::run, {4, 23, 24, 25}, 7, {22, 20, "[Premi"}};
const Program Taperport{"taperport", taperport::run, {4, 20, 23, 24, 25}, 7, {21, 50, "[Q]"}};
const Program Aircoil{"aircoil", aircoil::run, {4, 13, 21, 22, 23, 24, 25}, 0x71, {12, 10, "N"}};

// Keys typed ahead: searches take them as keys typed meanwhile (Esc among
// them), and the questions get what is left.
using TypedAhead = RandomKeys<RecordingConsole>;
// Keys that come only when asked for, from a user who lets a search run
// for a while (some 100 passes) and then gives up with Esc.
class WhenAskedConsole : public KeysWhenAsked {
 public:
  std::string pollKey(int timeoutMs) override {
    if (timeoutMs != 0) {
      Looks = 0;
      return KeysWhenAsked::pollKey(timeoutMs);
    }
    if (++Looks < 100) return "";
    Looks = 0;
    return dos::Esc;
  }

 private:
  int Looks = 0;
};
using WhenAsked = RandomKeys<WhenAskedConsole>;

constexpr long KeysPerSeed = 25000;  // 100,000 keys per program

TEST_F(TypedAhead, Hourglass) {
  for (std::uint32_t seed : {1u, 2u}) EXPECT_GT(play(Hourglass, seed, KeysPerSeed), 10) << seed;
}
TEST_F(WhenAsked, Hourglass) {
  for (std::uint32_t seed : {3u, 4u}) EXPECT_GT(play(Hourglass, seed, KeysPerSeed), 10) << seed;
}
TEST_F(TypedAhead, Taperport) {
  for (std::uint32_t seed : {5u, 6u}) EXPECT_GT(play(Taperport, seed, KeysPerSeed), 10) << seed;
}
TEST_F(WhenAsked, Taperport) {
  for (std::uint32_t seed : {7u, 8u}) EXPECT_GT(play(Taperport, seed, KeysPerSeed), 10) << seed;
}
TEST_F(TypedAhead, Aircoil) {
  for (std::uint32_t seed : {9u, 10u}) EXPECT_GT(play(Aircoil, seed, KeysPerSeed), 10) << seed;
}
TEST_F(WhenAsked, Aircoil) {
  for (std::uint32_t seed : {11u, 12u}) EXPECT_GT(play(Aircoil, seed, KeysPerSeed), 10) << seed;
}

}  // namespace
}  // namespace calculators_test
