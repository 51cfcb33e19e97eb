# SPDX-License-Identifier: GPL-3.0-or-later
"""Dark grey on terminals of 8 colours, in tmux: dim where the terminal can
dim coloured text (screen, xterm), plain where it cannot (linux, whose
terminfo says dim does not go with colour), never bold; the other bright
colours keep bold. The probe's colour grid shows every background, and
tunedport's main menu shows the entries that cannot be chosen yet."""

import shutil
import tempfile
import unittest

from tmux_harness import Tmux, program

ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# TERM, and whether it dims coloured text.
EIGHT_COLOUR_TERMINALS = [("screen", True), ("xterm", True), ("linux", False)]


class DimTest(unittest.TestCase):
    def tmux(self):
        t = Tmux()
        self.addCleanup(t.close)
        return t

    def test_dark_grey_in_the_colour_grid(self):
        for term, dims in EIGHT_COLOUR_TERMINALS:
            with self.subTest(term=term):
                t = self.tmux()
                t.start([program("screen_probe")], term=term)
                t.wait_for("Prova del terminale")
                cells = t.cells()
                for bg in range(8):
                    # The grid: row 5 + background, column 42 + 2 * foreground.
                    row = cells[4 + bg]
                    grey = row[41 + 2 * 8]
                    self.assertEqual((grey.char, grey.fg, grey.bg, grey.bold, grey.dim),
                                     ("8", 0, ANSI[bg], False, dims), f"dark grey on {bg}")
                    for fg in range(9, 16):
                        bright = row[41 + 2 * fg]
                        self.assertEqual((bright.fg, bright.bold, bright.dim),
                                         (ANSI[fg & 7], True, False), f"colour {fg} on {bg}")

    def test_menu_entries_that_cannot_be_chosen(self):
        for term, dims in EIGHT_COLOUR_TERMINALS:
            with self.subTest(term=term):
                folder = tempfile.mkdtemp(prefix="tunedport-dim-")
                self.addCleanup(shutil.rmtree, folder, True)
                t = self.tmux()
                t.start([program("tunedport")], term=term,
                        shell_wrapper=f"cd {folder} && {{command}}; exec sleep 1000")
                t.wait_for("premere un tasto  per iniziare")
                t.send_keys("x")
                rows = t.wait_for("fine lavoro")
                cells = t.cells()
                # Without a project "salva...", "visualizza" and "nuovo
                # nome..." cannot be chosen; the others can ("carica...", under
                # the bar, is in the bar's colours).
                for text, enabled in [("salva...", False),
                                      ("visualizza", False), ("nuovo nome...", False),
                                      ("calcolo Fb...", True), ("fine lavoro", True)]:
                    row = next(i for i, r in enumerate(rows) if text in r)
                    start = rows[row].index(text)
                    shown = cells[row][start:start + len(text)]
                    # Monochrome without a definition file: black on white.
                    self.assertEqual({(c.fg, c.bg, c.bold) for c in shown}, {(0, 7, False)}, text)
                    self.assertEqual({c.dim for c in shown}, {dims and not enabled}, text)


if __name__ == "__main__":
    unittest.main()
