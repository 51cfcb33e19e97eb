// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"

// JSON written as it goes, into a string: no tree of objects is built. The
// command line writes every JSON text through it, one design at a time,
// compact (JSON Lines) or indented by two blanks. A writer takes one value
// after another at the top, as a batch writes its lines (the caller ends
// each line).
namespace tunedport {

using common::Real;

// A 32-bit real by the one rule for numbers (a whole value as a whole
// number, else the shortest text that reads back as the same value); ""
// for the infinities and NaN. Every number the command line writes, in JSON
// or in CSV, is this text.
std::string numberText(Real value);

class JsonWriter {
 public:
  // indent: blanks a level, or -1 for one line.
  explicit JsonWriter(std::string& out, int indent = -1) : Out(out), Indent(indent) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The key of the object's next member.
  JsonWriter& key(std::string_view name);

  JsonWriter& text(std::string_view value);  // UTF-8; a byte that is no UTF-8 becomes U+FFFD
  JsonWriter& whole(std::int64_t value);
  JsonWriter& null();
  JsonWriter& boolean(bool value);
  // A 32-bit real as the one rule for numbers has it: a whole value as a
  // whole number ("30"), else the shortest text that reads back as the
  // same 32-bit value ("28.79449"); null for none.
  JsonWriter& real(std::optional<Real> value);

  // Each as a member: key, then the value.
  JsonWriter& member(std::string_view name, std::string_view value) {
    return key(name).text(value);
  }
  JsonWriter& member(std::string_view name, std::optional<Real> value) {
    return key(name).real(value);
  }

 private:
  void beforeValue();
  void newLine(std::size_t depth);

  struct Level {
    bool Empty = true;
  };
  std::string& Out;
  int Indent;
  std::vector<Level> Levels;
  bool AfterKey = false;
};

}  // namespace tunedport
