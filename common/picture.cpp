// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/picture.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace common {
namespace {

struct Field {
  int Integers = 0;  // "#" before the point
  int Decimals = 0;  // "#" after the point
  bool Point = false;
  int width() const { return Integers + Decimals + (Point ? 1 : 0); }
};

// Digits of |value| rounded to `decimals` places, half away from zero. The
// rounding works on the shortest decimal text that reads back as the same
// 32-bit real, so a value shows as the number the program holds (1.005
// stays 1.005 and rounds to 1.01), not as its binary expansion. The digits
// stay in a buffer of their own: a value is printed without a heap
// allocation, however many values a batch prints.
struct Rounded {
  // The shortest fixed text of a finite 32-bit real has at most 39 digits
  // before the point and 54 after it; one place in front for a carry.
  char Digits[128];
  std::size_t IntegerFrom = 0, IntegerTo = 0;  // no leading zeros; empty for 0
  std::size_t FractionTo = 0;                  // the fraction's digits held, from IntegerTo
  std::size_t Zeros = 0;                       // and the zeros after them, to `decimals`
  std::string_view integer() const { return {Digits + IntegerFrom, IntegerTo - IntegerFrom}; }
  std::string_view fraction() const { return {Digits + IntegerTo, FractionTo - IntegerTo}; }
  bool isZero() const {
    return IntegerFrom == IntegerTo && fraction().find_first_not_of('0') == std::string_view::npos;
  }
};

Rounded roundDecimal(Real value, int decimals) {
  Rounded r;
  char* const begin = r.Digits + 1;
  char* const end = r.Digits + sizeof r.Digits;
  const Real magnitude = std::fabs(value);
  // A whole value up to 2^24 is its integer's digits, the same text for
  // less work: most of the values a design prints are whole.
  const char* const last = magnitude <= 0x1p24f && std::trunc(magnitude) == magnitude
                               ? std::to_chars(begin, end, static_cast<long>(magnitude)).ptr
                               : std::to_chars(begin, end, magnitude, std::chars_format::fixed).ptr;
  const std::string_view text(begin, static_cast<std::size_t>(last - begin));
  const std::size_t point = text.find('.');
  const std::size_t integers = point == std::string_view::npos ? text.size() : point;
  const std::size_t given = point == std::string_view::npos ? 0 : text.size() - point - 1;
  const auto wanted = static_cast<std::size_t>(decimals);
  const bool roundUp = given > wanted && text[point + 1 + wanted] >= '5';
  const std::size_t kept = given < wanted ? given : wanted;
  // The fraction's digits kept moved up over the point: all digits in a row.
  for (std::size_t i = 0; i < kept; ++i) begin[integers + i] = text[point + 1 + i];
  std::size_t from = 1;
  const std::size_t to = 1 + integers + kept;
  if (roundUp) {
    std::size_t i = to;
    while (i > from && r.Digits[i - 1] == '9') r.Digits[--i] = '0';
    if (i == from)
      r.Digits[--from] = '1';
    else
      ++r.Digits[i - 1];
  }
  r.IntegerTo = to - kept;
  r.FractionTo = to;
  r.Zeros = wanted - kept;
  r.IntegerFrom = from;
  while (r.IntegerFrom < r.IntegerTo && r.Digits[r.IntegerFrom] == '0') ++r.IntegerFrom;
  return r;
}

// The number's text: its length, and the text appended to `out`.
std::size_t numberLength(Real value, const Rounded& r, const Field& field, bool padZero) {
  std::size_t length = value < 0 && !r.isZero() ? 1 : 0;
  length += r.integer().empty() ? (padZero ? 1 : 0) : r.integer().size();
  if (field.Point) length += 1 + r.fraction().size() + r.Zeros;
  return length;
}

void appendNumber(std::string& out, Real value, const Rounded& r, const Field& field,
                  bool padZero) {
  if (value < 0 && !r.isZero()) out += '-';
  if (!r.integer().empty())
    out += r.integer();
  else if (padZero)
    out += '0';
  if (field.Point) {
    out += '.';
    out += r.fraction();
    out.append(r.Zeros, '0');
  }
}

void appendField(std::string& out, const Field& field, Real value) {
  if (std::isnan(value)) {
    out += "%NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "%-INF" : "%INF";
    return;
  }
  const std::size_t width = static_cast<std::size_t>(field.width());
  const Rounded r = roundDecimal(value, field.Decimals);
  // A zero before the point only where the field has a place for it.
  const std::size_t length = numberLength(value, r, field, field.Integers > 0);
  if (length <= width) {
    out.append(width - length, ' ');
    appendNumber(out, value, r, field, field.Integers > 0);
    return;
  }
  out += '%';
  appendNumber(out, value, r, field, true);
}

}  // namespace

Real shownValue(Real value, int decimals) {
  if (!std::isfinite(value)) return value;
  const Rounded r = roundDecimal(value, decimals);
  std::string text = value < 0 ? "-" : "";
  text += r.integer().empty() ? "0" : r.integer();
  text += '.';
  text += r.fraction();
  text.append(r.Zeros + 1, '0');
  float shown = 0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return shown;
}

void appendPicture(std::string& out, std::string_view picture, Real value, Underscore underscore) {
  bool fieldDone = false;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < picture.size() ? picture[k] : '\0'; };
  while (i < picture.size()) {
    const char c = picture[i];
    if (underscore == Underscore::Literal && c == '_' && i + 1 < picture.size()) {
      out += picture[i + 1];
      i += 2;
      continue;
    }
    const bool startsField = c == '#' || (c == '.' && at(i + 1) == '#');
    if (fieldDone || !startsField) {
      // The literal text up to the next character that may start a field
      // or a "_", in one piece.
      std::size_t to = i + 1;
      while (to < picture.size() && picture[to] != '_' &&
             (fieldDone || (picture[to] != '#' && picture[to] != '.')))
        ++to;
      out.append(picture.substr(i, to - i));
      i = to;
      continue;
    }
    Field field;
    while (at(i) == '#') ++field.Integers, ++i;
    if (at(i) == '.') {
      field.Point = true;
      ++i;
      while (at(i) == '#') ++field.Decimals, ++i;
    }
    appendField(out, field, value);
    fieldDone = true;
  }
}

std::string formatPicture(std::string_view picture, Real value, Underscore underscore) {
  std::string out;
  out.reserve(picture.size() + 8);
  appendPicture(out, picture, value, underscore);
  return out;
}

}  // namespace common
