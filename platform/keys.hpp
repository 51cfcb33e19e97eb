// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The keys as the PC's keyboard services deliver them: an ordinary key is
// one character (code page 437); an extended key is two, NUL followed by
// the keyboard scan code.
namespace platform::dos {

// Gives each key as a string that callers compare whole with what a key poll returned. An extended
// key is built with its length, 2, because a string made from the literal alone would stop at the
// leading NUL and come out empty. extended(72) yields the same two bytes as Up.
inline std::string extended(unsigned char scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// The escape \0 takes up to two more octal digits, so a scan code whose character is '0' to '7'
// could not be written in this form.
inline const std::string Up{"\0H", 2};        // 72
inline const std::string Down{"\0P", 2};      // 80
inline const std::string Left{"\0K", 2};      // 75
inline const std::string Right{"\0M", 2};     // 77
inline const std::string Home{"\0G", 2};      // 71
inline const std::string End{"\0O", 2};       // 79
inline const std::string PgUp{"\0I", 2};      // 73
inline const std::string PgDn{"\0Q", 2};      // 81
inline const std::string Ins{"\0R", 2};       // 82
inline const std::string Del{"\0S", 2};       // 83
inline const std::string CtrlHome{"\0w", 2};  // 119
inline const std::string ShiftTab{"\0\x0F", 2};
inline const std::string CtrlLeft{"\0s", 2};     // 115
inline const std::string CtrlRight{"\0t", 2};    // 116
inline const std::string CtrlEnd{"\0u", 2};      // 117
inline const std::string CtrlPgDn{"\0v", 2};     // 118
inline const std::string CtrlPgUp{"\0\x84", 2};  // 132
// F1 to F10 have consecutive scan codes, 59 to 68, hence the characters ';' to 'D'; F11 and F12
// stand apart.
inline const std::string F1{"\0;", 2};           // 59
inline const std::string F2{"\0<", 2};
inline const std::string F3{"\0=", 2};
inline const std::string F4{"\0>", 2};
inline const std::string F5{"\0?", 2};
inline const std::string F6{"\0@", 2};
inline const std::string F7{"\0A", 2};
inline const std::string F8{"\0B", 2};
inline const std::string F9{"\0C", 2};
inline const std::string F10{"\0D", 2};     // 68
inline const std::string F11{"\0\x85", 2};  // 133
inline const std::string F12{"\0\x86", 2};  // 134

inline const std::string Enter{"\r"};
inline const std::string Esc{"\x1b"};
inline const std::string Tab{"\t"};
inline const std::string Backspace{"\b"};

}  // namespace platform::dos
