// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport driven by random keys on the scripted console, from start-up,
// over and over: several fixed seeds, each on a temporary drive of its own
// (real files: what it saves it can load again), the program started again
// whenever it quits or its share of keys runs out. After every key the
// program must not have crashed, hung or tripped a sanitizer, no more than
// two windows may be open, and whenever the main menu waits for a key it is
// the only window and the screen around it is the bare backdrop.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/printer.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/tunedport.hpp"
#include "tests/support/console/scenario.hpp"
#include "tests/support/console/temp_drive.hpp"
#include "tests/support/program/program_state.hpp"
#include "toolkit/toolkit.hpp"
#include "tunedport/procedure_table.hpp"

namespace {

namespace dos = platform::dos;
namespace tk = toolkit;
using platform::Screen;

constexpr std::array<std::uint32_t, 8> Seeds = {1, 7, 42, 1994, 31337, 65521, 271828, 3141592};
constexpr int KeysPerSeed = 26000;  // 208,000 keys in all
constexpr int KeysPerRun = 4000;    // a fresh start at least this often
// No poll for this long means the program hangs without reading the keyboard.
constexpr auto HangLimit = std::chrono::seconds(60);
// Polls after the keys ran out that still do not end the run: the end of
// the script is being swallowed somewhere.
constexpr int PollsAfterTheEnd = 1000;

// A colour display with a patterned backdrop (CANA10.DEF: identification,
// DataDir, ColourDisplay, SoundOn, ClockOn, WinFg, WinBg, ResultColour,
// TitleFg, TitleBg); the seeds without it run monochrome.
const std::string ColourDefinitions = "\"CANALIX 1.0\",\"C:\\\",1,1,1,14,1,4,11,4\r\n";

// The keys a user can press, weighted towards those the program answers
// to: digits and the point for the forms, the keys that move between
// fields, rows and menu entries, the hot keys, the answers to questions,
// what file names are made of, and now and then anything at all.
struct WeightedKey {
  std::string Key;  // empty: a random printable character, or a random extended key
  int Weight;
};
std::vector<WeightedKey> keyTable() {
  std::vector<WeightedKey> table;
  for (char c = '0'; c <= '9'; ++c) table.push_back({std::string(1, c), 3});
  table.push_back({".", 4});
  for (const std::string& k : {dos::Enter, dos::Esc}) table.push_back({k, 10});
  for (const std::string& k : {dos::Up, dos::Down}) table.push_back({k, 6});
  for (const std::string& k :
       {dos::Tab, dos::ShiftTab, dos::Left, dos::Right, dos::CtrlHome, dos::Backspace})
    table.push_back({k, 3});
  for (const std::string& k : {dos::Home, dos::End, dos::PgUp, dos::PgDn, dos::Del, dos::F1})
    table.push_back({k, 1});
  // The menu's hot keys; quitting a little less often than the rest.
  for (const char* k : {"m", "r", "f", "l", "e", "v"}) table.push_back({k, 3});
  table.push_back({"q", 1});
  for (const char* k : {"s", "n", "p", "P", "\\", ":", "*"}) table.push_back({k, 1});
  // The result windows' own keys: the verifica, its correction, its
  // conditions (a temperature may be below 0) and a tuning measured, the
  // drawings.
  for (const char* k : {"V", "c", "T", "M", "-", "d"}) table.push_back({k, 1});
  table.push_back({"", 4});
  return table;
}

// Set while a main-menu entry's action runs.
bool InAction = false;
// How often each entry's action ran, and how often the screen around
// the main menu was looked at.
std::array<long, 9> ActionsRun{};
long MenuChecks = 0;

// The program's actions, each marked while it runs.
template <std::size_t I>
void markedAction() {
  struct Mark {
    Mark() { InAction = true; }
    ~Mark() { InAction = false; }
  } mark;
  ++ActionsRun[I];
  tunedport::BuiltProcedures.MenuActions[I]();
}
template <std::size_t... I>
shell::ProcedureTable markedProcedures(std::index_sequence<I...>) {
  shell::ProcedureTable table = tunedport::BuiltProcedures;
  ((table.MenuActions[I] = tunedport::BuiltProcedures.MenuActions[I] ? markedAction<I> : nullptr),
   ...);
  return table;
}

// What broke, with the keys that led there; it ends the seed.
struct Violation {
  std::string What;
};

// The scripted console fed from the generator, one key a poll, checking
// the program's state before each key.
class RandomKeyConsole : public platform::ScriptedConsole {
 public:
  RandomKeyConsole(std::mt19937& random, const std::vector<WeightedKey>& table, int budget,
                   std::atomic<long>& heartbeat)
      : Random(random), Table(table), Budget(budget), Heartbeat(heartbeat) {
    std::vector<int> weights;
    for (const WeightedKey& k : table) weights.push_back(k.Weight);
    Pick = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }

  std::string pollKey(int timeoutMs) override {
    Heartbeat.fetch_add(1, std::memory_order_relaxed);
    checkState();
    if (Delivered < Budget) {
      key(nextKey());
      ++Delivered;
    } else if (++PollsPastTheEnd > PollsAfterTheEnd) {
      std::fprintf(stderr, "the program goes on polling after its keys ran out\n");
      std::abort();
    }
    return ScriptedConsole::pollKey(timeoutMs);
  }

  int delivered() const { return Delivered; }
  // The last keys, for a failure's message.
  std::string recentKeys() const {
    std::ostringstream out;
    for (const std::string& k : Recent) {
      for (unsigned char c : k) {
        if (c >= 32 && c < 127)
          out << c;
        else
          out << "<" << int(c) << ">";
      }
      out << ' ';
    }
    return out.str();
  }

 private:
  std::string nextKey() {
    std::string k = Table[Pick(Random)].Key;
    if (k.empty()) {
      if (Random() % 2 == 0)
        k = std::string(1, static_cast<char>(33 + Random() % 94));
      else
        k = dos::extended(static_cast<unsigned char>(Random() % 256));
    }
    Recent.push_back(k);
    if (Recent.size() > 40) Recent.pop_front();
    return k;
  }

  void checkState() {
    if (tk::Windows.OpenWindows > tk::MaxWindows)
      throw Violation{std::to_string(tk::Windows.OpenWindows) + " windows open"};
    // Keys that move about the menu draw only inside it: the screen around
    // it is looked at each time the menu is back.
    const bool atMenu = atMainMenu();
    if (atMenu && !WasAtMenu) checkMainMenu();
    WasAtMenu = atMenu;
  }

  // The main loop's menu waits for a key: no action runs, Esc is refused,
  // and the lowest window is the menu's.
  static bool atMainMenu() {
    return !InAction && tk::Input.ExitAllowed == 0 && tk::Windows.OpenWindows >= 1 &&
           tk::Windows.WindowStack[0].Window.Title == "CONDOTTO DI ACCORDO";
  }

  // Only the menu is open, and around it (shadow included) rows 1 to 24
  // are the title bar, the backdrop and the separator, as start-up drew
  // them.
  static void checkMainMenu() {
    ++MenuChecks;
    if (tk::Windows.OpenWindows != 1)
      throw Violation{"the main menu with " + std::to_string(tk::Windows.OpenWindows) +
                      " windows open"};
    const tk::WindowRecord& menu = tk::Windows.WindowStack[0].Window;
    const auto inMenu = [&](int row, int col) {
      return row >= menu.Top && row <= menu.Top + menu.Height && col >= menu.Left &&
             col <= menu.Left + menu.Width;
    };
    const record::Configuration& c = record::Config;
    const unsigned char backdrop =
        c.ColourDisplay == 0 ? tk::textAttr(7, 0) : tk::textAttr(c.TitleFg, c.TitleBg);
    const unsigned char bar = tk::textAttr(0, 7);
    const std::string& banner = tk::Texts.BannerText;
    const int bannerCol = platform::ScreenCols - static_cast<int>(banner.size());
    for (int row = 1; row <= 24; ++row) {
      for (int col = 1; col <= platform::ScreenCols; ++col) {
        if (inMenu(row, col)) continue;
        if (row == 24 && col >= 74) continue;  // the clock's place
        platform::Cell want;
        if (row == 1 && col >= bannerCol && col < bannerCol + static_cast<int>(banner.size()))
          want = platform::makeCell(static_cast<unsigned char>(banner[col - bannerCol]), bar);
        else if (row == 1)
          want = platform::makeCell(205, bar);  // ═
        else if (row == 24)
          want = platform::makeCell(220, bar);  // ▄
        else
          want = platform::makeCell(' ', backdrop);
        if (Screen.at(row, col) != want)
          throw Violation{"at the main menu, row " + std::to_string(row) + " column " +
                          std::to_string(col) + " is not the backdrop"};
      }
    }
  }

  std::mt19937& Random;
  const std::vector<WeightedKey>& Table;
  std::discrete_distribution<std::size_t> Pick;
  int Budget;
  int Delivered = 0;
  int PollsPastTheEnd = 0;
  bool WasAtMenu = false;
  std::atomic<long>& Heartbeat;
  std::deque<std::string> Recent;
};

// Aborts the test when the program stops polling for HangLimit.
class Watchdog {
 public:
  explicit Watchdog(std::atomic<long>& heartbeat)
      : Thread([&heartbeat](std::stop_token stop) {
          long last = heartbeat.load();
          auto since = std::chrono::steady_clock::now();
          while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long now = heartbeat.load();
            if (now != last) {
              last = now;
              since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > HangLimit) {
              std::fprintf(stderr, "tunedport hangs: no key read for %lld s\n",
                           static_cast<long long>(HangLimit.count()));
              std::abort();
            }
          }
        }) {}

 private:
  std::jthread Thread;
};

class RandomKeysTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::setConsole(nullptr);
    platform::setPrinter(nullptr);
    shell::Procedures = tunedport::BuiltProcedures;
    test_support::resetProgramState();
  }
};

TEST_F(RandomKeysTest, TunedportSurvivesRandomKeys) {
  const std::vector<WeightedKey> table = keyTable();
  std::atomic<long> heartbeat{0};
  const Watchdog watchdog(heartbeat);
  long total = 0;
  int runs = 0, quits = 0;
  std::array<int, 6> projectAtTheEnd{};  // runs that ended with a project of each type, 0 none
  ActionsRun = {};
  MenuChecks = 0;
  for (std::size_t s = 0; s < Seeds.size(); ++s) {
    const std::uint32_t seed = Seeds[s];
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    test_support::TempDrive drive;
    if (s % 2 == 1) drive.makeFile("CANA10.DEF", ColourDefinitions);
    int left = KeysPerSeed;
    while (left > 0) {
      // A new start: everything as a new process finds it, on the drive.
      test_support::resetProgramState();
      drive.enter("");
      platform::RecordingPrinter printer;
      platform::setPrinter(&printer);
      shell::Procedures = markedProcedures(std::make_index_sequence<9>());
      InAction = false;
      RandomKeyConsole console(random, table, std::min(left, KeysPerRun), heartbeat);
      platform::setConsole(&console);
      bool quit = false;
      try {
        shell::run();
        quit = true;
      } catch (const platform::ScriptExhausted&) {
      } catch (const Violation& v) {
        ADD_FAILURE() << v.What << " after " << console.delivered() << " keys of run " << runs
                      << "; the last keys: " << console.recentKeys() << "\n"
                      << test_support::dump();
        platform::setConsole(nullptr);
        return;
      }
      if (quit) {
        ++quits;
        EXPECT_TRUE(console.Ended) << "quitting did not finish the console";
      }
      platform::setConsole(nullptr);
      platform::setPrinter(nullptr);
      const int type = record::Project.ProjectPresent == 1 ? record::Project.ProjectType : 0;
      if (type >= 0 && type <= 5) ++projectAtTheEnd[static_cast<std::size_t>(type)];
      ++runs;
      left -= console.delivered();
      total += console.delivered();
      // A run that reads no key at all would never end.
      ASSERT_GT(console.delivered(), 0);
    }
  }
  EXPECT_GE(total, 200000);
  // The seeds are fixed: the keys quit, and reached every entry there is;
  // "salva...", "visualizza" and "nuovo nome..." once an entry can make a
  // project for them.
  EXPECT_GT(quits, 0);
  const shell::ProcedureTable& built = tunedport::BuiltProcedures;
  bool projects = built.MenuActions[0] != nullptr;
  for (std::size_t i = 4; i < built.MenuActions.size(); ++i)
    projects = projects || built.MenuActions[i] != nullptr;
  for (std::size_t i = 0; i < built.MenuActions.size(); ++i) {
    const bool needsProject = i >= 1 && i <= 3;
    if (built.MenuActions[i] && (projects || !needsProject)) {
      EXPECT_GT(ActionsRun[i], 0) << "entry " << i + 1;
    }
  }
  EXPECT_GT(MenuChecks, 0);
  std::printf(
      "%ld keys in %d runs, %d ended by quitting, %ld returns to the main menu\n"
      "actions run by entry:",
      total, runs, quits, MenuChecks);
  for (long n : ActionsRun) std::printf(" %ld", n);
  std::printf("\nruns ending with no project, then with one of type 1-5:");
  for (int n : projectAtTheEnd) std::printf(" %d", n);
  std::printf("\n");
}

}  // namespace
