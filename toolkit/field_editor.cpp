// SPDX-License-Identifier: GPL-3.0-or-later
// The key reader, the one-line field editor, numeric entry and forms.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "common/leading_number.hpp"
#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "platform/console.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "toolkit/detail.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

using platform::Screen;

namespace {

constexpr long BlinkMicros = 250000;

// The extended keys that get an internal code of one character.
struct Translation {
  unsigned char Scan;
  std::string_view Code;
};
constexpr Translation Translations[] = {
    {77, KeyRight},  {75, KeyLeft}, {72, KeyUp},   {80, KeyDown}, {71, KeyHome},    {79, KeyEnd},
    {119, KeyClear}, {83, KeyDel},  {73, KeyPgUp}, {81, KeyPgDn}, {15, KeyBackTab},
};

std::string translate(std::string key) {
  if (key.size() == 2 && key[0] == '\0')
    for (const Translation& t : Translations)
      if (static_cast<unsigned char>(key[1]) == t.Scan) return std::string(t.Code);
  return key;
}

bool cursorOnScreen() {
  return Screen.CursorRow >= 1 && Screen.CursorRow <= platform::ScreenRows &&
         Screen.CursorCol >= 1 && Screen.CursorCol <= platform::ScreenCols;
}

void setCursorCellAttr(unsigned char attr) {
  if (!cursorOnScreen()) return;
  platform::QATTR(Screen.CursorRow, Screen.CursorCol, 1, 1, attr);
}

// The counter is read to the microsecond, so that a quarter of a second is
// exactly a quarter of a second also where the seconds do not add up
// exactly in binary.
long microsBetween(double a, double b) {
  return std::lround(std::fabs(a - b) * 1e6);
}

// How long the keyboard may be waited for before the blink or the clock
// needs the program again.
int pollTimeout(double now) {
  int timeout = platform::WaitForever;
  if (Input.FieldActive) {
    const long left = BlinkMicros - microsBetween(now, Input.LastBlink);
    timeout = static_cast<int>(std::max(0L, (left + 999) / 1000));
  }
  if (Input.ClockShown == 1) {
    // Just past the next whole minute; the counter was read before the time
    // of day, so the clock then shows the new minute.
    const double left = 60 - std::fmod(now, 60.0);
    const int clock = static_cast<int>(std::ceil(left * 1000)) + 1;
    timeout = timeout == platform::WaitForever ? clock : std::min(timeout, clock);
  }
  return timeout;
}

// Text functions that forgive positions outside the text, as the field
// editor's cursor arithmetic needs: the first n characters, and the rest
// from the 1-based position `from`.
std::string leftOf(const std::string& text, int n) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(text.size()))));
}

std::string from(const std::string& text, int position) {
  if (position < 1) position = 1;
  if (position > static_cast<int>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(position - 1));
}

// The message of a refused value replaces row 25 until the next key.
void showOnStatusLine(const std::string& text) {
  if (!Input.StatusSaved) {
    for (int col = 1; col <= platform::ScreenCols; ++col)
      Input.StatusUnder[static_cast<std::size_t>(col - 1)] = Screen.at(platform::ScreenRows, col);
    Input.HintsUnder = KeyHints;
    Input.StatusSaved = true;
  }
  const int row = Screen.CursorRow, col = Screen.CursorCol;
  const bool visible = Screen.CursorVisible;
  platform::QFILL(platform::ScreenRows, 1, 1, platform::ScreenCols, ' ', textAttr(7, 0));
  printAt(platform::ScreenRows, 1, text.substr(0, platform::ScreenCols), 23, 0);
  detail::windowColoursCurrent();
  Screen.CursorRow = row;
  Screen.CursorCol = col;
  Screen.CursorVisible = visible;
}

void restoreStatusLine() {
  for (int col = 1; col <= platform::ScreenCols; ++col)
    Screen.at(platform::ScreenRows, col) = Input.StatusUnder[static_cast<std::size_t>(col - 1)];
  KeyHints = Input.HintsUnder;
  Input.StatusSaved = false;
}

// The exponent form of a value too wide for its place, "%3E+38", with as
// many digits as `width` leaves.
std::string exponentText(Real value, std::size_t width) {
  // "%", a sign, "d.", the digits and "E+nn".
  const std::size_t fixed = 1 + (value < 0 ? 1 : 0) + 2 + 4;
  const int digits = width > fixed ? static_cast<int>(width - fixed) : 0;
  char number[64];
  std::snprintf(number, sizeof number, "%%%.*E", digits, static_cast<double>(value));
  return number;
}

// Whether a value's whole digits alone are more than a field of `width`
// holds: cut to the field, its text would read as another number.
bool overWide(Real value, std::size_t width) {
  return !std::isfinite(value) || numberToText(value, 0).size() > width;
}

// The text a field opens with: three decimals, or two where three would
// fill the picture exactly; a longer text is cut to the field by editText.
std::string openingText(Real value, std::size_t width) {
  if (value == 0) return "0";
  if (overWide(value, width)) return exponentText(value, width);
  std::string text = numberToText(value, 3);
  if (text.size() == width) text = numberToText(value, 2);
  return text;
}

// "valori ammessi da MIN a MAX", the limits as the field would open with
// them. A lower limit below 0 in a field that refuses the minus sign stands
// for "0 or more" (a range holds only when neither limit is 0): 0 is the
// least the user can type.
std::string rangeText(Real min, Real max, int allowMinus, std::size_t width) {
  if (allowMinus != 1 && min < 0) min = 0;
  return platform::fill(platform::tr("valori ammessi da %s a %s"),
                        {openingText(min, width), openingText(max, width)});
}

bool outOfRange(Real value, Real min, Real max) {
  return min != 0 && max != 0 && (value < min || value > max);
}

std::string editTextIn(int row, int col, int width, std::string_view initial,
                       std::string_view allowed, int capacity, bool commaIsPoint);

}  // namespace

std::string readKey() {
  Input.LastKey.clear();
  platform::Console& con = platform::console();
  bool blinked = false;  // no change of the blink phase yet in this call
  std::string key = std::exchange(Input.PendingKey, {});
  // A key read ahead is taken as if it came now: the screen it answers is
  // shown first.
  if (!key.empty()) con.present(platform::Screen);
  while (key.empty()) {
    const double now = con.secondsSinceMidnight();
    const std::string time = con.timeOfDay().substr(0, 5);
    if (Input.ClockShown == 1 && time != Input.ShownTime) detail::drawClock(time);
    if (Input.FieldActive && (!blinked || microsBetween(now, Input.LastBlink) >= BlinkMicros)) {
      Input.BlinkWhite = blinked ? !Input.BlinkWhite : true;
      setCursorCellAttr(Input.BlinkWhite ? textAttr(7, 0) : textAttr(0, 7));
      Input.LastBlink = now;
      blinked = true;
    }
    key = platform::pollKey(pollTimeout(now));
  }
  Input.LastKey = translate(std::move(key));
  if (Input.FieldActive) setCursorCellAttr(textAttr(Input.FieldFg, Input.FieldBg));
  if (Input.StatusSaved) restoreStatusLine();
  return Input.LastKey;
}

std::string editText(int row, int col, int width, std::string_view initial,
                     std::string_view allowed) {
  return editText(row, col, width, initial, allowed, width);
}

std::string editText(int row, int col, int width, std::string_view initial,
                     std::string_view allowed, int capacity) {
  return editTextIn(row, col, width, initial, allowed, capacity, false);
}

namespace {

// The field editor; with commaIsPoint a typed "," is taken as "." (the
// numeric fields: "12,5" is 12.5, not 125).
std::string editTextIn(int row, int col, int width, std::string_view initial,
                       std::string_view allowed, int capacity, bool commaIsPoint) {
  width = std::max(width, 0);
  capacity = std::max(capacity, width);
  if (record::Config.ColourDisplay == 1) {
    Input.FieldFg = 0;
    Input.FieldBg = 7;
  } else {
    Input.FieldFg = 7;
    Input.FieldBg = 0;
  }
  Input.FieldActive = true;

  std::string text(initial.substr(0, static_cast<std::size_t>(capacity)));
  int p = Input.EditCursor == 0 ? 1 : Input.EditCursor;
  // The cursor cell stays inside the field: a position left behind by a
  // longer text would blink on the cells next to it.
  p = std::clamp(p, 1, std::max(capacity, 1));

  // A text longer than the field scrolls inside it: the field shows the
  // characters from `first` (0-based) on, and `first` follows the cursor so
  // that its cell is always one of the field's. When the text shrinks, the
  // window slides back so that the field stays as full as it can be.
  int first = 0;
  auto follow = [&] {
    first = std::min(first, std::max(0, static_cast<int>(text.size()) + 1 - width));
    if (p - 1 < first) first = p - 1;
    if (p - 1 > first + width - 1) first = p - width;
    first = std::max(first, 0);
  };
  auto show = [&] {
    std::string shown = from(text, first + 1).substr(0, static_cast<std::size_t>(width));
    shown.resize(static_cast<std::size_t>(width), ' ');
    printAt(row, col, shown, Input.FieldFg, Input.FieldBg);
  };
  follow();
  show();

  for (;;) {
    Screen.CursorRow = row;
    Screen.CursorCol = col + p - 1 - first;
    Screen.CursorVisible = false;
    std::string k = readKey();
    if (commaIsPoint && k == ",") k = ".";
    const int length = static_cast<int>(text.size());
    const int before = first;
    bool changed = false;
    if (k == KeyEsc && Input.ExitAllowed == 1) break;
    if (k == KeyClear) {
      text.clear();
      p = 1;
      changed = true;
    } else if (k == KeyEnter || k == KeyUp || k == KeyDown) {
      break;
    } else if ((k == KeyTab || k == KeyBackTab) && Input.TableMode == 1) {
      break;
    } else if (k == KeyBackspace && p > 1) {
      text = leftOf(text, p - 2) + from(text, p);
      --p;
      changed = true;
    } else if (k == KeyDel && length > 0) {
      text = leftOf(text, p - 1) + from(text, p + 1);
      changed = true;
    } else if (k == KeyHome) {
      p = 1;
    } else if (k == KeyEnd) {
      p = length >= capacity ? length : length + 1;
    } else if (k == KeyLeft && p > 1) {
      --p;
    } else if (k == KeyRight && p <= length) {
      if (p != capacity) ++p;
    } else if (k.size() != 1 || allowed.find(k[0]) == std::string_view::npos) {
      beep();
    } else if (length < capacity && p <= capacity) {
      // No overwrite mode: a character always goes in front of the cursor.
      text = leftOf(text, p - 1) + k + from(text, p);
      if (p != capacity) ++p;
      changed = true;
    }
    // An allowed character that does not fit is ignored without a sound.
    follow();
    if (changed || first != before) show();
  }

  Screen.CursorRow = row;
  Screen.CursorCol = col;
  Screen.CursorVisible = false;
  detail::windowColoursCurrent();
  Input.EditCursor = p;
  Input.FieldActive = false;
  return text;
}

}  // namespace

std::string numberToText(Real x, int decimals) {
  decimals = std::clamp(decimals, 0, 9);
  Real scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // In single precision, as the value is held: 2.0005 then shows as 2.001.
  const Real scaled = x * scale;
  const Real n = std::floor(scaled + Real(0.5));
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(static_cast<double>(n)));
  std::string s = digits;
  const auto d = static_cast<std::size_t>(decimals);
  if (s.size() <= d) s.insert(0, d - s.size(), '0');
  s.insert(s.size() - d, ".");
  for (std::size_t removed = 0; removed <= d && !s.empty() && (s.back() == '0' || s.back() == '.');
       ++removed)
    s.pop_back();
  if (s.empty()) s = "0";
  if (x < 0 && s != "0") s.insert(0, "-");
  return s;
}

std::string fieldText(std::string_view picture, Real value) {
  const std::string text = common::formatPicture(picture, value, common::Underscore::Literal);
  if (text.size() <= picture.size()) return text;
  const std::string exponent = exponentText(value, picture.size());
  if (exponent.size() >= picture.size()) return exponent.substr(0, picture.size());
  return std::string(picture.size() - exponent.size(), ' ') + exponent;
}

namespace {

constexpr std::string_view Digits = "0123456789";

// editNumber with the characters that may be typed: a whole number's field
// takes no point.
Real editNumberOf(int row, int col, std::string_view picture, std::string_view allowed,
                  int allowMinus, Real value, Real min, Real max);

}  // namespace

Real editNumber(int row, int col, std::string_view picture, int allowMinus, Real value, Real min,
                Real max) {
  const std::string allowed = std::string(allowMinus == 1 ? "-" : "") + "." + std::string(Digits);
  return editNumberOf(row, col, picture, allowed, allowMinus, value, min, max);
}

namespace {

Real editNumberOf(int row, int col, std::string_view picture, std::string_view allowed,
                  int allowMinus, Real value, Real min, Real max) {
  const int width = static_cast<int>(picture.size());
  std::string text = openingText(value, picture.size());
  // A value too wide for the field opens in its exponent form, which reads
  // as no number: left as it is, it stands for the value itself.
  const bool keepsValue = value != 0 && overWide(value, picture.size());
  const std::string opened = text;

  Real result = value;
  for (;;) {
    Input.EditCursor = static_cast<int>(text.size()) + 1;
    text = editTextIn(Windows.CurrentWindow.Top + row, Windows.CurrentWindow.Left + col, width,
                      text, allowed, width, true);
    if (Input.ExitAllowed == 1 && Input.LastKey == KeyEsc) break;
    const Real typed =
        keepsValue && text == opened ? value : common::toReal(common::leadingNumber(text));
    if (outOfRange(typed, min, max)) {
      beep();
      showOnStatusLine(rangeText(min, max, allowMinus, picture.size()));
      continue;
    }
    result = typed;
    break;
  }
  printInWindow(row, col, fieldText(picture, result), Windows.CurrentWindow.Fg,
                Windows.CurrentWindow.Bg);
  return result;
}

// The first row out of its range, or -1.
int firstOutOfRange(int last) {
  for (int i = 0; i <= last; ++i) {
    const Item& item = ItemTable[i];
    if (outOfRange(item.ItemValue, item.ItemMin, item.ItemMax)) return i;
  }
  return -1;
}

constexpr int WholeKind = 3;

int allowMinusOf(const Item& item) {
  const bool positiveRange = item.ItemMin >= 0 && (item.ItemMin != 0 || item.ItemMax != 0);
  return item.ItemKind == 1 && !positiveRange ? 1 : 0;
}

int labelLength(int i) {
  return static_cast<int>(ItemTable[i].ItemLabel.size());
}

}  // namespace

void editForm(int top, int left, int last, int fg, int bg, std::string_view title,
              const FormRanges& ranges, std::span<const std::string_view> legend) {
  if (last < 0 || last >= ItemRows) common::raiseError(common::Err::SubscriptOutOfRange);
  const std::string& picture = Texts.NumPicture;
  const int pictureLength = static_cast<int>(picture.size());
  int width = 0;
  for (int i = 0; i <= last; ++i) width = std::max(width, labelLength(i) + pictureLength);
  for (std::string_view line : legend) width = std::max(width, static_cast<int>(line.size()));
  const int legendRows = legend.empty() ? 0 : static_cast<int>(legend.size()) + 1;
  openWindow(top, left, 2 * (last + 1) + 3 + legendRows, width + 4, fg, bg, title);

  const int fgw = Windows.CurrentWindow.Fg, bgw = Windows.CurrentWindow.Bg;
  for (int i = 0; i <= last; ++i) {
    printInWindow(2 * i + 2, 2, ItemTable[i].ItemLabel, fgw, bgw);
    printInWindow(2 * i + 2, labelLength(i) + 2, fieldText(picture, ItemTable[i].ItemValue), fgw,
                  bgw);
  }
  for (std::size_t k = 0; k < legend.size(); ++k)
    printInWindow(2 * (last + 1) + 2 + static_cast<int>(k), 2, legend[k], fgw, bgw);

  if (last > 0) showKeyHints(0);
  printAt(25, 46, " ENTER ", 0, 7);
  printAt(0, 0, platform::trFixed(" conferma "), 7, 0);
  showEscHint(1);
  // " ENTER conferma" took the action place: a later hint there draws again.
  KeyHints.Select = KeyHints.Print = false;
  if (ranges) ranges();

  int i = 0;
  for (;;) {
    Item& item = ItemTable[i];
    const int minus = allowMinusOf(item);
    const Real v = item.ItemKind == WholeKind
                       ? editNumberOf(2 * i + 2, labelLength(i) + 2, picture, Digits, minus,
                                      item.ItemValue, item.ItemMin, item.ItemMax)
                       : editNumber(2 * i + 2, labelLength(i) + 2, picture, minus, item.ItemValue,
                                    item.ItemMin, item.ItemMax);
    const std::string& k = Input.LastKey;
    if (k == KeyEsc) break;
    item.ItemValue = v;
    if (ranges) ranges();
    bool done = false;
    if (k == KeyEnter) {
      done = true;
    } else if (k == KeyUp) {
      i = i == 0 ? last : i - 1;
    } else if (k == KeyDown) {
      i = i == last ? 0 : i + 1;
    } else if (i == last) {
      done = true;
    } else {
      ++i;
    }
    if (done) {
      const int refused = firstOutOfRange(last);
      if (refused < 0) break;
      // An untouched field out of its range: the user is taken to it, told
      // its range as when a value typed there is refused.
      i = refused;
      const Item& wrong = ItemTable[i];
      beep();
      showOnStatusLine(
          rangeText(wrong.ItemMin, wrong.ItemMax, allowMinusOf(wrong), picture.size()));
    }
  }

  closeWindow();
  for (int r = 0; r <= last; ++r) ItemTable[r].ItemMin = ItemTable[r].ItemMax = 0;
}

}  // namespace toolkit
