# SPDX-License-Identifier: GPL-3.0-or-later
"""Dark grey on terminals of 8 colours, in tmux: where the terminal can dim
coloured text (screen, xterm) light grey dimmed, black dimmed on a light
grey background, never bold; where it cannot (linux, whose terminfo says dim
does not go with colour) bold black, which the console shows as bright
black. Either way it differs from black and from the window's text. The
other bright colours keep bold. The probe's colour grid shows every
background, and tunedport's main menu shows the entries that cannot be
chosen yet."""

import os
import shutil
import tempfile
import unittest

from tmux_harness import Tmux, program
from tunedport_fixture import start_at_menu

ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# TERM, and whether it dims coloured text.
EIGHT_COLOUR_TERMINALS = [("screen", True), ("xterm", True), ("linux", False)]
# tunedport's menu entries and whether they can be chosen without a project
# ("carica...", under the bar, is in the bar's colours).
ENTRIES = [("salva...", False), ("visualizza", False), ("nuovo nome...", False),
           ("calcolo Fb...", True), ("fine lavoro", True)]


EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                       "packaging", "examples", "CANA10.DEF")
# How the main menu looks on each of the four terminal types, as tmux
# reports a cell (fg, bg, bold, dim, reverse): an entry that can be chosen,
# one that cannot, and (in colour) a character under a shadow. In
# monochrome the window is black on light grey, with the colour example
# black on cyan; without colours (vt100) a light background is reverse
# video and bright (dark grey too) is bold.
LOOKS = {
    "xterm-256color": {"mono": [(0, 7, False, False, False), (8, 7, False, False, False)],
                       "colour": [(0, 6, False, False, False), (8, 6, False, False, False),
                                  (8, 0, False, False, False)]},
    "screen": {"mono": [(0, 7, False, False, False), (0, 7, False, True, False)],
               "colour": [(0, 6, False, False, False), (7, 6, False, True, False),
                          (7, 0, False, True, False)]},
    "linux": {"mono": [(0, 7, False, False, False), (0, 7, True, False, False)],
              "colour": [(0, 6, False, False, False), (0, 6, True, False, False),
                         (0, 0, True, False, False)]},
    "vt100": {"mono": [(None, None, False, False, True), (None, None, True, False, True)],
              "colour": [(None, None, False, False, True), (None, None, True, False, True),
                         (None, None, True, False, False)]},
}


def dark_grey(bg, dims):
    """Dark grey on background `bg` as tmux reports it: fg, bg, bold, dim."""
    if dims:
        return (0 if bg == 7 else 7), ANSI[bg], False, True
    return 0, ANSI[bg], True, False


class DimTest(unittest.TestCase):
    def tmux(self):
        t = Tmux()
        self.addCleanup(t.close)
        return t

    def wait_cells(self, t, wrong, what):
        """Waits until `wrong` (rows, cells -> a list of faults) finds none;
        the faults of the last look are the failure's message."""
        faults = []
        def right():
            faults[:] = wrong(t.capture(), t.cells())
            return not faults
        try:
            t.wait_until(right, what=what)
        except AssertionError as e:
            self.fail(f"{faults}\n{e}")

    def test_dark_grey_in_the_colour_grid(self):
        def wrong(dims):
            def faults(rows, cells):
                out = []
                if "Prova del terminale" not in rows[1]:
                    return ["no probe screen"]
                for bg in range(8):
                    # The grid: row 5 + background, column 42 + 2 * foreground.
                    row = cells[4 + bg]
                    grey = row[41 + 2 * 8]
                    if (grey.char, grey.fg, grey.bg, grey.bold, grey.dim) != \
                            ("8",) + dark_grey(bg, dims):
                        out.append(f"dark grey on {bg}: {grey}")
                    for fg in range(9, 16):
                        bright = row[41 + 2 * fg]
                        if (bright.fg, bright.bold, bright.dim) != (ANSI[fg & 7], True, False):
                            out.append(f"colour {fg} on {bg}: {bright}")
                return out
            return faults
        for term, dims in EIGHT_COLOUR_TERMINALS:
            with self.subTest(term=term):
                t = self.tmux()
                t.start([program("screen_probe")], term=term)
                self.wait_cells(t, wrong(dims), f"the colour grid on {term}")

    def test_menu_entries_that_cannot_be_chosen(self):
        def wrong(dims):
            def faults(rows, cells):
                out = []
                for text, enabled in ENTRIES:
                    row = next((i for i, r in enumerate(rows) if text in r), None)
                    if row is None:
                        return [f"no {text!r}"]
                    start = rows[row].index(text)
                    shown = cells[row][start:start + len(text)]
                    # Monochrome without a definition file: black on white.
                    looks = {(c.fg, c.bg, c.bold, c.dim) for c in shown}
                    if looks != {(0, 7, False, False) if enabled else dark_grey(7, dims)}:
                        out.append(f"{text}: {looks}")
                return out
            return faults
        for term, dims in EIGHT_COLOUR_TERMINALS:
            with self.subTest(term=term):
                t = start_at_menu(self, term=term, prefix="tunedport-dim-")
                self.wait_cells(t, wrong(dims), f"the main menu on {term}")

    def test_the_four_terminal_types_in_colour_and_monochrome(self):
        """Disabled entries and shadows in dark grey on xterm-256color,
        screen, linux and vt100: the entries apart from those that can be
        chosen, monochrome and with the colour example, and a character
        under a shadow (the probe's dark grey on black) apart from black on
        black, visible."""
        def look(cell):
            return (cell.fg, cell.bg, cell.bold, cell.dim, cell.reverse)

        def entries(looks):
            def faults(rows, cells):
                out = []
                for text, want in [("calcolo Fb...", looks[0]), ("salva...", looks[1])]:
                    row = next((i for i, r in enumerate(rows) if text in r), None)
                    if row is None:
                        return [f"no {text!r}"]
                    start = rows[row].index(text)
                    seen = {look(c) for c in cells[row][start:start + len(text)]}
                    if seen != {want}:
                        out.append(f"{text}: {seen} instead of {want}")
                return out
            return faults

        def shadow(want):
            def faults(rows, cells):
                if "Prova del terminale" not in rows[1]:
                    return ["no probe screen"]
                grey = cells[4][41 + 2 * 8]  # the grid's dark grey on black
                return [] if (grey.char, look(grey)) == ("8", want) else [f"shadow: {grey}"]
            return faults

        for term, kinds in LOOKS.items():
            for kind, looks in kinds.items():
                with self.subTest(term=term, kind=kind):
                    self.assertNotEqual(looks[0], looks[1])
                    folder = tempfile.mkdtemp(prefix="tunedport-dim-")
                    self.addCleanup(shutil.rmtree, folder, True)
                    if kind == "colour":
                        shutil.copy(EXAMPLE, folder)
                    t = start_at_menu(self, folder=folder, term=term)
                    self.wait_cells(t, entries(looks), f"the main menu on {term} ({kind})")
            with self.subTest(term=term, kind="shadow"):
                want = kinds["colour"][2]
                self.assertFalse(want[:2] == (0, 0) and not any(want[2:]), "black on black")
                t = self.tmux()
                t.start([program("screen_probe")], term=term)
                self.wait_cells(t, shadow(want), f"dark grey on black on {term}")

if __name__ == "__main__":
    unittest.main()
