// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

// What a terminal can show of the PC's 16 colours.
enum class ColourDepth {
  Direct,   // any RGB colour: the exact VGA colours
  Sixteen,  // the 16 ANSI colours
  Eight,    // 8 colours: bright foregrounds through bold, dark grey dim
  None,     // no colours: a light background through reverse video
};

// How one attribute byte is shown. Colours are ANSI numbers (0-15), or RGB
// values 0xRRGGBB for Direct; -1 where the terminal shows none.
struct CellStyle {
  std::int32_t Fg = -1;
  std::int32_t Bg = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool Dim = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The VGA palette in DOS order (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8-15 their bright forms).
inline constexpr std::int32_t VgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The ANSI colour of a DOS colour: the same hues in another order (ANSI
// counts red before blue).
inline constexpr int AnsiOfDos[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// How `attr` shows on a terminal of `depth` colours; `canDim` tells whether
// the terminal can dim text in colour.
constexpr CellStyle styleOf(unsigned char attr, ColourDepth depth, bool canDim) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  CellStyle style;
  style.Blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Direct:
      style.Fg = VgaRgb[fg];
      style.Bg = VgaRgb[bg];
      break;
    case ColourDepth::Sixteen:
      style.Fg = AnsiOfDos[fg];
      style.Bg = AnsiOfDos[bg];
      break;
    case ColourDepth::Eight:
      style.Fg = AnsiOfDos[fg & 7];
      style.Bg = AnsiOfDos[bg];
      // Bold makes the bright colours, but dark grey (8) is what marks a
      // menu entry that cannot be chosen: in bold it would stand out instead
      // of fading, so it is dimmed black, or plain black where the terminal
      // cannot dim.
      style.Bold = fg > 8;
      style.Dim = fg == 8 && canDim;
      break;
    case ColourDepth::None:
      style.Bold = fg >= 8;
      style.Reverse = bg != 0;
      break;
  }
  return style;
}

}  // namespace platform
