# SPDX-License-Identifier: GPL-3.0-or-later
"""The example definition file in a real terminal (tmux, xterm-256color,
80 x 25): started in a directory without definition files tunedport is
monochrome; with the example CANA10.DEF copied in it is in colour (windows
black on cyan, results red, the backdrop blue, shadows black), and its
empty data directory makes the start-up directory the projects' one."""

import os
import random
import shutil
import unittest

from tunedport_fixture import start_at_menu

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                       "packaging", "examples", "CANA10.DEF")
# Colours as tmux reports them on xterm-256color (the 16 ANSI colours).
BLACK, BLUE, RED, CYAN, GREY, DARK_GREY = 0, 4, 1, 6, 7, 8
WIDTH_LINE = "Larghezza sezione condotto   [mm] Ls :    70.90"


class ColourExampleTest(unittest.TestCase):
    def setUp(self):
        # A start-up directory whose path is plain 8.3 names, so that the
        # program shows it as it is: C:\TMP\TPnnnnnn\.
        while True:
            name = f"tp{random.randrange(10 ** 6):06d}"
            self.dir = os.path.join("/tmp", name)
            try:
                os.mkdir(self.dir)
                break
            except FileExistsError:
                continue
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.dos_dir = "C:\\TMP\\" + name.upper() + "\\"

    def start(self):
        start_at_menu(self, folder=self.dir, term="xterm-256color")

    def wait_colours(self, expected):
        """Waits until every (text, offset, fg, bg) of `expected` shows: the
        cell `offset` characters into the text's first place, in those
        colours (fg None: a blank cell, whose background alone shows)."""
        def shown():
            rows = self.t.capture()
            cells = self.t.cells()
            for text, offset, fg, bg in expected:
                row = next((i for i, r in enumerate(rows) if text in r), None)
                if row is None:
                    return None
                cell = cells[row][rows[row].index(text) + offset]
                if cell.bg != bg or (fg is not None and cell.fg != fg):
                    return None
            return rows
        return self.t.wait_until(shown, what=f"the colours {expected}")

    def rectangular_result(self):
        """The square of an 80 mm duct."""
        self.t.send_keys("r")
        self.t.wait_for("Diametro condotto di accordo [mm] Dt :")
        self.t.send_keys("C-Home")
        self.t.send_text("80")
        self.t.send_keys("Enter")

    def test_without_a_definition_file_monochrome(self):
        self.start()
        # Windows black on light grey over a black backdrop.
        self.wait_colours([("calcolo Fb...", 0, BLACK, GREY), ("fine lavoro", 0, BLACK, GREY),
                           ("CANALIX", -3, None, GREY), ("calcolo Fb...", -10, None, BLACK)])
        self.rectangular_result()
        # The values calculated dark grey.
        self.wait_colours([(WIDTH_LINE, len(WIDTH_LINE) - 1, DARK_GREY, GREY),
                           ("Diametro condotto", 0, BLACK, GREY)])

    def test_the_example_file_copied_in_gives_colour(self):
        shutil.copy(EXAMPLE, self.dir)
        self.start()
        # The menu window black on cyan, the backdrop blue, the window's
        # shadow (right of its corner) on black.
        self.wait_colours([("calcolo Fb...", 0, BLACK, CYAN), ("fine lavoro", 0, BLACK, CYAN),
                           ("calcolo Fb...", -10, None, BLUE), ("┘", 1, None, BLACK)])
        self.rectangular_result()
        # The values calculated red.
        self.wait_colours([(WIDTH_LINE, len(WIDTH_LINE) - 1, RED, CYAN),
                           ("Diametro condotto", 0, BLACK, CYAN)])
        # The data directory left empty: the project is in the start-up one.
        self.t.send_keys("Escape")
        self.t.wait_gone(WIDTH_LINE)
        self.t.send_keys("v")
        self.t.wait_for("Progetto :" + self.dos_dir + "DEFAULT.CNX")


if __name__ == "__main__":
    unittest.main()
