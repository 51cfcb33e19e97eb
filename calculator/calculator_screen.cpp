// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/calculator_screen.hpp"

#include <algorithm>

#include "common/leading_number.hpp"
#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "platform/language.hpp"
#include "platform/line_entry.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace calculator {

using common::formatPicture;
using common::leadingNumber;
using common::NumberedError;
using common::toReal;
using common::Underscore;
namespace {

constexpr int FrameWidth = 79;
constexpr char TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0', BottomRight = '\xD9';
constexpr char Horizontal = '\xC4', Vertical = '\xB3';

// The fill covers the whole row first and the two ends are then written over it, so every row is
// exactly FrameWidth cells, corners or sides included.
std::string frameRow(char left, char fill, char right) {
  std::string row(FrameWidth, fill);
  row.front() = left;
  row.back() = right;
  return row;
}

}  // namespace

// The clearing has to come first, as it would wipe a frame already drawn. The frame keeps
// TitleAttr whatever `attr` the rest of the screen gets.
void drawTitleBlock(std::string_view title, unsigned char attr) {
  platform::clearScreen(attr);
  const std::size_t inner = FrameWidth - 2;
  // A title longer than the 77 cells inside the frame loses its end here; without the cut, the
  // subtraction below would wrap around, being unsigned.
  const std::string_view shown = title.substr(0, inner);
  // An odd blank goes to the right: a title of 20 characters leaves 57, so 28 stand before it and
  // 29 after, and it starts at column 30.
  const std::size_t before = (inner - shown.size()) / 2;
  std::string middle = frameRow(Vertical, ' ', Vertical);
  middle.replace(1 + before, shown.size(), shown);
  platform::writeText(1, 1, frameRow(TopLeft, Horizontal, TopRight), TitleAttr);
  platform::writeText(2, 1, middle, TitleAttr);
  platform::writeText(3, 1, frameRow(BottomLeft, Horizontal, BottomRight), TitleAttr);
}

void writeNumber(int row, int col, std::string_view picture, Real value, unsigned char attr) {
  platform::writeText(row, col, formatPicture(picture, value, Underscore::Plain), attr);
}

// `count` must not be negative: the cast would turn it into a huge length. Zero writes an empty
// text.
void writeBlanks(int row, int col, int count, unsigned char attr) {
  platform::writeText(row, col, std::string(static_cast<std::size_t>(count), ' '), attr);
}

Refusal message(std::string_view italian) {
  // The messages are literals, so their views end where the text does.
  return Refusal{platform::tr(italian.data())};
}

std::optional<Refusal> mustBePositive(Real& value) {
  // A NaN fails this comparison too and is refused like zero. The value itself is never changed
  // here.
  if (value > 0) return std::nullopt;
  return message(NotPositiveMessage);
}

namespace {

// Why the search found nothing, after "Nessun risultato: ".
std::string noResultReason(SearchStop why, Failure failed, long maxPasses) {
  using platform::tr;
  switch (why) {
    case SearchStop::DminNotPositive:
      return tr("il diametro minimo scende a zero");
    case SearchStop::AngleLimit:
      return tr("l'angolo di apertura arriverebbe a 90 gradi");
    case SearchStop::AngleTooWide:
      return tr("angolo di apertura troppo grande per questo condotto");
    case SearchStop::Repeats:
      return tr("il diametro oscilla senza entrare nella tolleranza");
    case SearchStop::TooManyPasses:
      return platform::fill(tr("ricerca interrotta dopo %s passi"), {std::to_string(maxPasses)});
    case SearchStop::OutOfLimits:
      return tr("ricerca interrotta: nessuna soluzione entro i limiti");
    case SearchStop::ArithmeticFailure:
      switch (failed) {
        case Failure::Tuning:
          return tr("volume troppo piccolo o diametro troppo grande");
        case Failure::Diameter:
          return tr("il diametro del condotto diventa troppo grande");
        case Failure::Widths:
          return tr("altezza rettangolare troppo piccola");
        case Failure::AreaRatio:
          return tr("il diametro minimo diventa troppo piccolo");
        case Failure::None:
          // Leaves the inner switch only, so a failure with no cause of its own gets the general
          // text after it.
          break;
      }
      return tr("un valore calcolato diventa troppo grande");
    case SearchStop::Interrupted:
    case SearchStop::Found:
      break;
  }
  return "";
}

}  // namespace

std::string noResultText(SearchStop why, Failure failed, long maxPasses) {
  // Taken before the prefix is added: a search the user stopped is not reported as one without a
  // result.
  if (why == SearchStop::Interrupted) return platform::tr("Ricerca interrotta con Esc");
  return platform::tr("Nessun risultato: ") + noResultReason(why, failed, maxPasses);
}

bool escDuringSearch() {
  // Keys are taken one by one until the queue is empty or Esc turns up. Those typed after an Esc
  // stay queued, which is why dropTypedKeys() is there for the end of a search.
  for (std::string key = platform::keyDuringWork(); !key.empty(); key = platform::keyDuringWork())
    if (key == platform::dos::Esc) return true;
  return false;
}

void dropTypedKeys() {
  while (!platform::keyDuringWork().empty()) {
  }
}

namespace {
constexpr int HintRow = 25, HintCol = 1;
// The length of the Italian text, which is also the size of `Under`: saving and restoring one row
// of HintCols cells fills that array exactly.
constexpr int HintCols = static_cast<int>(SearchHint.size());
constexpr double SecondsPerDay = 86400;
}  // namespace

SearchWatch::SearchWatch(unsigned char attr)
    : Attr(attr), Start(platform::console().secondsSinceMidnight()) {}

bool SearchWatch::stopAsked() {
  if (!Shown) {
    double ran = platform::console().secondsSinceMidnight() - Start;
    // The clock restarts at midnight: from 86399.5 to 0.7 the difference is -86398.8, and adding a
    // day gives the true 1.2 seconds.
    if (ran < 0) ran += SecondsPerDay;  // the search went past midnight
    if (ran >= HintAfter) {
      // The cells must be saved before the hint is written, or end() would put the hint itself
      // back.
      platform::QSAVE(HintRow, HintCol, 1, HintCols, Under);
      platform::writeText(HintRow, HintCol, platform::trFixed(SearchHint.data()), Attr);
      Shown = true;
    }
  }
  return escDuringSearch();
}

void SearchWatch::end() {
  // Makes a second call harmless: the destructor calls end() again, and without this test it would
  // restore old cells over whatever was drawn since.
  if (!Shown) return;
  platform::QREST(HintRow, HintCol, 1, HintCols, Under);
  Shown = false;
}

std::string tooWideText(const ResultLine& line) {
  return platform::fill(platform::tr("Risultato troppo grande per lo schermo: %s"),
                        {platform::tr(std::string(line.Name).c_str())});
}

namespace {

// The whole text is measured, words around the field included; one that fills its room exactly
// still fits.
bool tooWide(const ResultLine& line) {
  return static_cast<int>(formatPicture(line.Picture, line.Value, Underscore::Plain).size()) >
         line.Room;
}

// The picture's text with its numeric field (the first run of "#" with at
// most one ".", as formatPicture finds it) as "%" and blanks.
std::string hiddenValue(std::string_view picture) {
  std::string text(picture);
  std::size_t start = 0;
  // A point opens the field only when a "#" follows it, so a full stop in the words before is
  // passed over.
  while (start < text.size() && text[start] != '#' &&
         !(text[start] == '.' && start + 1 < text.size() && text[start + 1] == '#'))
    ++start;
  std::size_t end = start;
  bool point = false;
  // A second point ends the field: in "##.#.#" the first four characters become "%" and three
  // blanks, and ".#" stays.
  while (end < text.size() && (text[end] == '#' || (text[end] == '.' && !point))) {
    point = point || text[end] == '.';
    text[end++] = ' ';
  }
  // A picture without a field leaves `start` at the end of the text, which is then returned
  // unchanged.
  if (start < text.size()) text[start] = '%';
  return text;
}

}  // namespace

// The pointer leads into the caller's own lines, so it is good only as long as they are.
const ResultLine* firstTooWide(std::span<const ResultLine> lines) {
  for (const ResultLine& line : lines)
    if (tooWide(line)) return &line;
  return nullptr;
}

void writeResults(std::span<const ResultLine> lines, unsigned char attr) {
  for (const ResultLine& line : lines)
    if (tooWide(line))
      platform::writeText(line.Row, line.Col, hiddenValue(line.Picture), attr);
    else
      writeNumber(line.Row, line.Col, line.Picture, line.Value, attr);
}

void ProgressLines::show(int row, int col, std::string_view picture, Real value) {
  const std::string text = formatPicture(picture, value, Underscore::Plain);
  platform::writeText(row, col, text, Attr);
  // Counts only the cells up to the end of the row: on 80 columns, a text at column 70 uses at
  // most 11.
  const int used = std::min(static_cast<int>(text.size()), platform::ScreenCols + 1 - col);
  int& widest = Widest[{row, col}];
  widest = std::max(widest, used);
}

void ProgressLines::clear(int least) {
  for (const auto& [place, widest] : Widest) {
    const int room = platform::ScreenCols + 1 - place.second;
    // `least` may ask for more than the row has left, so the room has the last word and the blanks
    // never reach the next row.
    writeBlanks(place.first, place.second, std::min(room, std::max(least, widest)), Attr);
  }
  Widest.clear();
}

ValueEntry::ValueEntry(unsigned char attr, int messageRow, int messageCol)
    : Attr(attr), MessageRow(messageRow), MessageCol(messageCol) {}

Real ValueEntry::ask(int row, int col, std::string_view prompt, const ValueCheck& check) {
  for (;;) {
    // The earlier answer goes before the cells are copied below; otherwise the copy would hold
    // that answer and later give it back as background.
    clearAnswer(row, col);
    platform::writeText(row, col, prompt, Attr);
    const int start =
        (platform::Screen.CursorRow - 1) * platform::ScreenCols + (platform::Screen.CursorCol - 1);
    // An entry may run on over the rows below, where other lines stand (a
    // prompt, the optimal duct): what it wrote over is given back as soon as
    // it is accepted, and only the part on the prompt's own row stays.
    const std::vector<platform::Cell> before = cellsFrom(start, platform::MaxLineEntry);
    const std::string text =
        platform::enterLine(Attr, platform::MaxLineEntry, platform::DecimalComma::IsPoint);
    // With 80 columns, an answer starting at cell 340 (row 5, column 21) has its row end at 400:
    // of 70 characters typed, 60 stay and the cells under the other 10 are given back.
    const int rowEnd = (start / platform::ScreenCols + 1) * platform::ScreenCols;
    const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(rowEnd - start));
    giveBack(start, before, kept, before.size());
    // Filed under the prompt's place, not the answer's, so that clearAnswer() finds it from the
    // same row and column. Only the kept cells are stored, the others being restored already.
    Answers[{row, col}] = {start, {before.begin(), before.begin() + static_cast<long>(kept)}};

    Real value = 0;
    std::optional<Refusal> why;
    try {
      value = toReal(leadingNumber(text));
      // The check works on `value` itself, so what it puts there is what ask() returns. A
      // NumberedError it throws is answered like a number too large.
      if (check) why = check(value);
    } catch (const NumberedError&) {
      why = Refusal{std::string(TooLargeMessage)};
    }
    if (why) {
      clearAnswer(row, col);
      refuse(*why);
      continue;
    }
    // Only an accepted value removes the message, so the reason for a refusal stays in view while
    // the question is asked again.
    clearMessage();
    return value;
  }
}

void ValueEntry::refuse(const Refusal& why) {
  // The old message is blanked first, since a shorter one would leave its tail showing.
  clearMessage();
  platform::calculatorBeep();
  if (why.Message.empty()) return;
  platform::writeText(MessageRow, MessageCol, why.Message, Attr);
  MessageLength = why.Message.size();
}

void ValueEntry::clearAnswer(int row, int col) {
  const auto found = Answers.find({row, col});
  if (found == Answers.end()) return;
  giveBack(found->second.StartCell, found->second.Before, 0, found->second.Before.size());
  // Forgetting the answer keeps a later call from putting these old cells over newer text.
  Answers.erase(found);
}

std::vector<platform::Cell> ValueEntry::cellsFrom(int start, std::size_t count) {
  constexpr int Cells = platform::ScreenRows * platform::ScreenCols;
  // Stops at the last cell of the screen, so the copy may be shorter than `count`: on 2000 cells,
  // 100 from cell 1950 give 50. giveBack() therefore also checks the copy's size.
  const auto end = std::min(static_cast<std::size_t>(Cells),
                            static_cast<std::size_t>(std::max(0, start)) + count);
  std::vector<platform::Cell> cells;
  for (std::size_t cell = static_cast<std::size_t>(std::max(0, start)); cell < end; ++cell)
    cells.push_back(platform::Screen.Cells[cell]);
  return cells;
}

// `from` and `to` count within the copy, whose cell i belongs at `start` + i. Cells are written
// directly, attributes included, and the cursor stays where it is.
void ValueEntry::giveBack(int start, const std::vector<platform::Cell>& before, std::size_t from,
                          std::size_t to) {
  for (std::size_t i = from; i < to && i < before.size(); ++i)
    platform::Screen.Cells[static_cast<std::size_t>(start) + i] = before[i];
}

void ValueEntry::clearMessage() {
  // A length of zero means that no message stands. Blanks in `Attr` replace it; what was under it
  // is not kept.
  if (MessageLength == 0) return;
  writeBlanks(MessageRow, MessageCol, static_cast<int>(MessageLength), Attr);
  MessageLength = 0;
}

}  // namespace calculator
