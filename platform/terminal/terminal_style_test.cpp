// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_style.hpp"

#include <gtest/gtest.h>

#include <string>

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
      {0x08, Eight, {7, 0, false, false, false, true}},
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

// Dark grey marks what cannot be chosen, and a window's shadow, whose
// characters must stay visible: on 8 colours it must differ from black and
// from the window's own text on every background, blinking too. Where the
// terminal can dim coloured text it is light grey dimmed (black dimmed on
// light grey, the background's own colour), never bold; where it cannot
// (the Linux console), bold black, which such a terminal shows bright.
// Every other bright colour keeps its bold.
TEST(TerminalStyle, DarkGreyOnEightColoursDiffersFromBlackAndFromTheText) {
  for (const bool canDim : {true, false}) {
    for (int bg = 0; bg < 8; ++bg) {
      for (const int blink : {0, 0x80}) {
        const auto attr = static_cast<unsigned char>(blink | bg << 4 | 8);
        const CellStyle grey = styleOf(attr, ColourDepth::Eight, canDim);
        const CellStyle dimmed{bg == 7 ? 0 : 7, AnsiOfDos[bg], false, blink != 0, false, true};
        const CellStyle bold{0, AnsiOfDos[bg], true, blink != 0};
        EXPECT_EQ(grey, canDim ? dimmed : bold)
            << "background " << bg << (canDim ? ", can dim" : "");
        for (const int text : {0, 7}) {
          const CellStyle plain =
              styleOf(static_cast<unsigned char>(attr - 8 + text), ColourDepth::Eight, canDim);
          EXPECT_NE(grey, plain) << "colour " << text << " on " << bg;
        }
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

// Strings of a made-up terminal, one letter each, colours as f<n> and b<n>;
// a terminal that knows only those reads them back.
PenStrings letterStrings() {
  PenStrings s;
  s.Reset = "R";
  s.DefaultPair = "O";
  s.Bold = "B";
  s.Dim = "D";
  s.Blink = "K";
  s.Reverse = "V";
  s.Foreground = [](std::int32_t c) { return "f" + std::to_string(c) + ";"; };
  s.Background = [](std::int32_t c) { return "b" + std::to_string(c) + ";"; };
  return s;
}

// What the terminal shows after `bytes`, starting from `shown`; as on some
// real terminals, the reset leaves the colours as they were.
CellStyle playedOn(CellStyle shown, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    switch (bytes[i]) {
      case 'R':
        shown = CellStyle{shown.Fg, shown.Bg};
        break;
      case 'A':  // sgr: the letters up to ";" set, every other attribute off
        shown = CellStyle{shown.Fg, shown.Bg};
        break;
      case ';':
        break;
      case 'O':
        shown.Fg = shown.Bg = -1;
        break;
      case 'B':
        shown.Bold = true;
        break;
      case 'D':
        shown.Dim = true;
        break;
      case 'K':
        shown.Blink = true;
        break;
      case 'V':
        shown.Reverse = true;
        break;
      case 'f':
      case 'b': {
        const std::size_t end = bytes.find(';', i);
        const int colour = std::stoi(bytes.substr(i + 1, end - i - 1));
        (bytes[i] == 'f' ? shown.Fg : shown.Bg) = colour;
        i = end;
        break;
      }
      default:
        ADD_FAILURE() << "stray byte in " << bytes;
    }
  }
  return shown;
}

TEST(TerminalPen, ChangesSendOnlyWhatDiffers) {
  struct Case {
    Pen From;
    CellStyle To;
    const char* Bytes;
  };
  const Case cases[] = {
      // an unknown pen is reset first, whatever it may hold
      {{}, {7, 0}, "Rf7;b0;"},
      {{}, {}, "RO"},
      {{}, {15, 1, true}, "RBf15;b1;"},
      // the same cell again: nothing
      {{true, {7, 0}}, {7, 0}, ""},
      {{true, {0, 7, true, true}}, {0, 7, true, true}, ""},
      // one colour differs: that colour only, no reset
      {{true, {7, 0}}, {4, 0}, "f4;"},
      {{true, {7, 0}}, {7, 3}, "b3;"},
      // an attribute added is added; one taken away takes a reset, and the
      // colours are set again after it, with no op between
      {{true, {7, 0}}, {7, 0, true}, "B"},
      {{true, {7, 0, true}}, {7, 0}, "Rf7;b0;"},
      {{true, {7, 1, true, true}}, {7, 1, true}, "RBf7;b1;"},
      {{true, {0, 0, false, false, false, true}}, {3, 0}, "Rf3;b0;"},
      {{true, {-1, -1, false, false, true}}, {-1, -1}, "R"},
      // the terminal's own colours come back through op
      {{true, {7, 0}}, {}, "O"},
      {{true, {7, 0, true}}, {}, "RO"},
  };
  const PenStrings strings = letterStrings();
  for (const Case& c : cases) {
    Pen pen = c.From;
    EXPECT_EQ(changePen(pen, c.To, strings), c.Bytes)
        << "to " << c.To.Fg << "/" << c.To.Bg << (c.To.Bold ? " bold" : "");
    EXPECT_TRUE(pen.Known);
    EXPECT_EQ(pen.Style, c.To);
  }
}

// From every style a terminal of each kind shows to every other, what the
// pen sends makes the terminal show exactly the wanted style.
TEST(TerminalPen, EveryChangeEndsInTheWantedStyle) {
  PenStrings withAttributes = letterStrings();
  withAttributes.Reset = "RRR";
  withAttributes.Attributes = [](const CellStyle& style) {
    return std::string("A") + (style.Bold ? "B" : "") + (style.Dim ? "D" : "") +
           (style.Blink ? "K" : "") + (style.Reverse ? "V" : "") + ";";
  };
  for (const PenStrings& strings : {letterStrings(), withAttributes})
    for (const ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight, ColourDepth::None}) {
      for (int from = 0; from < 256; ++from) {
        const CellStyle before = styleOf(static_cast<unsigned char>(from), depth, true);
        for (int to = 0; to < 256; ++to) {
          const CellStyle wanted = styleOf(static_cast<unsigned char>(to), depth, true);
          Pen pen{true, before};
          const std::string bytes = changePen(pen, wanted, strings);
          ASSERT_EQ(playedOn(before, bytes), wanted)
              << "attribute " << from << " to " << to << " depth " << int(depth) << ": " << bytes;
          ASSERT_EQ(bytes.empty(), before == wanted) << from << " to " << to;
        }
      }
    }
}

// With sgr, the attributes that stay go in the reset's own string where
// that is shorter than the reset and each of them after it.
TEST(TerminalPen, AttributesThatStaySetWithTheReset) {
  PenStrings strings = letterStrings();
  strings.Reset = "RRR";  // long enough that a string of all is shorter
  strings.Attributes = [](const CellStyle& style) {
    return std::string("A") + (style.Bold ? "B" : "") + (style.Dim ? "D" : "") +
           (style.Blink ? "K" : "") + (style.Reverse ? "V" : "") + ";";
  };
  struct Case {
    Pen From;
    CellStyle To;
    const char* Bytes;
  };
  const Case cases[] = {
      // bold and blink to bold: the string of all, then the colours
      {{true, {7, 0, true, true}}, {7, 0, true}, "AB;f7;b0;"},
      {{}, {-1, -1, true, false, true}, "ABV;O"},
      // nothing stays: the reset alone is shorter
      {{true, {7, 0, true}}, {7, 0}, "RRRf7;b0;"},
      // nothing goes: no reset at all
      {{true, {7, 0}}, {7, 0, true}, "B"},
  };
  for (const Case& c : cases) {
    Pen pen = c.From;
    EXPECT_EQ(changePen(pen, c.To, strings), c.Bytes) << c.Bytes;
    EXPECT_EQ(pen.Style, c.To);
    EXPECT_FALSE(pen.LineDrawing);
  }
}

TEST(TerminalPen, ResetLeavesTheLineDrawingSet) {
  const PenStrings strings = letterStrings();
  Pen pen{true, {7, 0, true}, true};
  changePen(pen, {7, 0}, strings);
  EXPECT_FALSE(pen.LineDrawing);
  pen.LineDrawing = true;
  changePen(pen, {7, 4}, strings);
  EXPECT_TRUE(pen.LineDrawing) << "a colour change alone keeps it";
}

TEST(TerminalPen, AttributesATerminalCannotShowInColourAreLeftOut) {
  // The linux console's ncv (underline and dim) leaves bold and blink.
  const CellStyle brightBlinking{7, 1, true, true};
  EXPECT_EQ(withoutNoColourVideo(brightBlinking, 18), brightBlinking);
  EXPECT_EQ(withoutNoColourVideo(brightBlinking, NoColourBold | NoColourBlink), (CellStyle{7, 1}));
  // Without colours, nothing is left out.
  const CellStyle reverse{-1, -1, true, false, true};
  EXPECT_EQ(withoutNoColourVideo(reverse, NoColourReverse | NoColourBold), reverse);
}

}  // namespace
}  // namespace platform
