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
// stays 1.005 and rounds to 1.01), not as its binary expansion.
struct Rounded {
  std::string Integer;   // no leading zeros; empty for 0
  std::string Fraction;  // exactly `decimals` digits
  bool isZero() const {
    return Integer.empty() && Fraction.find_first_not_of('0') == std::string::npos;
  }
};

Rounded roundDecimal(Real value, int decimals) {
  char buf[128];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view()
                                                       : text.substr(point + 1));

  const bool roundUp =
      fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  digits += fraction;  // all digits, the last `decimals` of them after the point
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  Rounded r;
  r.Fraction = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  r.Integer = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  r.Integer.erase(0, r.Integer.find_first_not_of('0'));
  return r;
}

std::string numberText(Real value, const Field& field, bool padZero) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const Rounded r = roundDecimal(value, field.Decimals);
  std::string text;
  if (value < 0 && !r.isZero()) text += '-';
  if (!r.Integer.empty())
    text += r.Integer;
  else if (padZero)
    text += '0';
  if (field.Point) text += '.' + r.Fraction;
  return text;
}

std::string formatField(const Field& field, Real value) {
  const std::size_t width = static_cast<std::size_t>(field.width());
  // A zero before the point only where the field has a place for it.
  std::string text = numberText(value, field, field.Integers > 0);
  if (text.size() <= width && std::isfinite(value))
    return std::string(width - text.size(), ' ') + text;
  return '%' + numberText(value, field, true);
}

}  // namespace

Real shownValue(Real value, int decimals) {
  if (!std::isfinite(value)) return value;
  const Rounded r = roundDecimal(value, decimals);
  const std::string text =
      (value < 0 ? "-" : "") + (r.Integer.empty() ? "0" : r.Integer) + "." + r.Fraction + "0";
  float shown = 0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return shown;
}

std::string formatPicture(std::string_view picture, Real value, Underscore underscore) {
  std::string out;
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
      out += c;
      ++i;
      continue;
    }
    Field field;
    while (at(i) == '#') ++field.Integers, ++i;
    if (at(i) == '.') {
      field.Point = true;
      ++i;
      while (at(i) == '#') ++field.Decimals, ++i;
    }
    out += formatField(field, value);
    fieldDone = true;
  }
  return out;
}

}  // namespace common
