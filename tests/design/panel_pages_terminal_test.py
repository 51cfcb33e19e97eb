# SPDX-License-Identifier: GPL-3.0-or-later
"""19 panels in a real terminal (tmux), at 80 x 25 and at 80 x 24: the panel
window of "condotto esponenziale..." shows 18 of them inside its frame with
"CONDOTTO ESPONENZIALE 1/2" as its title and the page keys on the status
line, PgDn shows the 19th on page 2/2, and P prints one report with all 19
(tunedport on the recording printer, its reports read back from a file)."""

import os
import shutil
import tempfile
import unittest

from screen_texts import MENU_TITLE
from tmux_harness import program
from tunedport_fixture import start_at_menu

# Vb, Fb, Lt, Lc, As, AMax, SPan, EMax: the search ends with 19 panels.
NINETEEN = ["50", "18", "300", "1", "100", "200", "10", "1"]
LEFT, WIDTH, TEXT_COL = 10, 46, 12
HINTS = " PgUp  precedente  PgDn  successiva  V   D    P  stampa             ESC  uscita"
LENGTHS = [297, 294, 290, 287, 283, 278, 274, 269, 264, 258, 251, 243, 235, 224, 212, 195,
           173, 134]


def panel_line(i, length, thickness):
    return f"Pannello  n.{i:2d}         [mm] :{length:>4}  {thickness:>6}"


class PanelPagesTest(unittest.TestCase):
    def start(self, height):
        self.dir = tempfile.mkdtemp(prefix="tunedport-panels-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.reports = os.path.join(self.dir, "reports")
        start_at_menu(self, folder=self.dir, height=height, end_mark=True,
                      command=[program("recording_tunedport"), self.reports])
        # The status line is the terminal's last row at 80 x 24 as at 80 x 25;
        # the rows above it are the screen's rows 1 to 23 either way.
        self.status = height

    def wait_rows(self, expected, what):
        """Waits until every (screen row, column, text) of `expected` shows."""
        def shown():
            rows = self.t.capture()
            for row, col, text in expected:
                line = rows[self.status - 1] if row == 25 else rows[row - 1]
                if line[col - 1:col - 1 + len(text)] != text:
                    return None
            return rows
        return self.t.wait_until(shown, what=what)

    def page(self, number, panels):
        """The whole panel window on page `number`, and the status line."""
        title = f"CONDOTTO ESPONENZIALE {number}/2"
        expected = [(2, LEFT, "┌" + "─" * 9 + title + "─" * 10 + "┐"),
                    (3, TEXT_COL, "Altezza pannelli [mm]: 100    Lung. Spess."),
                    (22, LEFT, "└" + "─" * (WIDTH - 2) + "┘"),
                    (25, 1, HINTS)]
        for i, line in enumerate(panels):
            expected.append((4 + i, TEXT_COL, line))
        for row in range(4 + len(panels), 22):
            expected.append((row, LEFT, "│" + " " * (WIDTH - 2) + "│"))
        return self.wait_rows(expected, f"page {number}")

    def nineteen_panels(self, height):
        self.start(height)
        t = self.t
        t.send_keys("e")
        t.wait_for("Errore massimo                  [%] EMax:")
        for i, value in enumerate(NINETEEN):
            t.send_keys("C-Home")
            t.send_text(value)
            t.send_keys("Down" if i + 1 < len(NINETEEN) else "Enter")
        t.wait_for("Frequenza di risonanza calcolata")
        t.send_keys("Escape")
        first = [panel_line(i + 1, n, "10.0") for i, n in enumerate(LENGTHS)]
        rows = self.page(1, first)
        # Nothing of the table below its frame: row 23 is the window's
        # shadow row, and panel 19 is not on it.
        self.assertNotIn("Pannello", rows[22])
        t.send_keys("NPage")
        last = [panel_line(19, 1, "9.4")]
        self.page(2, last)

        t.send_keys("p")
        t.wait_for("allineare la carta")
        t.send_keys("x")
        t.wait_gone("allineare la carta")
        t.send_keys("y")
        def printed():
            if not os.path.exists(self.reports):
                return None
            with open(self.reports, "rb") as f:
                data = f.read()
            return data if data.endswith(b"\f") else None
        report = t.wait_until(printed, what="the report").decode("cp437")
        self.assertEqual(report.count("\f"), 1, "one report")
        lines = report[:-1].split("\r\n")
        self.assertEqual(lines[0], "\x0e            PROGETTO CONDOTTO\x14")
        self.assertEqual(lines[1], "-" * 80)
        body = [line.strip() for line in lines[2:-2]]
        self.assertEqual(body, ["Altezza pannelli [mm]: 100    Lung. Spess."] + first + last)
        self.assertEqual(lines[-2], "=" * 80)
        self.assertEqual(lines[-1], "")
        # The page shown before printing comes back, with its keys.
        self.page(2, last)

        t.send_keys("Escape")
        t.wait_gone("Altezza pannelli")
        t.wait_for(MENU_TITLE)

    def test_nineteen_panels_on_screen_and_on_paper_80x25(self):
        self.nineteen_panels(25)

    def test_nineteen_panels_on_screen_and_on_paper_80x24(self):
        self.nineteen_panels(24)


if __name__ == "__main__":
    unittest.main()
