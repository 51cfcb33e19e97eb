// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/utf8.hpp"

namespace tunedport {

namespace {

// A string as JSON writes it: in quotes, the quote, the backslash and the
// control characters escaped, a byte that is no UTF-8 as U+FFFD.
bool isPlain(char c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

void quote(std::string& out, std::string_view text) {
  // Printable ASCII alone, as keys and numbers are: in one piece.
  if (std::all_of(text.begin(), text.end(), [](char c) { return isPlain(c); })) {
    out += '"';
    out.append(text);
    out += '"';
    return;
  }
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // A run of printable ASCII as it stands: most of what is written.
    std::size_t plain = i;
    while (plain < text.size() && isPlain(text[plain])) ++plain;
    if (plain > i) {
      out.append(text.substr(i, plain - i));
      i = plain;
      continue;
    }
    const char c = text[i];
    const std::size_t length = common::utf8CharacterLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace

void JsonWriter::newLine(std::size_t depth) {
  if (Indent < 0) return;
  Out += '\n';
  Out.append(depth * static_cast<std::size_t>(Indent), ' ');
}

void JsonWriter::beforeValue() {
  if (AfterKey) {
    AfterKey = false;
    return;
  }
  if (Levels.empty()) return;
  if (!Levels.back().Empty) Out += ',';
  Levels.back().Empty = false;
  newLine(Levels.size());
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  Out += '{';
  Levels.push_back({});
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  const bool empty = Levels.back().Empty;
  Levels.pop_back();
  if (!empty) newLine(Levels.size());
  Out += '}';
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  Out += '[';
  Levels.push_back({});
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  const bool empty = Levels.back().Empty;
  Levels.pop_back();
  if (!empty) newLine(Levels.size());
  Out += ']';
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  quote(Out, name);
  Out += ':';
  if (Indent >= 0) Out += ' ';
  AfterKey = true;
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view value) {
  beforeValue();
  quote(Out, value);
  return *this;
}

JsonWriter& JsonWriter::whole(std::int64_t value) {
  beforeValue();
  char text[24];
  Out.append(text,
             static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  Out += "null";
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beforeValue();
  Out += value ? "true" : "false";
  return *this;
}

namespace {

// numberText's characters into `text`, up to the returned end.
char* numberChars(Real value, char (&text)[48]) {
  // JSON has no text for the infinities and NaN.
  if (!std::isfinite(value)) return text;
  // Every whole 32-bit real below 2^53 is exact as an integer.
  if (std::trunc(value) == value && std::fabs(value) < 0x1p53)
    return std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value)).ptr;
  return std::to_chars(text, text + sizeof text, value).ptr;
}

}  // namespace

std::string numberText(Real value) {
  char text[48];
  return std::string(text, numberChars(value, text));
}

JsonWriter& JsonWriter::real(std::optional<Real> value) {
  if (!value) return null();
  char text[48];
  const char* end = numberChars(*value, text);
  if (end == text) return null();
  beforeValue();
  Out.append(text, static_cast<std::size_t>(end - text));
  return *this;
}

}  // namespace tunedport
