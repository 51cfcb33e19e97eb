// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport driven by random keys on the scripted console, from start-up,
// over and over: several fixed seeds, each on a temporary drive of its own
// (real files: what it saves it can load again), the program started again
// whenever it quits or its share of keys runs out. Three starts in four load
// a project first, in turn one of a set (a design of each procedure, and
// files crafted to be hard: a flared duct of three pages of panels, values
// that overflow), and a result window gets its own keys more often, so that
// the flared duct's panel table, its pages, its drawings, its verifica and
// its correction are reached, not only the forms. After every key the
// program must not have crashed, hung or tripped a sanitizer, no more than
// two windows may be open, and whenever the main menu waits for a key it is
// the only window and the screen around it is the bare backdrop.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/procedure_table.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/printer/printer.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/tunedport.hpp"
#include "storage/items.hpp"
#include "storage/project_file.hpp"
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
constexpr int KeysPerRun = 600;     // a fresh start at least this often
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

// Keys drawn by their weights.
class KeyTable {
 public:
  explicit KeyTable(std::vector<WeightedKey> keys) : Keys(std::move(keys)) {
    std::vector<int> weights;
    for (const WeightedKey& k : Keys) weights.push_back(k.Weight);
    Pick = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }
  const std::string& draw(std::mt19937& random) { return Keys[Pick(random)].Key; }

 private:
  std::vector<WeightedKey> Keys;
  std::discrete_distribution<std::size_t> Pick;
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

// While a result window waits, its own keys twice as often as all the
// others together, so that a window is seldom left at its first key: V, C
// (the correction, on the verifica of a flared duct), D and P in either
// case, and the page keys.
std::vector<WeightedKey> resultKeyTable() {
  std::vector<WeightedKey> table = keyTable();
  for (const char* k : {"V", "v", "C", "c"}) table.push_back({k, 25});
  for (const char* k : {"D", "d"}) table.push_back({k, 15});
  for (const char* k : {"P", "p"}) table.push_back({k, 5});
  table.push_back({dos::PgUp, 30});
  table.push_back({dos::PgDn, 40});
  return table;
}

// The woofer's form of the verifica, with Enter as often as all the other
// keys together: the verifica, and the correction after it, come after
// two fields accepted.
std::vector<WeightedKey> wooferKeyTable() {
  std::vector<WeightedKey> table = keyTable();
  table.push_back({dos::Enter, 120});
  return table;
}

// The key tables of the places that have one of their own.
struct KeyTables {
  KeyTable Anywhere{keyTable()};
  KeyTable AtResult{resultKeyTable()};
  KeyTable AtWooferForm{wooferKeyTable()};
};

// The projects a start may load, on the drive's root: a design of each
// procedure as its run makes it, and crafted ones.
struct StartProject {
  std::string Name;
  record::ProjectRecord Record;
  bool Shown;        // its first result window opens (else the load says why)
  std::string File;  // as the program writes it
};

// A record as after start-up, the form opened on it, `values` typed and
// the procedure run: it must make a design.
template <class Values>
record::ProjectRecord designed(record::ProjectType type, Values values) {
  record::ProjectRecord p;
  p.Pi = common::toReal(4 * std::atan(1.0));
  const design::Procedure& procedure = *design::procedureOf(type);
  procedure.Open(p);
  values(p);
  procedure.Keep(p);
  const design::RunOutcome out = procedure.Run(p, {});
  EXPECT_EQ(out.End, design::RunEnd::Made) << out.Message;
  return p;
}

std::vector<StartProject> startProjects() {
  using record::ProjectRecord;
  using record::ProjectType;
  std::vector<StartProject> projects;
  const auto add = [&](std::string name, const ProjectRecord& p, bool shown = true) {
    projects.push_back({std::move(name), p, shown, ""});
  };
  add("MULTI.CNX", designed(ProjectType::MultipleDucts,
                            [](ProjectRecord& p) { p.Vb = 50, p.Fb = 35, p.Dt = 100, p.Dm = 50; }));
  add("RECT.CNX",
      designed(ProjectType::RectangularSection, [](ProjectRecord& p) { p.Dt = 80, p.Ls = 100; }));
  const ProjectRecord fb = designed(ProjectType::Fb, [](ProjectRecord& p) {
    p.Vb = 50, p.NsFb = 2;
    p.SecD[1] = 50, p.SecL[1] = 100, p.SecD[2] = 80, p.SecL[2] = 60;
  });
  add("FB.CNX", fb);
  add("LENGTH.CNX", designed(ProjectType::Length, [](ProjectRecord& p) {
        p.Vb = 30, p.Fb = 30, p.NsLen = 2, p.Lt = 300, p.DMin = 50, p.DMax = 100, p.EMax = 0.5f;
      }));
  const auto flared = [](common::Real fb) {
    return designed(ProjectType::Exponential, [fb](ProjectRecord& p) {
      p.Vb = 50, p.Fb = fb, p.Lt = 300, p.Lc = 1, p.As = 100, p.AMax = 200, p.SPan = 10;
      p.EMax = 1;
    });
  };
  add("FLARED.CNX", flared(30));  // one page of panels
  const ProjectRecord pages = flared(18);
  EXPECT_EQ(pages.NPan, 19);  // two pages
  add("PAGES.CNX", pages);
  // Crafted: the longest panel table a file holds, three pages of panels
  // that do not build the duct; the largest real as a section's length
  // and as the flared duct's length, which the windows show as too wide
  // and the verifica and the correction cannot take, and as its height,
  // whose sections overflow the first result window.
  ProjectRecord longest = pages;
  longest.NPan = record::PanelRows;
  for (std::size_t i = 0; i <= record::PanelRows; ++i) {
    longest.PanL[i] = static_cast<common::Real>(400 - i);
    longest.PanS[i] = 10;
  }
  add("PANELS50.CNX", longest);
  ProjectRecord longSection = fb;
  longSection.SecL[1] = 3.402823E+38f;
  add("SECTION.CNX", longSection);
  ProjectRecord longDuct = pages;
  longDuct.Lt = 3.402823E+38f;
  add("LT.CNX", longDuct);
  ProjectRecord tallDuct = pages;
  tallDuct.As = 3.402823E+38f;
  add("AS.CNX", tallDuct, false);

  for (StartProject& s : projects) {
    record::Project = s.Record;
    storage::StringSink sink;
    storage::LineWriter lines(sink);
    storage::writeProject(lines, "C:\\" + s.Name);
    s.File = sink.Text;
  }
  record::Project = {};
  return projects;
}

// The keys that load a project from the title screen: a key for the title,
// Enter on "carica...", the name typed over the one proposed.
std::vector<std::string> loadKeys(const std::string& name) {
  std::vector<std::string> keys = {"x", dos::Enter, dos::CtrlHome};
  for (char c : "C:\\" + name) keys.emplace_back(1, c);
  keys.push_back(dos::Enter);
  return keys;
}

// Set while a main-menu entry's action runs.
bool InAction = false;
// How often each entry's action ran, and how often the screen around
// the main menu was looked at.
std::array<long, 9> ActionsRun{};
long MenuChecks = 0;

// How far the keys went into the flared duct's last window, the panel
// table: the runs that reached it, and the keys it and the verifica over
// it were given.
struct PanelReach {
  long Runs = 0;
  long D = 0, V = 0, P = 0, PgUp = 0, PgDn = 0;  // at the panel table
  long C = 0;                                    // at a verifica that offers the correction
  long PagedRuns = 0;                            // runs that reached a table of several pages
};
PanelReach Reached;

// The panel window is the flared duct's second window: its title is the
// result window's (and the page, on a table of several pages), and it is
// narrower than the first.
constexpr int PanelWindowWidth = 46;
const tk::WindowRecord* topWindow() {
  const int open = tk::Windows.OpenWindows;
  return open < 1 ? nullptr : &tk::Windows.WindowStack[static_cast<std::size_t>(open - 1)].Window;
}
std::string_view flaredTitle() {
  return design::procedureOf(record::ProjectType::Exponential)->Title;
}
bool panelTableOnTop() {
  const tk::WindowRecord* w = topWindow();
  return w && w->Width == PanelWindowWidth && w->Title.starts_with(flaredTitle());
}
// A result window waits for its key: its print hint is on the status line.
bool resultWindowWaits() {
  return test_support::textAt(25, 46, 10) == " P  stampa";
}
bool wooferFormWaits() {
  const tk::WindowRecord* w = topWindow();
  return w && w->Title == "DATI DEL WOOFER";
}
// The verifica of a flared duct offers its correction on the status line.
bool correctionOffered() {
  const tk::WindowRecord* w = topWindow();
  return w && w->Title == "VERIFICA" && test_support::textAt(25, 1, 11) == " C corregge";
}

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
  RandomKeyConsole(std::mt19937& random, KeyTables& tables, std::vector<std::string> start,
                   int budget, std::atomic<long>& heartbeat)
      : Random(random),
        Tables(tables),
        Start(start.begin(), start.end()),
        Budget(budget),
        Heartbeat(heartbeat) {}

  std::string pollKey(int timeoutMs) override {
    Heartbeat.fetch_add(1, std::memory_order_relaxed);
    checkState();
    if (Delivered < Budget) {
      const std::string k = nextKey();
      count(k);
      key(k);
      ++Delivered;
    } else if (++PollsPastTheEnd > PollsAfterTheEnd) {
      std::fprintf(stderr, "the program goes on polling after its keys ran out\n");
      std::abort();
    }
    return ScriptedConsole::pollKey(timeoutMs);
  }

  int delivered() const { return Delivered; }
  // Whether a result window waited for the first key after the start's.
  bool startShowedResult() const { return StartShowedResult; }
  bool reachedPanels() const { return AtPanels; }
  bool reachedPages() const { return AtPages; }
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
  // The key about to be read, where it is read.
  void count(const std::string& k) {
    const auto is = [&](char letter) {
      return k.size() == 1 && std::toupper(static_cast<unsigned char>(k[0])) == letter;
    };
    if (panelTableOnTop()) {
      AtPanels = true;
      if (topWindow()->Title != flaredTitle()) AtPages = true;  // "... 1/2"
      Reached.D += is('D');
      Reached.V += is('V');
      Reached.P += is('P');
      Reached.PgUp += k == dos::PgUp;
      Reached.PgDn += k == dos::PgDn;
    } else if (correctionOffered()) {
      Reached.C += is('C');
    }
  }

  std::string nextKey() {
    std::string k;
    if (StartEnded) {
      StartShowedResult = resultWindowWaits();
      StartEnded = false;
    }
    if (!Start.empty()) {
      k = Start.front();
      Start.pop_front();
      StartEnded = Start.empty();
    } else if (resultWindowWaits()) {
      k = Tables.AtResult.draw(Random);
    } else if (wooferFormWaits()) {
      k = Tables.AtWooferForm.draw(Random);
    } else {
      k = Tables.Anywhere.draw(Random);
    }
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
  KeyTables& Tables;
  std::deque<std::string> Start;  // the keys of the start, before the random ones
  bool StartEnded = false, StartShowedResult = false;
  int Budget;
  int Delivered = 0;
  int PollsPastTheEnd = 0;
  bool WasAtMenu = false;
  bool AtPanels = false, AtPages = false;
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
  KeyTables tables;
  const std::vector<StartProject> startSet = startProjects();
  std::size_t nextProject = 0;
  std::vector<long> loadedRuns(startSet.size()), loadedShown(startSet.size()),
      loadedAtPanels(startSet.size());
  std::atomic<long> heartbeat{0};
  const Watchdog watchdog(heartbeat);
  long total = 0;
  int runs = 0, quits = 0;
  std::array<int, 6> projectAtTheEnd{};  // runs that ended with a project of each type, 0 none
  ActionsRun = {};
  MenuChecks = 0;
  Reached = {};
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
      // Three starts in four load the next project of the set, written
      // afresh: an earlier run may have saved over it. A seed's last run,
      // shorter, may end before its load does: it starts plain.
      std::vector<std::string> start;
      std::optional<std::size_t> loaded;
      if (runs % 4 != 3 && left >= KeysPerRun) {
        loaded = nextProject++ % startSet.size();
        const StartProject& p = startSet[*loaded];
        drive.makeFile(p.Name, p.File);
        start = loadKeys(p.Name);
        ++loadedRuns[*loaded];
      }
      RandomKeyConsole console(random, tables, start, std::min(left, KeysPerRun), heartbeat);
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
      Reached.Runs += console.reachedPanels();
      if (loaded) {
        loadedShown[*loaded] += console.startShowedResult();
        loadedAtPanels[*loaded] += console.reachedPanels();
      }
      Reached.PagedRuns += console.reachedPages();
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
  // Each project of the set was loaded and shown, or refused as it was
  // made to be; the keys went on into the flared duct's panel table, its
  // pages, its drawings and its correction.
  for (std::size_t i = 0; i < startSet.size(); ++i) {
    EXPECT_GT(loadedRuns[i], 0) << startSet[i].Name;
    EXPECT_EQ(loadedShown[i], startSet[i].Shown ? loadedRuns[i] : 0) << startSet[i].Name;
  }
  EXPECT_GT(Reached.Runs, 0);
  EXPECT_GT(Reached.PagedRuns, 0);
  EXPECT_GT(Reached.D, 0);
  EXPECT_GT(Reached.PgUp, 0);
  EXPECT_GT(Reached.PgDn, 0);
  EXPECT_GT(Reached.C, 0);
  std::printf(
      "%ld keys in %d runs, %d ended by quitting, %ld returns to the main menu\n"
      "actions run by entry:",
      total, runs, quits, MenuChecks);
  for (long n : ActionsRun) std::printf(" %ld", n);
  std::printf("\nruns ending with no project, then with one of type 1-5:");
  for (int n : projectAtTheEnd) std::printf(" %d", n);
  std::printf(
      "\nruns that reached the panel table: %ld of %d (%.1f %%), %ld of them a table of pages\n"
      "keys there: D %ld, V %ld, P %ld, PgUp %ld, PgDn %ld; C at a verifica that offers it: %ld\n",
      Reached.Runs, runs, 100.0 * static_cast<double>(Reached.Runs) / runs, Reached.PagedRuns,
      Reached.D, Reached.V, Reached.P, Reached.PgUp, Reached.PgDn, Reached.C);
  std::printf("runs that loaded each project: shown, then at the panel table, of all:");
  for (std::size_t i = 0; i < startSet.size(); ++i)
    std::printf(" %s %ld %ld/%ld", startSet[i].Name.c_str(), loadedShown[i], loadedAtPanels[i],
                loadedRuns[i]);
  std::printf("\n");
}

}  // namespace
