// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"

namespace platform {
namespace {

using Keys = std::vector<std::string>;

struct Case {
  std::string Input;
  Keys Expected;
  bool Utf8 = true;
};

std::string bytes(const char* text, std::size_t n) {
  return std::string(text, n);
}

// What terminals send, and the DOS key bytes the programs get.
const Case Table[] = {
    // Arrows: normal and application cursor mode.
    {"\x1b[A", {dos::Up}},
    {"\x1bOA", {dos::Up}},
    {"\x1b[B", {dos::Down}},
    {"\x1bOB", {dos::Down}},
    {"\x1b[C", {dos::Right}},
    {"\x1bOC", {dos::Right}},
    {"\x1b[D", {dos::Left}},
    {"\x1bOD", {dos::Left}},
    // Home and End: xterm, tmux and the Linux console, rxvt.
    {"\x1b[H", {dos::Home}},
    {"\x1bOH", {dos::Home}},
    {"\x1b[1~", {dos::Home}},
    {"\x1b[7~", {dos::Home}},
    {"\x1b[F", {dos::End}},
    {"\x1bOF", {dos::End}},
    {"\x1b[4~", {dos::End}},
    {"\x1b[8~", {dos::End}},
    {"\x1b[5~", {dos::PgUp}},
    {"\x1b[6~", {dos::PgDn}},
    {"\x1b[2~", {dos::Ins}},
    {"\x1b[3~", {dos::Del}},
    // Ctrl+Home: xterm and tmux, rxvt.
    {"\x1b[1;5H", {dos::CtrlHome}},
    {"\x1b[7^", {dos::CtrlHome}},
    {"\x1b[1;5D", {dos::CtrlLeft}},
    {"\x1b[6;5~", {dos::CtrlPgDn}},
    {"\x1b[Z", {dos::ShiftTab}},
    // Function keys: xterm, rxvt, the Linux console.
    {"\x1bOP", {dos::F1}},
    {"\x1bOQ", {dos::F2}},
    {"\x1bOR", {dos::F3}},
    {"\x1bOS", {dos::F4}},
    {"\x1b[11~", {dos::F1}},
    {"\x1b[14~", {dos::F4}},
    {"\x1b[[A", {dos::F1}},
    {"\x1b[[E", {dos::F5}},
    {"\x1b[15~", {dos::F5}},
    {"\x1b[17~", {dos::F6}},
    {"\x1b[18~", {dos::F7}},
    {"\x1b[19~", {dos::F8}},
    {"\x1b[20~", {dos::F9}},
    {"\x1b[21~", {dos::F10}},
    {"\x1b[24~", {dos::F12}},
    // Single characters.
    {"\r", {dos::Enter}},
    {"\n", {dos::Enter}},
    {"\x1b", {dos::Esc}},
    {"\t", {dos::Tab}},
    {"\b", {dos::Backspace}},
    {"\x7f", {dos::Backspace}},
    {"a", {"a"}},
    {"Z", {"Z"}},
    {" ", {" "}},
    {"~", {"~"}},
    {"12.5", {"1", "2", ".", "5"}},
    {"\x01", {"\x01"}},
    // Typed characters of code page 437.
    {"£", {"\x9c"}},
    {"à", {"\x85"}},
    {"°µ", {"\xf8", "\xe6"}},
    {"\xa3", {"\x9c"}, false},  // Latin-1 where the locale is not UTF-8
    {"\xe0", {"\x85"}, false},
    // The application keypad.
    {"\x1bOM", {dos::Enter}},
    {"\x1bOp\x1bOy\x1bOn", {"0", "9", "."}},
    // Unknown and malformed input, dropped whole.
    {"\x1b[99~", {}},
    {"\x1b[1;3A", {}},   // Alt+Up
    {"\x1b[200~", {}},   // start of a paste
    {"\x1b[?1;2c", {}},  // a terminal's answer
    {"\x1b[I", {}},      // focus
    {"\x1bO5P", {}},
    {"\x1b[12;5;7~", {}},
    {"\x1b[" + std::string(40, '9') + "~", {}},
    {"\x1b[[Z", {}},
    {"\x1bx", {}},  // Alt+x
    {"\x1bà", {}},
    {"€", {}},
    {"☺", {}},  // a glyph of the lower half must not become Ctrl+A
    {"\xff", {}},
    {"\xc0\xaf", {}},      // overlong
    {"\xed\xa0\x80", {}},  // a surrogate
    {"\x1b[1;", {}},       // cut off at the end of the input
    {"\xc3", {}},
    {bytes("\0", 1), {}},  // NUL would pass for the start of an extended key
    {"\x80", {}, false},   // Latin-1 C1 control
    // Keys in a row, and sequences broken off.
    {"a\x1b[Ab", {"a", dos::Up, "b"}},
    {"\x1b\x1b[A", {dos::Esc, dos::Up}},
    {"\x1b[A\x1b", {dos::Up, dos::Esc}},
    {"\x1b[1\r", {dos::Enter}},
    {"\xc3(", {"("}},
    {"\x1b[99~x", {"x"}},
};

TEST(KeyDecoder, Table) {
  for (const Case& c : Table) {
    std::string shown;
    for (unsigned char ch : c.Input) shown += " " + std::to_string(ch);
    EXPECT_EQ(decodeKeys(c.Input, c.Utf8), c.Expected) << "input bytes:" << shown;
  }
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequenceUntilQuiet) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(), "");
  EXPECT_TRUE(decoder.waiting());
  decoder.feed("[");
  EXPECT_EQ(decoder.next(), "");
  decoder.feed("A");
  EXPECT_EQ(decoder.next(), dos::Up);
  EXPECT_FALSE(decoder.waiting());

  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(), "");
  EXPECT_EQ(decoder.next(true), dos::Esc);  // nothing followed: the Esc key
  EXPECT_FALSE(decoder.waiting());

  decoder.feed("\x1b[1;5");
  EXPECT_EQ(decoder.next(true), "");  // never finished: dropped
  EXPECT_FALSE(decoder.waiting());
  decoder.feed("H");
  EXPECT_EQ(decoder.next(), "H");
}

TEST(KeyDecoder, Utf8CharacterSplitAcrossReads) {
  KeyDecoder decoder;
  decoder.feed("\xc2");
  EXPECT_EQ(decoder.next(), "");
  decoder.feed("\xa3\r");
  EXPECT_EQ(decoder.next(), "\x9c");
  EXPECT_EQ(decoder.next(), dos::Enter);
  EXPECT_EQ(decoder.next(true), "");
}

}  // namespace
}  // namespace platform
