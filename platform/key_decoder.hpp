// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Turns what a terminal sends into DOS key bytes (platform/keys.hpp): the
// escape sequences of xterm, tmux, rxvt and the Linux console for the arrows,
// Home, End, PgUp, PgDn, Ins, Del, F1-F12, Shift+Tab and the Ctrl variants
// the PC knows; Backspace as 8 or 127 becomes 8; CR and LF become Enter; typed
// Unicode (UTF-8, or Latin-1 bytes in other locales) becomes its code page 437
// code. An unknown or malformed sequence is dropped whole, never turned into
// stray keys, and so is a character that has no code.
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8 = true) : Utf8(utf8) {}

  void feed(std::string_view bytes) { Pending.append(bytes); }

  // The next key, or "" when none is complete. With `quiet` (nothing arrived
  // for the Esc delay) an Esc that started no sequence is the Esc key, and an
  // unfinished sequence is dropped.
  std::string next(bool quiet = false);

  // Bytes that wait for the rest of a sequence.
  bool waiting() const { return !Pending.empty(); }

 private:
  enum class Outcome { Key, Dropped, Incomplete };
  Outcome take(std::string& key, std::size_t& used) const;
  Outcome takeEscape(std::string& key, std::size_t& used) const;
  Outcome takeUtf8(std::string& key, std::size_t& used) const;

  bool Utf8;
  std::string Pending;
};

// All the keys of a complete input, the end of it counting as quiet.
std::vector<std::string> decodeKeys(std::string_view bytes, bool utf8 = true);

}  // namespace platform
