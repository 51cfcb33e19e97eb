// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/items.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/numbered_error.hpp"

namespace storage {
namespace {

constexpr int End = -1;
constexpr int Cr = '\r';
constexpr int Lf = '\n';
constexpr int DosEndOfFile = 0x1A;

[[noreturn]] void mismatch() {
  common::raiseError(common::Err::InputPastEnd);
}

bool isBlank(int c) {
  return c == ' ' || c == '\t';
}

bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// A number item taken apart: the checked syntax, and the text in the form
// std::from_chars takes (no "+", exponent letter "e", a digit before the
// point).
struct NumberText {
  char Text[MaxItemLength + 2];
  std::size_t Length = 0;
  // Decimal exponent of the first significant digit, were the value not 0;
  // it tells an underflow from an overflow when the value does not fit.
  long LeadingPower = 0;
  bool Zero = true;
};

// Saturates well beyond any exponent a real can have.
constexpr long ExponentLimit = 100000;

struct NotANumber {};

// The caller keeps the item within MaxItemLength; a text that is no number
// throws NotANumber.
NumberText parseNumber(std::string_view item) {
  NumberText n;
  std::size_t i = 0;
  auto put = [&n](char c) { n.Text[n.Length++] = c; };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
    if (item[i] == '-') put('-');
    ++i;
  }
  if (i < item.size() && item[i] == '.') put('0');
  long integerDigits = 0, fractionDigits = 0;
  long firstInteger = -1, firstFraction = -1;  // index of the first non-zero digit
  bool point = false;
  for (; i < item.size(); ++i) {
    const char c = item[i];
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c)) {
      if (c != '0' && firstInteger < 0 && firstFraction < 0) {
        if (point) {
          firstFraction = fractionDigits;
        } else {
          firstInteger = integerDigits;
        }
      }
      ++(point ? fractionDigits : integerDigits);
    } else {
      break;
    }
    put(c);
  }
  if (integerDigits + fractionDigits == 0) throw NotANumber{};
  long exponent = 0;
  if (i < item.size()) {
    const char e = item[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') throw NotANumber{};
    put('e');
    ++i;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
      negative = item[i] == '-';
      if (negative) put('-');
      ++i;
    }
    if (i == item.size()) throw NotANumber{};
    for (; i < item.size(); ++i) {
      if (!isDigit(item[i])) throw NotANumber{};
      put(item[i]);
      if (exponent < ExponentLimit) exponent = exponent * 10 + (item[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  n.Zero = firstInteger < 0 && firstFraction < 0;
  const long power = firstInteger >= 0 ? integerDigits - 1 - firstInteger : -(firstFraction + 1);
  n.LeadingPower = power + exponent;
  return n;
}

}  // namespace

int ItemReader::next() {
  if (Ahead != NoByte) {
    const int c = Ahead;
    Ahead = NoByte;
    return c;
  }
  if (Ended) return End;
  const int c = Source.get();
  if (c == End || c == DosEndOfFile) {
    Ended = true;
    return End;
  }
  return c;
}

int ItemReader::peek() {
  if (Ahead == NoByte) Ahead = next();
  return Ahead;
}

void ItemReader::skipBlanks() {
  while (isBlank(peek())) next();
}

// The item ended at `terminator`; a CR takes the LF after it along.
void ItemReader::endLine(int terminator) {
  if (terminator == Cr && peek() == Lf) next();
}

void ItemReader::keep(int c) {
  if (Item.size() == MaxItemLength) mismatch();
  Item.push_back(static_cast<char>(c));
}

void ItemReader::scanNumber() {
  skipBlanks();
  if (peek() == End) mismatch();
  Item.clear();
  int c;
  while ((c = next()) != ',' && c != Cr && c != Lf && c != End && !isBlank(c)) keep(c);
  if (isBlank(c)) {
    skipBlanks();
    const int after = peek();
    if (after == ',' || after == Cr || after == Lf) c = next();
  }
  endLine(c);
}

void ItemReader::scanQuoted() {
  next();  // the opening quote
  Item.clear();
  int c;
  while ((c = next()) != '"') {
    if (c == End || c == Cr || c == Lf) mismatch();
    keep(c);
  }
  skipBlanks();
  c = next();
  if (c != ',' && c != Cr && c != Lf && c != End) mismatch();
  endLine(c);
}

void ItemReader::scanBare() {
  Item.clear();
  int c;
  while ((c = next()) != ',' && c != Cr && c != Lf && c != End) {
    // Trailing blanks are no part of the item: past the longest length they
    // are dropped, and only a character after them makes the item too long.
    if (Item.size() == MaxItemLength && isBlank(c)) continue;
    keep(c);
  }
  endLine(c);
  while (!Item.empty() && isBlank(static_cast<unsigned char>(Item.back()))) Item.pop_back();
}

std::string ItemReader::readString() {
  skipBlanks();
  const int c = peek();
  if (c == End) mismatch();
  if (c == '"') {
    scanQuoted();
  } else {
    if (Mode == Strings::QuotedOnly) mismatch();
    scanBare();
  }
  return Item;
}

RealText realOfText(std::string_view item) {
  using Result = RealText::Result;
  if (item.size() > MaxItemLength) return {};
  NumberText n;
  try {
    n = parseNumber(item);
  } catch (const NotANumber&) {
    return {};
  }
  if (n.Zero) return {Result::Read, 0};
  float value = 0;
  const auto [end, error] = std::from_chars(n.Text, n.Text + n.Length, value);
  if (error == std::errc::result_out_of_range) {
    if (n.LeadingPower < 0) return {Result::Read, 0};  // rounds to 0
    return {Result::TooLarge, 0};
  }
  if (error != std::errc{} || end != n.Text + n.Length) return {};
  return {Result::Read, value};
}

Real ItemReader::readReal() {
  scanNumber();
  const RealText read = realOfText(Item);
  if (read.Read != RealText::Result::Read) mismatch();
  return read.Value;
}

Integer ItemReader::readInteger() {
  scanNumber();
  NumberText n;
  try {
    n = parseNumber(Item);
  } catch (const NotANumber&) {
    mismatch();
  }
  if (n.Zero) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(n.Text, n.Text + n.Length, value);
  if (error == std::errc::result_out_of_range) {
    if (n.LeadingPower < 0) return 0;
    mismatch();
  }
  if (error != std::errc{} || end != n.Text + n.Length) mismatch();
  // 32767.5 would round to 32768; -32768.5 rounds to the even -32768.
  if (!(value >= -32768.5 && value < 32767.5)) mismatch();
  return static_cast<Integer>(common::roundCount(value));
}

void ItemReader::skipStrings(int count) {
  for (int i = 0; i < count; ++i) readString();
}

void ItemReader::skipReals(int count) {
  for (int i = 0; i < count; ++i) readReal();
}

void ItemReader::skipIntegers(int count) {
  for (int i = 0; i < count; ++i) readInteger();
}

std::string realText(Real value) {
  // The record holds no infinity or NaN (toReal refuses them); should one get
  // here, it must not become a file that cannot be read back.
  if (!std::isfinite(value)) common::raiseError(common::Err::Overflow);
  // Seven significant digits, correctly rounded: [-]d.dddddde[+-]XX.
  char scientific[32];
  const auto done = std::to_chars(scientific, scientific + sizeof scientific, value,
                                  std::chars_format::scientific, 6);
  const std::string_view s(scientific, static_cast<std::size_t>(done.ptr - scientific));
  const bool negative = s.front() == '-';
  const std::size_t lead = negative ? 1 : 0;
  std::string digits;
  digits += s[lead];
  digits += s.substr(lead + 2, 6);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  const std::size_t e = s.find('e');
  int power = 0;
  for (std::size_t i = e + 2; i < s.size(); ++i) power = power * 10 + (s[i] - '0');
  if (s[e + 1] == '-') power = -power;
  const int count = static_cast<int>(digits.size());
  std::string text = negative ? "-" : "";
  if (power >= 0 && power <= 6) {
    // The whole part takes power + 1 places; 7 places in all at the most.
    if (count <= power + 1) {
      text += digits;
      text.append(static_cast<std::size_t>(power + 1 - count), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(power + 1));
      text += '.';
      text += digits.substr(static_cast<std::size_t>(power + 1));
    }
  } else if (power < 0 && -power - 1 + count <= 7) {
    // The zeros after the point count as places.
    text += '.';
    text.append(static_cast<std::size_t>(-power - 1), '0');
    text += digits;
  } else {
    text += digits[0];
    if (count > 1) {
      text += '.';
      text += digits.substr(1);
    }
    const int magnitude = power < 0 ? -power : power;
    text += power < 0 ? "E-" : "E+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  }
  return text;
}

void LineWriter::separate() {
  if (!LineEmpty) Line += ',';
  LineEmpty = false;
}

void LineWriter::add(std::string_view text) {
  if (text.size() > MaxItemLength) common::raiseError(common::Err::BadFileName);
  for (const char c : text) {
    if (c == '"' || c == Cr || c == Lf || c == DosEndOfFile) {
      common::raiseError(common::Err::BadFileName);
    }
  }
  separate();
  Line += '"';
  Line += text;
  Line += '"';
}

void LineWriter::add(Real value) {
  separate();
  Line += realText(value);
}

void LineWriter::addInteger(int value) {
  separate();
  Line += std::to_string(value);
}

void LineWriter::endLine() {
  Line += "\r\n";
  Sink.write(Line);
  Line.clear();
  LineEmpty = true;
}

}  // namespace storage
