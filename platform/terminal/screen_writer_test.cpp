// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/screen_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/screen_writer_testing.hpp"

namespace platform {
namespace {

using namespace writer_testing;

// Screens drawn in turn, the first whole, the others as updates.
struct Steps {
  std::vector<Scene> Scenes;
  Steps(const Scene& one) : Scenes{one} {}  // NOLINT: one step is a scene
  Steps(std::initializer_list<Scene> many) : Scenes(many) {}
};

// The bytes that take a terminal of 80 x 25 from the screens `before` to
// `after`.
std::string bytesBetween(const TerminalCapabilities& caps, const Steps& before,
                         const Scene& after) {
  ScreenWriter writer(caps);
  writer.layOut(25, 80);
  bool shown = false;
  for (const Scene& scene : before.Scenes) writer.update(scene.Cells, shown);
  return writer.update(after.Cells, shown);
}

// Row 24 as the main screen has it, the clock at its end.
Scene clockRow(std::string_view time) {
  Scene s;
  for (int col = 1; col <= 73; ++col) s.Cells.at(24, col) = makeCell(0xDC, 0x70);
  s.put(24, 74, "[" + std::string(time) + "]", 0x70);
  return s;
}

// A menu of two entries, the bar (bright white on black) on `bar`.
Scene menu(int bar) {
  Scene s;
  s.put(3, 9, "┌──────────┐", 0x30);
  s.put(4, 9, "│ √ carica │", 0x30);
  s.put(5, 9, "│ √ salva  │", 0x30);
  s.put(6, 9, "└──────────┘", 0x30);
  for (int col = 10; col <= 19; ++col)
    s.Cells.at(bar, col) = makeCell(s.Cells.charAt(bar, col), 0x0F);
  return s;
}

// The status line's place after the Esc hint: 16 blanks, black on black.
Scene withEscPlace(Scene s) {
  return s.put(25, 64, std::string(16, ' '), 0x00);
}

struct Case {
  const char* What;
  std::function<TerminalCapabilities()> Terminal;
  Steps Before;
  Scene After;
  std::string Bytes;
};

TEST(ScreenWriter, SendsTheShortestBytesForEachKindOfUpdate) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const Case cases[] = {
      // The pen the status line left (its Esc place erased): one colour
      // changes, as the cursor goes to the minute's digit.
      {"a clock minute",
       xtermLike,
       {clockRow("12:34"), withEscPlace(clockRow("12:34"))},
       withEscPlace(clockRow("12:35")),
       E + "[24;79H" + E + "[47m5"},
      // Drawn last, the clock's "]" leaves the cursor waiting to wrap (or
      // wrapped): the digit one cell left is addressed, never reached
      // with backspaces.
      {"a clock minute after the last column", xtermLike, clockRow("12:34"), clockRow("12:35"),
       E + "[24;79H5"},
      // The entry's cursor stands behind its prompt, in the prompt's pen:
      // the digit alone.
      {"a typed digit", xtermLike, Scene{}.put(10, 1, "Fb : ", 0x1F).cursor(10, 6),
       Scene{}.put(10, 1, "Fb : 1", 0x1F).cursor(10, 7), "1"},
      // The entry left is in the pen the frame left; the one lit takes the
      // bar's colours.
      {"a menu move", xtermLike, menu(4), menu(5),
       E + "[4;10H √ carica " + E + "[5;10H" + E + "[97m" + E + "[40m √ salva  "},
      // A few cells back by backspace; the foreground alone changes.
      {"a colour change", xtermLike, Scene{}.put(10, 12, "Fcal", 0x30),
       Scene{}.put(10, 12, "Fcal", 0x34), "\b\b\b\b" + E + "[31mFcal"},
      // A run of blanks in another background: that background, then one
      // erase, where the terminal erases in colour...
      {"a blank run with bce and ech", xtermLike, Scene{}.put(12, 5, letters, 0x07),
       Scene{}.put(12, 5, std::string(26, ' '), 0x17), E + "[12;5H" + E + "[44m" + E + "[26X"},
      // ...and the blanks themselves where it does not.
      {"a blank run without bce and ech", screenLike, Scene{}.put(12, 5, letters, 0x07),
       Scene{}.put(12, 5, std::string(26, ' '), 0x17),
       E + "[12;5H" + E + "[44m" + std::string(26, ' ')},
      // From the first column to the right, and back, by the short moves.
      {"moves from and to the first column", xtermLike,
       Scene{}.put(25, 46, " Enter ", 0x70).cursor(25, 1),
       Scene{}.put(25, 46, " Enter ", 0x70).put(25, 20, "Q", 0x07).cursor(25, 1),
       E + "[19C" + E + "[37m" + E + "[40mQ\r"},
      // An unchanged cell between two changed ones is written again where
      // it is in the pen the next one needs: shorter than a move...
      {"an unchanged cell in the next cell's pen", xtermLike,
       Scene{}.put(25, 1, "ab", 0x70).put(25, 3, " precedente", 0x07),
       Scene{}.put(25, 1, "cd", 0x70).put(25, 3, " successivo", 0x07),
       "\r" + E + "[30m" + E + "[47mcd" + E + "[37m" + E + "[40m successivo"},
      // ...and moved over where it is in neither pen.
      {"an unchanged cell in another pen", xtermLike,
       Scene{}.put(25, 1, "ab", 0x70).put(25, 3, " ", 0x17).put(25, 4, "precedente", 0x07),
       Scene{}.put(25, 1, "cd", 0x70).put(25, 3, " ", 0x17).put(25, 4, "successivo", 0x07),
       "\r" + E + "[30m" + E + "[47mcd" + E + "[1C" + E + "[37m" + E + "[40msuccessivo"},
      // The bottom right cell is drawn where writing it does not scroll...
      {"the bottom right cell", xtermLike, Scene{}, Scene{}.put(25, 80, "X", 0x07), E + "[25;80HX"},
      // ...and left as it is where it would.
      {"the bottom right cell, wrapping at once", ansiLike, Scene{}, Scene{}.put(25, 80, "X", 0x07),
       ""},
      // Without UTF-8: the frame from the line-drawing set, the arrow from
      // it only where the terminal's set has it, else in ASCII.
      {"line drawing where the set has the glyph", [] { return withoutUtf8(xtermLike()); }, Scene{},
       Scene{}.put(2, 1, "─", 0x07).put(25, 1, " ↑ ", 0x70),
       E + "[2;1H" + E + "(0q" + E + "[25;1H" + E + "[30m" + E + "[47m" + E + "(B ^ "},
      {"an arrow from the line-drawing set", [] { return withoutUtf8(linuxLike()); }, Scene{},
       Scene{}.put(25, 1, " ↑ ", 0x70), E + "[25;1H" + E + "[30m" + E + "[47m \x0e-\x0f "},
      // Without colours, reverse video for a light background; dark grey
      // in bold.
      {"no colours", vt100Like, Scene{}, Scene{}.put(5, 5, "ab", 0x70).put(5, 7, "cd", 0x78),
       E + "[5;5H" + E + "[7mab" + E + "[1mcd"},
      // An attribute that goes takes a reset: with the one that stays in
      // the same string, where that is shorter.
      {"attributes at once", vt100Like, Scene{}.put(5, 5, "ab", 0x78),
       Scene{}.put(5, 5, "ab", 0x70), "\b\b" + E + "[0;7m\x0f" + "ab"},
      // The rest of a row of blanks in the terminal's own colours: one
      // erase to the end of the line.
      {"the rest of a row", vt100Like, Scene{}.put(7, 55, letters, 0x07),
       Scene{}.put(7, 55, std::string(26, ' '), 0x07), E + "[7;55H" + E + "[K"},
      // Blanks after bold text in the same colours take no reset: nothing
      // of bold shows on a blank.
      {"blanks after bold", linuxLike, Scene{}, Scene{}.put(5, 5, "ab", 0x78).put(5, 7, "  ", 0x70),
       E + "[5;5H" + E + "[1m" + E + "[30m" + E + "[47mab  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bytesBetween(c.Terminal(), c.Before, c.After), c.Bytes) << c.What;
}

// A whole draw starts from nothing known: the pen reset and set to the
// colours the terminal is cleared with, then the clear. Without UTF-8 the
// line-drawing set is made ready first, since the frames of the very first
// screen are drawn from it.
TEST(ScreenWriter, AWholeDrawClearsInTheBlankColours) {
  bool shown = false;
  ScreenWriter xterm(xtermLike());
  xterm.layOut(25, 80);
  EXPECT_EQ(xterm.update(VideoMemory{}, shown),
            E + "(B" + E + "[m" + E + "[37m" + E + "[40m" + E + "[H" + E + "[2J");
  ScreenWriter vt100(withoutUtf8(vt100Like()));
  vt100.layOut(25, 80);
  EXPECT_EQ(vt100.update(Scene{}.put(1, 1, "─", 0x07).Cells, shown),
            E + "[m\x0f" + E + "(B" + E + ")0" + E + "[H" + E + "[J\x0eq");
  ScreenWriter utf8(vt100Like());
  utf8.layOut(25, 80);
  EXPECT_EQ(utf8.update(VideoMemory{}, shown), E + "[m\x0f" + E + "[H" + E + "[J");
}

// What stays on the normal screen after the program: each row in its
// colours from nothing known, the pen off at its end; rows blank at the end
// left out, the separator row too where it is not shown, and the last
// column where writing it would scroll.
TEST(ScreenWriter, TheScreenAsTextAfterTheProgram) {
  const VideoMemory screen = Scene{}.put(1, 1, "ab", 0x1F).put(24, 1, "X", 0x07).Cells;
  const std::string firstRow = E + "(B" + E + "[m" + E + "[97m" + E + "[44mab" + E + "[37m" + E +
                               "[40m" + std::string(78, ' ') + E + "[39;49m\r\n";
  ScreenWriter xterm(xtermLike());
  xterm.layOut(25, 80);
  std::string rows = firstRow;
  const std::string blankRow =
      E + "(B" + E + "[m" + E + "[37m" + E + "[40m" + std::string(80, ' ') + E + "[39;49m\r\n";
  for (int row = 2; row <= 23; ++row) rows += blankRow;
  rows += E + "(B" + E + "[m" + E + "[37m" + E + "[40mX" + std::string(79, ' ') + E + "[39;49m\r\n";
  EXPECT_EQ(xterm.screenAsText(screen), rows);
  xterm.layOut(24, 80);  // no separator row: nothing below row 1 is left
  EXPECT_EQ(xterm.screenAsText(screen), firstRow);

  ScreenWriter ansi(ansiLike());
  ansi.layOut(25, 80);
  const VideoMemory one = Scene{}.put(1, 79, "yz", 0x07).Cells;
  EXPECT_EQ(ansi.screenAsText(one), E + "[m\x0f" + E + "[37m" + E + "[40m" + std::string(78, ' ') +
                                        "y" + E + "[39;49m\r\n");
}

}  // namespace
}  // namespace platform
