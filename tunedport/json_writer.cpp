// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/json_writer.hpp"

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
void quote(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // A run of printable ASCII as it stands: most of what is written.
    std::size_t plain = i;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F && text[plain] != '"' &&
           text[plain] != '\\')
      ++plain;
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
  Out += Indent < 0 ? ":" : ": ";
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
  Out += std::to_string(value);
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

std::string numberText(Real value) {
  // Every whole 32-bit real below 2^53 is exact as an integer.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 0x1p53)
    return std::to_string(static_cast<std::int64_t>(value));
  // JSON has no text for the infinities and NaN.
  if (!std::isfinite(value)) return "";
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

JsonWriter& JsonWriter::real(std::optional<Real> value) {
  if (!value) return null();
  const std::string text = numberText(*value);
  if (text.empty()) return null();
  beforeValue();
  Out += text;
  return *this;
}

}  // namespace tunedport
