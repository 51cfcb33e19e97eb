// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// What a terminal can show of the PC's 16 colours.
enum class ColourDepth {
  Direct,   // any RGB colour: the exact VGA colours
  Sixteen,  // the 16 ANSI colours
  Eight,    // 8 colours: bright foregrounds through bold, dark grey dim where it can be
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
      style.Bold = fg >= 8;
      // Bold makes the bright colours, dark grey (bright black) among them
      // where the terminal cannot dim coloured text: that is how such a
      // terminal, the Linux console, shows a bright colour. Where it can
      // dim, bold would read as emphasis on what cannot be chosen, so dark
      // grey is light grey dimmed (black dimmed on a light grey background,
      // whose own colour light grey would be): it fades, and it stays
      // visible on black, as a window's shadow must.
      if (fg == 8 && canDim) {
        style.Bold = false;
        style.Dim = true;
        style.Fg = bg == 7 ? AnsiOfDos[0] : AnsiOfDos[7];
      }
      break;
    case ColourDepth::None:
      style.Bold = fg >= 8;
      style.Reverse = bg != 0;
      break;
  }
  return style;
}

// The bits of terminfo's no_color_video (ncv) this console uses: attributes
// that a terminal cannot show together with colours.
inline constexpr int NoColourReverse = 4, NoColourBlink = 8, NoColourBold = 32;

// `style` without the attributes a terminal of no_color_video `ncv` loses
// where colours are set, as curses drops them (dim is already left out where
// it cannot be shown).
constexpr CellStyle withoutNoColourVideo(CellStyle style, int ncv) {
  if (ncv <= 0 || (style.Fg < 0 && style.Bg < 0)) return style;
  if ((ncv & NoColourBold) != 0) style.Bold = false;
  if ((ncv & NoColourBlink) != 0) style.Blink = false;
  if ((ncv & NoColourReverse) != 0) style.Reverse = false;
  return style;
}

// The strings of the current terminal that set a pen, already padded. An
// attribute the terminal lacks is empty, and so shows as plain text.
struct PenStrings {
  std::string Reset;        // sgr0: every attribute and colour off
  std::string DefaultPair;  // op: the terminal's own colours
  std::string Bold, Dim, Blink, Reverse;
  std::function<std::string(std::int32_t)> Foreground, Background;  // setaf, setab
  // sgr: the attributes of a style set at once, every other one off, the
  // colours and the line-drawing set as sgr0 leaves them; an empty function
  // where the terminal has none.
  std::function<std::string(const CellStyle&)> Attributes;
};

// The attributes of `style` alone, its colours left out.
constexpr CellStyle attributesOf(const CellStyle& style) {
  return CellStyle{-1, -1, style.Bold, style.Blink, style.Reverse, style.Dim};
}

// What the terminal draws with. Unknown at start and after anyone else may
// have written to the terminal (a stop, a redraw): then the first change
// resets it.
struct Pen {
  bool Known = false;
  CellStyle Style;           // Fg, Bg -1: the terminal's own colours
  bool LineDrawing = false;  // the alternate character set (smacs) is on
};

// The bytes that take the terminal's pen from `pen` to `wanted`, and `pen`
// updated. Attributes can only be turned off all at once (sgr0), so a reset
// is sent only when one must go; colours that already stand are not sent
// again, and none is reset that the next cell sets anyway.
inline std::string changePen(Pen& pen, const CellStyle& wanted, const PenStrings& strings) {
  std::string out;
  const CellStyle& now = pen.Style;
  const bool lost = (now.Bold && !wanted.Bold) || (now.Dim && !wanted.Dim) ||
                    (now.Blink && !wanted.Blink) || (now.Reverse && !wanted.Reverse);
  const bool colourLost = (now.Fg >= 0 && wanted.Fg < 0) || (now.Bg >= 0 && wanted.Bg < 0);
  if (!pen.Known || lost) {
    // The attributes wanted with the reset itself (sgr), where that is
    // shorter than the reset and each of them after it.
    const CellStyle kept = attributesOf(wanted);
    std::string separate = strings.Reset;
    if (kept.Bold) separate += strings.Bold;
    if (kept.Dim) separate += strings.Dim;
    if (kept.Blink) separate += strings.Blink;
    if (kept.Reverse) separate += strings.Reverse;
    const std::string together =
        strings.Attributes && !(kept == CellStyle{}) ? strings.Attributes(kept) : "";
    const bool atOnce = !together.empty() && together.size() < separate.size();
    out += atOnce ? together : strings.Reset;
    // sgr0 leaves the colours alone on some terminals: they go with op,
    // unless both are set again at once.
    if ((!pen.Known || now.Fg >= 0 || now.Bg >= 0) && (wanted.Fg < 0 || wanted.Bg < 0))
      out += strings.DefaultPair;
    // sgr0 leaves the line-drawing set too
    pen = Pen{true, atOnce ? kept : CellStyle{}, false};
  } else if (colourLost) {
    out += strings.DefaultPair;
    pen.Style.Fg = pen.Style.Bg = -1;
  }
  CellStyle& set = pen.Style;
  if (wanted.Bold && !set.Bold) out += strings.Bold;
  if (wanted.Dim && !set.Dim) out += strings.Dim;
  if (wanted.Blink && !set.Blink) out += strings.Blink;
  if (wanted.Reverse && !set.Reverse) out += strings.Reverse;
  if (wanted.Fg >= 0 && wanted.Fg != set.Fg && strings.Foreground)
    out += strings.Foreground(wanted.Fg);
  if (wanted.Bg >= 0 && wanted.Bg != set.Bg && strings.Background)
    out += strings.Background(wanted.Bg);
  set = wanted;
  return out;
}

}  // namespace platform
