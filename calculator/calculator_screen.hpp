// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/search_guard.hpp"
#include "common/real.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"

// What the three calculators share on their one screen: the title block,
// the entry of a value after its prompt, and result texts with a numeric
// field. Everything is drawn on platform::Screen; texts are code page 437.
namespace calculator {

using common::Real;

inline constexpr unsigned char TitleAttr = 0x4F;  // bright white on red

// Clears the screen in `attr`, then draws rows 1 to 3 in TitleAttr: a frame
// of columns 1 to 79 around `title`, centred on row 2. The programs give
// their title through platform::trFixed, so that it keeps its cells.
void drawTitleBlock(std::string_view title, unsigned char attr);

// A text with one numeric field ("####.##"), the value right-aligned in it.
void writeNumber(int row, int col, std::string_view picture, Real value, unsigned char attr);

// `count` blanks from row, col.
void writeBlanks(int row, int col, int count, unsigned char attr);

// Why a typed value is not taken: the message shown on the row below the
// prompts (none: the beep alone says it).
struct Refusal {
  std::string Message;
};

// Looks at a typed value; may replace it (a default for 0, a rounding).
using ValueCheck = std::function<std::optional<Refusal>(Real& value)>;

// The messages below are the Italian texts, marked for the catalogue:
// message() gives one in the language in force.
inline constexpr std::string_view TooLargeMessage = N_("Valore troppo grande");

// What the duct calculators refuse, and why a duct search ends with no result.
inline constexpr std::string_view NotPositiveMessage = N_("Il valore deve essere maggiore di zero");
inline constexpr std::string_view NoOptimalDuctMessage =
    N_("Nessun condotto ottimale con questi valori");
// One of the messages above, marked texts of a program, in the language in force.
Refusal message(std::string_view italian);
std::optional<Refusal> mustBePositive(Real& value);
// The line that says why a search ended without a result, in the user's words.
std::string noResultText(SearchStop why, Failure failed, long maxPasses);

// During a search: true when Esc is among the keys typed since the last
// look. Every other key is dropped, so that none is taken for the answer to
// what follows the search.
bool escDuringSearch();
// Drops every key typed so far (at the end of a search).
void dropTypedKeys();

// A search that runs long says how to stop it: once it has run for
// HintAfter seconds, SearchHint stands at row 25, column 1, until end()
// (or the destructor) gives the cells under it back. stopAsked() is the
// searches' StopAsked: escDuringSearch(), with the hint put up when due.
// The hint is in the language in force, in the cells of the Italian one.
inline constexpr std::string_view SearchHint = N_("Esc interrompe la ricerca");
class SearchWatch {
 public:
  static constexpr double HintAfter = 1.0;  // seconds
  explicit SearchWatch(unsigned char attr);
  ~SearchWatch() { end(); }
  SearchWatch(const SearchWatch&) = delete;
  SearchWatch& operator=(const SearchWatch&) = delete;

  bool stopAsked();
  void end();
  bool hintShown() const { return Shown; }

 private:
  unsigned char Attr;
  double Start;
  bool Shown = false;
  platform::Cell Under[SearchHint.size()];
};

// A result text with its numeric field, at its place, and the room it has
// there: up to the next text on its row, or the end of the row. The picture
// is the one shown (the programs translate it with platform::trFixed, so
// that its field keeps its columns); the name is an Italian text marked
// with N_, translated where the message shows it.
struct ResultLine {
  int Row, Col;
  std::string Picture;
  Real Value;
  int Room;
  std::string_view Name;  // what the value is, for the message when it does not fit
};
// The first line whose text is wider than its room (a value too wide for its
// field is written in full, so its digits would run into the next text or
// off the screen and be cut), or none.
const ResultLine* firstTooWide(std::span<const ResultLine> lines);
// What is said instead of results that cannot be shown whole.
std::string tooWideText(const ResultLine& line);
// Each line at its place. A value too wide for its room hides only itself:
// its field shows the "%" of a value that does not fit, the rest of the
// field blank, and the text around it stays.
void writeResults(std::span<const ResultLine> lines, unsigned char attr);

// The progress lines of a search: each keeps the widest text it showed, so
// that clearing them leaves none of it behind, also when a value ran past
// its field.
class ProgressLines {
 public:
  explicit ProgressLines(unsigned char attr) : Attr(attr) {}
  void show(int row, int col, std::string_view picture, Real value);
  // Blanks every cell a line used, and at least `least` cells of each.
  void clear(int least);

 private:
  unsigned char Attr;
  std::map<std::pair<int, int>, int> Widest;
};

// The entry of values at fixed prompts. The value is the number at the start
// of what was typed (0 when there is none). A value that does not fit a
// 32-bit real, or that the check refuses, beeps, shows why and asks the same
// question again, at the same place, with the earlier answer wiped. An
// answer keeps only its part on the prompt's row: the cells it covered
// beyond are given back, as they were before it was typed, once it is
// entered.
class ValueEntry {
 public:
  ValueEntry(unsigned char attr, int messageRow, int messageCol);

  Real ask(int row, int col, std::string_view prompt, const ValueCheck& check = {});

  // A beep and, when it has one, the message; it stays until a value is taken.
  void refuse(const Refusal& why);
  // Gives back the cells that the answer typed last at the prompt of row,
  // col covered, as they were before it was typed.
  void clearAnswer(int row, int col);

 private:
  struct Answer {
    int StartCell;                       // 0-based cell number
    std::vector<platform::Cell> Before;  // the cells its kept part covers, as they were
  };
  void clearMessage();
  static std::vector<platform::Cell> cellsFrom(int start, std::size_t count);
  static void giveBack(int start, const std::vector<platform::Cell>& before, std::size_t from,
                       std::size_t to);

  unsigned char Attr;
  int MessageRow, MessageCol;
  std::size_t MessageLength = 0;
  std::map<std::pair<int, int>, Answer> Answers;
};

}  // namespace calculator
