// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Code page 437 as Unicode. Codes 1-31 and 127 are the glyphs the PC shows
// for them (faces, arrows, triangles), not control characters; code 0 shows
// as a blank and 255 is the no-break space.
// clang-format off
inline constexpr std::array<char32_t, 256> Cp437 = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 0x00
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 0x10
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 0x20
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 0x30
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 0x40
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 0x50
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 0x60
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 0x70
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 0x80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 0x90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 0xC0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 0xD0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 0xE0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 0xF0
};
// clang-format on

// How a glyph is drawn where the terminal cannot show Unicode: a character
// of the VT100 line-drawing set (its `acsc` letter, as curses' ACS_ names
// use it; 0 when there is none) and a plain ASCII stand-in, used when the
// terminal has no line drawing either. Every glyph has a visible stand-in:
// only codes 0, 32 and 255, blank on the PC too, fall back to a blank.
struct GlyphFallback {
  char LineDrawing;
  char Ascii;
};

namespace detail {
constexpr std::array<GlyphFallback, 256> makeFallbacks() {
  std::array<GlyphFallback, 256> table{};
  for (int code = 0; code < 256; ++code)
    table[code] = {0, code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '\0'};
  auto set = [&table](std::u32string_view glyphs, char lineDrawing, char ascii) {
    for (char32_t glyph : glyphs)
      for (int code = 0; code < 256; ++code)
        if (Cp437[code] == glyph && (code < 0x20 || code >= 0x7F))
          table[code] = {lineDrawing, ascii};
  };
  set(U" \u00A0", 0, ' ');
  // Frames: single and double lines alike become the single line set.
  set(U"─═", 'q', '-');
  set(U"│║", 'x', '|');
  set(U"┌╔╒╓", 'l', '+');
  set(U"┐╗╕╖", 'k', '+');
  set(U"└╚╘╙", 'm', '+');
  set(U"┘╝╛╜", 'j', '+');
  set(U"├╠╞╟", 't', '+');
  set(U"┤╣╡╢", 'u', '+');
  set(U"┬╦╤╥", 'w', '+');
  set(U"┴╩╧╨", 'v', '+');
  set(U"┼╬╪╫", 'n', '+');
  // Shades and blocks.
  set(U"░", 'h', ':');
  set(U"▒", 'a', '#');
  set(U"▓█", '0', '#');
  set(U"▄", 0, '_');
  set(U"▀", 0, '-');
  set(U"▌▐", 0, '|');
  set(U"■", 0, '*');
  // Arrows and triangles.
  set(U"→►", '+', '>');
  set(U"←◄", ',', '<');
  set(U"↑▲", '-', '^');
  set(U"↓▼", '.', 'v');
  set(U"↕↨", 0, '|');
  set(U"↔", 0, '-');
  // Signs the line-drawing set has.
  set(U"°", 'f', 'o');
  set(U"±", 'g', '+');
  set(U"≤", 'y', '<');
  set(U"≥", 'z', '>');
  set(U"π", '{', 'p');
  set(U"£", '}', 'L');
  set(U"·∙", '~', '.');
  set(U"•", '~', '*');
  // The rest in plain ASCII.
  set(U"☺☻○", 0, 'o');
  set(U"♥♦♣♠♂♀♪♫☼", 0, '*');
  set(U"◘◙", 0, '#');
  set(U"‼¡", 0, '!');
  set(U"¶", 0, 'P');
  set(U"§", 0, 'S');
  set(U"▬⌐¬", 0, '-');
  set(U"∟", 0, 'L');
  set(U"⌂", 0, '^');
  set(U"ÇÇ", 0, 'C');
  set(U"çç¢", 0, 'c');
  set(U"üûùú", 0, 'u');
  set(U"ÜÜ", 0, 'U');
  set(U"éêëè", 0, 'e');
  set(U"ÉΣ", 0, 'E');
  set(U"âäàåáæªα", 0, 'a');
  set(U"ÄÅÆ", 0, 'A');
  set(U"ïîìí", 0, 'i');
  set(U"ôöòóº", 0, 'o');
  set(U"ÖΘΩ", 0, 'O');
  set(U"ÿ", 0, 'y');
  set(U"¥", 0, 'Y');
  set(U"₧", 0, 'P');
  set(U"ƒ⌠⌡", 0, 'f');
  set(U"ñ∩ⁿ", 0, 'n');
  set(U"Ñ", 0, 'N');
  set(U"¿", 0, '?');
  set(U"½", 0, '2');
  set(U"¼", 0, '4');
  set(U"«", 0, '<');
  set(U"»", 0, '>');
  set(U"ß", 0, 'B');
  set(U"Γ", 0, 'G');
  set(U"σ", 0, 's');
  set(U"µ", 0, 'u');
  set(U"τ", 0, 't');
  set(U"Φφ", 0, 'F');
  set(U"δ", 0, 'd');
  set(U"∞", 0, '8');
  set(U"ε", 0, 'e');
  set(U"≡", 0, '=');
  set(U"÷", 0, '/');
  set(U"≈", 0, '~');
  set(U"√", 0, 'V');
  set(U"²", 0, '2');
  return table;
}
}  // namespace detail

inline constexpr std::array<GlyphFallback, 256> Cp437Fallback = detail::makeFallbacks();

// Code page 437 bytes to UTF-8 text.
std::string cp437ToUtf8(std::string_view text);

// The code of a Unicode character in code page 437; -1 when it has none.
// Printable ASCII and the controls map to themselves (U+0001 is code 1, the
// glyph ☺ is code 1 as well).
int utf8ToCp437(char32_t character);

// UTF-8 text to code page 437 bytes, for the programs' own text literals:
// `writeText(1, 1, cp437("┌──┐"), attr)`. A character without a code, or a
// malformed text, is a programming error and throws std::invalid_argument.
std::string cp437(std::string_view utf8);

// One character as UTF-8.
std::string utf8Encode(char32_t character);

}  // namespace platform
