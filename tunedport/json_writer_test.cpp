// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/json_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tunedport/command_output.hpp"

namespace tunedport {
namespace {

// Compares the writer's text with exact strings or with the Json library's own dump, and reads
// finite numbers and strings back to see that their values survive.
TEST(JsonWriter, CompactAndIndentedAsTheJsonLibraryWritesThem) {
  for (const int indent : {-1, 2}) {
    std::string text;
    JsonWriter w(text, indent);
    w.beginObject().member("type", "fb").key("n").whole(3).key("list").beginArray();
    w.real(0.1f).real(std::nullopt).boolean(true).beginObject().endObject().endArray();
    w.key("empty").beginArray().endArray().endObject();
    // The members are not in alphabetical order, so this holds only while Json keeps them in the
    // order parsed.
    EXPECT_EQ(text, Json::parse(text).dump(indent)) << indent;
  }
}

// One rule for every real: a whole value as a whole number, else the
// shortest text that reads back as the same 32-bit value.
TEST(JsonWriter, OneRuleForNumbers) {
  const std::pair<Real, const char*> cases[] = {
      {30.0f, "30"},
      {-2.0f, "-2"},
      {944799104.0f, "944799104"},
      {1048576.0f, "1048576"},
      {0.1f, "0.1"},
      {28.79449f, "28.79449"},
      {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& [value, expected] : cases) {
    std::string text;
    JsonWriter(text).real(value);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(std::stof(text), value);
  }
  std::string text;
  // real() hands infinity to null() before calling beforeValue() itself; a second call would put a
  // comma in front, as "[,null]".
  JsonWriter(text).beginArray().real(std::numeric_limits<Real>::infinity()).endArray();
  EXPECT_EQ(text, "[null]");
}

TEST(JsonWriter, StringsEscapedAndMadeUtf8) {
  std::string text;
  // The blank after \xFF ends the hex escape, which would otherwise take in the "e" of "end".
  JsonWriter(text).text("a\"b\\c\nd\x01 \xC3\xA0 \xFF end");
  EXPECT_EQ(text, "\"a\\\"b\\\\c\\nd\\u0001 \xC3\xA0 \xEF\xBF\xBD end\"");
  EXPECT_EQ(Json::parse(text).get<std::string>(), "a\"b\\c\nd\x01 \xC3\xA0 \xEF\xBF\xBD end");
}

}  // namespace
}  // namespace tunedport
