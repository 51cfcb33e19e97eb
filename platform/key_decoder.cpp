// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_decoder.hpp"

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace platform {

namespace {

constexpr char Esc = '\x1b';

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
constexpr int NoModifier = 1, Ctrl = 5;

// The key of a final letter (CSI A, SS3 P, ...), by modifier.
std::string letterKey(char final, int modifier) {
  if (modifier == NoModifier) {
    switch (final) {
      case 'A':
        return dos::Up;
      case 'B':
        return dos::Down;
      case 'C':
        return dos::Right;
      case 'D':
        return dos::Left;
      case 'H':
        return dos::Home;
      case 'F':
        return dos::End;
      case 'P':
        return dos::F1;
      case 'Q':
        return dos::F2;
      case 'R':
        return dos::F3;
      case 'S':
        return dos::F4;
      case 'Z':
        return dos::ShiftTab;
      case 'E':
        return "";  // the keypad's middle key: no key on the PC either
    }
  } else if (modifier == Ctrl) {
    switch (final) {
      case 'C':
        return dos::CtrlRight;
      case 'D':
        return dos::CtrlLeft;
      case 'H':
        return dos::CtrlHome;
      case 'F':
        return dos::CtrlEnd;
    }
  }
  return "";
}

// The key of CSI number ~ (and rxvt's ^ for Ctrl).
std::string tildeKey(int number, int modifier) {
  if (modifier == NoModifier) {
    switch (number) {
      case 1:
      case 7:
        return dos::Home;
      case 2:
        return dos::Ins;
      case 3:
        return dos::Del;
      case 4:
      case 8:
        return dos::End;
      case 5:
        return dos::PgUp;
      case 6:
        return dos::PgDn;
      case 11:
        return dos::F1;
      case 12:
        return dos::F2;
      case 13:
        return dos::F3;
      case 14:
        return dos::F4;
      case 15:
        return dos::F5;
      case 17:
        return dos::F6;
      case 18:
        return dos::F7;
      case 19:
        return dos::F8;
      case 20:
        return dos::F9;
      case 21:
        return dos::F10;
      case 23:
        return dos::F11;
      case 24:
        return dos::F12;
    }
  } else if (modifier == Ctrl) {
    switch (number) {
      case 1:
      case 7:
        return dos::CtrlHome;
      case 4:
      case 8:
        return dos::CtrlEnd;
      case 5:
        return dos::CtrlPgUp;
      case 6:
        return dos::CtrlPgDn;
    }
  }
  return "";
}

// The application keypad (SS3 p..y and friends) types what its caps say.
std::string keypadKey(char final) {
  switch (final) {
    case 'M':
      return dos::Enter;
    case 'j':
      return "*";
    case 'k':
      return "+";
    case 'l':
      return ",";
    case 'm':
      return "-";
    case 'n':
      return ".";
    case 'o':
      return "/";
  }
  if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + final - 'p'));
  return "";
}

// "a;b" to the first number (0 when absent) and the modifier (1 when absent);
// false when the parameters are not of that form.
bool readParameters(std::string_view text, int& number, int& modifier) {
  number = 0;
  modifier = NoModifier;
  int* target = &number;
  bool seenSemicolon = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      *target = *target * 10 + (ch - '0');
      if (*target > 9999) return false;
    } else if (ch == ';' && !seenSemicolon) {
      seenSemicolon = true;
      modifier = 0;
      target = &modifier;
    } else {
      return false;
    }
  }
  if (seenSemicolon && modifier == 0) modifier = NoModifier;
  return true;
}

}  // namespace

KeyDecoder::Outcome KeyDecoder::takeEscape(std::string& key, std::size_t& used) const {
  const std::string_view in = Pending;
  if (in.size() == 1) return Outcome::Incomplete;
  const char second = in[1];
  if (second == Esc) {  // Esc pressed, then something else started
    key = dos::Esc;
    used = 1;
    return Outcome::Key;
  }
  if (second == '[' && in.size() >= 3 && in[2] == '[') {  // the Linux console's F1-F5
    if (in.size() == 3) return Outcome::Incomplete;
    used = 4;
    if (in[3] >= 'A' && in[3] <= 'E') {
      key = dos::extended(static_cast<unsigned char>(59 + in[3] - 'A'));
      return Outcome::Key;
    }
    return Outcome::Dropped;
  }
  if (second == '[' || second == 'O') {
    // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, one final 0x40-0x7E.
    // SS3 takes the same shape here, so that "ESC O 5 P" (Ctrl+F1 on some
    // terminals) is dropped whole.
    std::size_t i = 2;
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
    const std::size_t parametersEnd = i;
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
    if (i == in.size()) return Outcome::Incomplete;
    const char final = in[i];
    if (final < 0x40 || final > 0x7E) {  // broken off: drop what came, go on from here
      used = i;
      return Outcome::Dropped;
    }
    used = i + 1;
    int number = 0, modifier = NoModifier;
    std::string_view parameters = in.substr(2, parametersEnd - 2);
    if (parametersEnd != i || !readParameters(parameters, number, modifier))
      return Outcome::Dropped;
    if (second == 'O') {
      key = parameters.empty() ? keypadKey(final) : "";
      if (key.empty() && (parameters.empty() || number == 1 || number == 0))
        key = letterKey(final, modifier);
    } else if (final == '~') {
      key = tildeKey(number, modifier);
    } else if (final == '^') {  // rxvt: Ctrl with the number
      key = tildeKey(number, Ctrl);
    } else if (number <= 1) {
      key = letterKey(final, modifier);
    }
    return key.empty() ? Outcome::Dropped : Outcome::Key;
  }
  // Esc with a character: Alt and the key, which the programs do not know.
  // A UTF-8 character counts whole.
  used = 2;
  if (Utf8 && static_cast<unsigned char>(second) >= 0xC0) {
    std::size_t i = 2;
    while (i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80 && i < 6) ++i;
    used = i;
  }
  return Outcome::Dropped;
}

KeyDecoder::Outcome KeyDecoder::takeUtf8(std::string& key, std::size_t& used) const {
  const std::string_view in = Pending;
  const auto lead = static_cast<unsigned char>(in[0]);
  int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0) {  // a stray continuation byte or an invalid lead
    used = 1;
    return Outcome::Dropped;
  }
  char32_t c = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (static_cast<std::size_t>(k) >= in.size()) return Outcome::Incomplete;
    const auto next = static_cast<unsigned char>(in[k]);
    if ((next & 0xC0) != 0x80) {  // cut short: drop the beginning, go on with this byte
      used = k;
      return Outcome::Dropped;
    }
    c = (c << 6) | (next & 0x3F);
  }
  used = length;
  static constexpr char32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Outcome::Dropped;
  const int code = utf8ToCp437(c);
  // Only the characters of the upper half: a typed arrow or face must not
  // become a control key.
  if (code < 0x80) return Outcome::Dropped;
  key = std::string(1, static_cast<char>(code));
  return Outcome::Key;
}

KeyDecoder::Outcome KeyDecoder::take(std::string& key, std::size_t& used) const {
  const auto first = static_cast<unsigned char>(Pending[0]);
  used = 1;
  if (first == Esc) return takeEscape(key, used);
  if (first >= 0x80) {
    if (Utf8) return takeUtf8(key, used);
    const int code = utf8ToCp437(first);  // Latin-1
    if (code < 0x80) return Outcome::Dropped;
    key = std::string(1, static_cast<char>(code));
    return Outcome::Key;
  }
  switch (first) {
    case 0:  // Ctrl+Space; a lone NUL would start an extended key
      return Outcome::Dropped;
    case '\n':
    case '\r':
      key = dos::Enter;
      return Outcome::Key;
    case 0x7F:
    case '\b':
      key = dos::Backspace;
      return Outcome::Key;
  }
  key = std::string(1, static_cast<char>(first));
  return Outcome::Key;
}

std::string KeyDecoder::next(bool quiet) {
  while (!Pending.empty()) {
    std::string key;
    std::size_t used = 0;
    switch (take(key, used)) {
      case Outcome::Key:
        Pending.erase(0, used);
        return key;
      case Outcome::Dropped:
        Pending.erase(0, used);
        break;
      case Outcome::Incomplete:
        if (!quiet) return "";
        if (Pending == "\x1b") {
          Pending.clear();
          return dos::Esc;
        }
        Pending.clear();
        return "";
    }
  }
  return "";
}

std::vector<std::string> decodeKeys(std::string_view bytes, bool utf8) {
  KeyDecoder decoder(utf8);
  decoder.feed(bytes);
  std::vector<std::string> keys;
  for (;;) {
    std::string key = decoder.next(false);
    if (key.empty()) key = decoder.next(true);
    if (key.empty()) break;
    keys.push_back(key);
  }
  return keys;
}

}  // namespace platform
