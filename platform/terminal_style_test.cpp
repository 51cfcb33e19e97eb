// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_style.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalStyle, AttributesOnEachKindOfTerminal) {
  struct Case {
    unsigned char Attr;
    ColourDepth Depth;
    CellStyle Style;
  };
  using enum ColourDepth;
  const Case cases[] = {
      // light grey on black, the start-up colours
      {0x07, Direct, {0xAAAAAA, 0x000000}},
      {0x07, Sixteen, {7, 0}},
      {0x07, Eight, {7, 0}},
      // bright white on red: the calculators' title block
      {0x4F, Direct, {0xFFFFFF, 0xAA0000}},
      {0x4F, Sixteen, {15, 1}},
      {0x4F, Eight, {7, 1, true}},
      // blue on light grey: aircoil
      {0x71, Direct, {0x0000AA, 0xAAAAAA}},
      {0x71, Sixteen, {4, 7}},
      // brown is not dark yellow on a VGA
      {0x06, Direct, {0xAA5500, 0x000000}},
      {0x36, Sixteen, {3, 6}},
      // yellow on blue
      {0x1E, Sixteen, {11, 4}},
      {0x1E, Eight, {3, 4, true}},
      // dark grey on black: the window shadow
      {0x08, Sixteen, {8, 0}},
      {0x08, Eight, {0, 0, false, false, false, true}},
      // bit 7 blinks, with the colour of the low bits
      {0xF0, Sixteen, {0, 7, false, true}},
      {0x87, Direct, {0xAAAAAA, 0x000000, false, true}},
      // without colours a coloured background shows as reverse video
      {0x70, None, {-1, -1, false, false, true}},
      {0x07, None, {-1, -1}},
      {0x1F, None, {-1, -1, true, false, true}},
      {0x0F, None, {-1, -1, true}},
      {0x8F, None, {-1, -1, true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(styleOf(c.Attr, c.Depth, true), c.Style)
        << "attribute " << int(c.Attr) << " depth " << int(c.Depth);
}

// Dark grey marks what cannot be chosen: on 8 colours it fades (dim) where
// the terminal can dim and is plain black where not, never bold, on every
// background and blinking too; every other bright colour keeps its bold.
TEST(TerminalStyle, DarkGreyOnEightColoursFadesInsteadOfStandingOut) {
  for (const bool canDim : {true, false}) {
    for (int bg = 0; bg < 8; ++bg) {
      for (const int blink : {0, 0x80}) {
        const auto attr = static_cast<unsigned char>(blink | bg << 4 | 8);
        const CellStyle grey = styleOf(attr, ColourDepth::Eight, canDim);
        EXPECT_EQ(grey, (CellStyle{0, AnsiOfDos[bg], false, blink != 0, false, canDim}))
            << "background " << bg << (canDim ? ", can dim" : "");
        for (int fg = 9; fg < 16; ++fg) {
          const CellStyle bright =
              styleOf(static_cast<unsigned char>(attr - 8 + fg), ColourDepth::Eight, canDim);
          EXPECT_TRUE(bright.Bold && !bright.Dim) << "colour " << fg << " on " << bg;
        }
      }
    }
  }
  // Where the terminal has the colour itself, nothing is dimmed.
  for (const ColourDepth depth : {ColourDepth::Direct, ColourDepth::Sixteen, ColourDepth::None})
    for (int attr = 0; attr < 256; ++attr)
      EXPECT_FALSE(styleOf(static_cast<unsigned char>(attr), depth, true).Dim) << attr;
}

TEST(TerminalStyle, EveryDosColourHasItsOwnAnsiColour) {
  bool seen[16] = {};
  for (int dos = 0; dos < 16; ++dos) {
    int ansi = styleOf(static_cast<unsigned char>(dos), ColourDepth::Sixteen, true).Fg;
    ASSERT_TRUE(ansi >= 0 && ansi < 16);
    EXPECT_FALSE(seen[ansi]) << dos;
    seen[ansi] = true;
    EXPECT_EQ(ansi >= 8, dos >= 8) << dos;
  }
}

}  // namespace
}  // namespace platform
