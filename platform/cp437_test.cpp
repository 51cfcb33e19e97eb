// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

TEST(Cp437, GlyphsTheScreensUse) {
  struct Case {
    int Code;
    char32_t Glyph;
  };
  const Case cases[] = {
      {0xDA, U'┌'}, {0xC4, U'─'}, {0xBF, U'┐'}, {0xB3, U'│'}, {0xC0, U'└'},      {0xD9, U'┘'},
      {0xCD, U'═'}, {0xB1, U'▒'}, {0xDC, U'▄'}, {0xDB, U'█'}, {0xFB, U'√'},      {0xFD, U'²'},
      {0xF8, U'°'}, {0x10, U'►'}, {0x11, U'◄'}, {0x18, U'↑'}, {0x19, U'↓'},      {0x1A, U'→'},
      {0x1B, U'←'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0x85, U'à'}, {0x9C, U'£'},      {0xE6, U'µ'},
      {0x7F, U'⌂'}, {0x01, U'☺'}, {0xC9, U'╔'}, {0xBC, U'╝'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437[c.Code], c.Glyph) << "code " << c.Code;
}

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  // Also proves that no glyph is in the table twice.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(utf8ToCp437(Cp437[code]), code) << "code " << code;
  // Code 0 is left out of the loop because its blank comes back as 32.
  EXPECT_EQ(Cp437[0], U' ');
  EXPECT_EQ(utf8ToCp437(U' '), 32);
}

TEST(Cp437, CharactersWithoutCodeAndAliases) {
  EXPECT_EQ(utf8ToCp437(U'€'), -1);
  EXPECT_EQ(utf8ToCp437(U'ő'), -1);
  EXPECT_EQ(utf8ToCp437(U'\U0001F600'), -1);
  EXPECT_EQ(utf8ToCp437(U'μ'), 0xE6);  // Greek mu, as the micro sign
  EXPECT_EQ(utf8ToCp437(U'A'), 'A');
}

TEST(Cp437, TextBothWays) {
  EXPECT_EQ(cp437("┌─┐ à £ 12,5°"), "\xDA\xC4\xBF \x85 \x9C 12,5\xF8");
  EXPECT_EQ(cp437ToUtf8("\xDA\xC4\xBF \x85 \x9C 12,5\xF8"), "┌─┐ à £ 12,5°");
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  EXPECT_EQ(cp437ToUtf8(std::string("\0\x07", 2)), " •");
  EXPECT_THROW(cp437("prezzo €"), std::invalid_argument);
  // A lead byte whose second byte is missing, then a continuation byte with no lead.
  EXPECT_THROW(cp437("\xC3"), std::invalid_argument);
  EXPECT_THROW(cp437("\xA0"), std::invalid_argument);
  EXPECT_EQ(utf8Encode(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(Cp437, EveryGlyphHasAVisibleStandIn) {
  for (int code = 0; code < 256; ++code) {
    const GlyphFallback& f = Cp437Fallback[code];
    bool blankOnThePc = code == 0 || code == ' ' || code == 0xFF;
    if (blankOnThePc) {
      EXPECT_EQ(f.Ascii, ' ') << "code " << code;
      continue;
    }
    // A code that no set() call in makeFallbacks() covers keeps '\0' and fails here, so a
    // forgotten glyph shows up by its number.
    EXPECT_TRUE(f.Ascii > ' ' && f.Ascii < 0x7F) << "code " << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(f.Ascii, code);
    }
    // Zero means no line-drawing letter, and strchr would find it as the end of the string.
    if (f.LineDrawing != 0) {
      EXPECT_NE(std::strchr("+,-.0`afghijklmnopqrstuvwxyz{|}~", f.LineDrawing), nullptr)
          << "code " << code;
    }
  }
}

TEST(Cp437, FramesFallBackToLineDrawing) {
  const std::string frames = cp437("┌─┐│└┘╔═╗║╚╝╓╖╙╜╒╕╘╛├┤┬┴┼");
  // The bytes are table indexes from 0x80 up, which a signed char would turn negative.
  for (unsigned char code : frames)
    EXPECT_NE(Cp437Fallback[code].LineDrawing, 0) << "code " << int(code);
  EXPECT_EQ(Cp437Fallback[0xDA].LineDrawing, 'l');
  EXPECT_EQ(Cp437Fallback[0xCD].LineDrawing, 'q');
  EXPECT_EQ(Cp437Fallback[0xDC].Ascii, '_');
}

}  // namespace
}  // namespace platform
