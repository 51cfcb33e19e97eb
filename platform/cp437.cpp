// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp437.hpp"

#include <stdexcept>

namespace platform {

namespace {

// Characters that are not in the table but that users and programs write
// for the same glyph.
struct Alias {
  char32_t Character;
  unsigned char Code;
};
constexpr Alias Aliases[] = {
    {U'β', 0xE1},  // sharp s and beta share the glyph
    {U'μ', 0xE6},  // Greek mu for the micro sign
    {U'Ω', 0xEA},  // ohm sign for omega
    {U'∅', 0xED},  // empty set for phi, as diameters are written
    {U'ϕ', 0xED}, {U'∈', 0xEE},
};

}  // namespace

// The first byte tells the length and each later byte carries six bits under the mark 10. For
// example U+2500 takes the three-byte branch: 0xE0 | 2, 0x80 | 0x14, 0x80 | 0, which is E2 94 80.
std::string utf8Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) {
    // Printable ASCII is the same in both: most of what is converted.
    if (ch >= 0x20 && ch < 0x7F)
      out += static_cast<char>(ch);
    else
      out += utf8Encode(Cp437[ch]);
  }
  return out;
}

int utf8ToCp437(char32_t c) {
  // ASCII returns before the table is searched, so a space gives 32 and not code 0, which holds
  // the same glyph.
  if (c < 0x80) return static_cast<int>(c);
  for (int code = 0x80; code < 0x100; ++code)
    if (Cp437[code] == c) return code;
  for (int code = 1; code < 0x20; ++code)
    if (Cp437[code] == c) return code;
  if (Cp437[0x7F] == c) return 0x7F;
  for (const Alias& alias : Aliases)
    if (alias.Character == c) return alias.Code;
  return -1;
}

std::string cp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // A continuation byte (10xxxxxx) matches none of the patterns and gets length 0, so text that
    // starts in the middle of a character is refused.
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    // Must come before the loop below, which reads length - 1 bytes past the lead without looking
    // at the end of the text.
    if (length == 0 || i + length > utf8.size())
      throw std::invalid_argument("malformed UTF-8 in a screen text");
    // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For à, C3
    // A0, the lead leaves 3, and (3 << 6) | 0x20 is 0xE0, found at code 0x85.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8 in a screen text");
      c = (c << 6) | (next & 0x3F);
    }
    int code = utf8ToCp437(c);
    if (code < 0)
      throw std::invalid_argument("character without a code page 437 code: " +
                                  std::string(utf8.substr(i, length)));
    out += static_cast<char>(code);
    i += length;
  }
  return out;
}

}  // namespace platform
