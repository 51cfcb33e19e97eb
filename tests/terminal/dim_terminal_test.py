# SPDX-License-Identifier: GPL-3.0-or-later
"""Dark grey on terminals of 8 colours, in tmux: where the terminal can dim
coloured text (screen, xterm) light grey dimmed, black dimmed on a light
grey background, never bold; where it cannot (linux, whose terminfo says dim
does not go with colour) bold black, which the console shows as bright
black. Either way it differs from black and from the window's text. The
other bright colours keep bold. The probe's colour grid shows every
background, and tunedport's main menu shows the entries that cannot be
chosen yet."""

import shutil
import tempfile
import unittest

from tmux_harness import Tmux, in_folder, program

ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# TERM, and whether it dims coloured text.
EIGHT_COLOUR_TERMINALS = [("screen", True), ("xterm", True), ("linux", False)]
# tunedport's menu entries and whether they can be chosen without a project
# ("carica...", under the bar, is in the bar's colours).
ENTRIES = [("salva...", False), ("visualizza", False), ("nuovo nome...", False),
           ("calcolo Fb...", True), ("fine lavoro", True)]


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
                folder = tempfile.mkdtemp(prefix="tunedport-dim-")
                self.addCleanup(shutil.rmtree, folder, True)
                t = self.tmux()
                t.start([program("tunedport")], term=term,
                        shell_wrapper=in_folder(folder))
                t.wait_for("premere un tasto  per iniziare")
                t.send_keys("x")
                self.wait_cells(t, wrong(dims), f"the main menu on {term}")


if __name__ == "__main__":
    unittest.main()
