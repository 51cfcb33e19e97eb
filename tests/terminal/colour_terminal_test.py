# SPDX-License-Identifier: GPL-3.0-or-later
"""The colours a screen shows do not depend on how it reached the terminal.

The console keeps the terminal's pen from one update to the next and sends
only the changes a cell needs; a pen it believed wrongly would show a cell
in the colours of the one before. screen_probe's colour grid (every colour
pair) is turned through attributes with Ctrl+R, each turn an ordinary update
in which blinking, bright and dark grey cells come and go; after each, every
cell of the grid must show the colours its attribute maps to, and the whole
screen must be the one a full redraw gives. On xterm-256color (16 colours),
screen (8 colours: bright through bold, dark grey light grey dimmed, black
dimmed on light grey) and linux (8 colours, dim not with colours: dark grey
bold black, as the console shows bright black)."""

import unittest

from colour_support import seen_cells
from tmux_harness import Tmux, program

ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
HEX = "0123456789ABCDEF"
TURN = 0x35  # what one Ctrl+R adds to every attribute of the grid
TURNS = 8
# Cells that change by themselves: the clock and the blinking field cursor.
MOVING = {(23, c) for c in range(70, 80)} | {(13, 59)}


def expected_cell(attr, term):
    """(char-independent) colours of an attribute byte as tmux reports them:
    fg, bg, bold, dim, blink."""
    fg, bg, blink = attr & 0x0F, (attr >> 4) & 0x07, bool(attr & 0x80)
    if term == "xterm-256color":
        return ANSI[fg], ANSI[bg], False, False, blink
    if fg == 8 and term == "screen":
        return ANSI[0] if bg == 7 else ANSI[7], ANSI[bg], False, True, blink
    return ANSI[fg & 7], ANSI[bg], fg >= 8, False, blink


class ColourTest(unittest.TestCase):
    def check_grid(self, cells, turn, term):
        wrong = []
        for bg in range(8):
            for fg in range(16):
                attr = ((fg | bg << 4) + turn) & 0xFF
                cell = cells[4 + bg][41 + 2 * fg]
                shown = (cell.char, cell.fg, cell.bg, cell.bold, cell.dim, cell.blink)
                wanted = (HEX[fg],) + expected_cell(attr, term)
                if shown != wanted:
                    wrong.append(f"attribute {attr:#04x}: {shown} instead of {wanted}")
        self.assertEqual(wrong, [], f"turn {turn:#04x} on {term}")

    def check_terminal(self, term):
        t = Tmux()
        self.addCleanup(t.close)
        t.start([program("screen_probe")], term=term)
        t.wait_screen(lambda s: self.assertIn("^X fine", s[24]), what="the probe's screen")
        self.check_grid(t.cells(), 0, term)
        for n in range(1, TURNS + 1):
            t.send_keys("C-r")
            # The key's line is drawn after the grid in the same update:
            # once it shows, so does the whole grid.
            screen = t.wait_screen(lambda s: self.assertIn(f"Tasto {n}: 18 ", s[16]),
                                   what=f"turn {n}")
            self.check_grid(screen.cells, (n * TURN) & 0xFF, term)
        updated = seen_cells(t, MOVING)

        # Too small and back: the screen is cleared and drawn whole.
        t.resize(60, 20)
        t.wait_for("Finestra troppo piccola")
        t.resize(80, 25)

        def as_updated(_):
            now = seen_cells(t, MOVING)
            # The differing cells only: a diff of the whole screen takes
            # seconds, at every look while the redraw is not yet there.
            wrong = [f"{p}: {now.get(p)} instead of {updated[p]}"
                     for p in updated if now.get(p) != updated[p]]
            self.assertTrue(not wrong, "\n".join(wrong[:10]))
        t.wait_screen(as_updated, what="the redrawn screen as the updated one")

    def test_sixteen_colours(self):
        self.check_terminal("xterm-256color")

    def test_eight_colours_dim(self):
        self.check_terminal("screen")

    def test_linux_console(self):
        self.check_terminal("linux")


if __name__ == "__main__":
    unittest.main()
