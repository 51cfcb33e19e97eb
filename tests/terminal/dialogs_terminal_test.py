# SPDX-License-Identifier: GPL-3.0-or-later
"""The file chooser in a real terminal (tmux) at 80 x 25: dialog_probe over a
temporary directory with files, a subdirectory and a long lower-case host
name, typed at as a user would."""

import os
import re
import shutil
import tempfile
import unittest

from tmux_harness import Tmux, program

SEPARATOR = "▄" * 80
ENTRIES_ALL = [
    ".           <DIR> ..          <DIR> BASSO   .CNX      CASSA   .CNX      ",
    "NOTE    .TXT      PROGETTI    <DIR> PROGET~1.CNX      ",
]
ENTRIES_CNX = "BASSO   .CNX      CASSA   .CNX      PROGET~1.CNX      "


class ChooserTest(unittest.TestCase):
    def setUp(self):
        self.base = tempfile.mkdtemp(prefix="dialogs-")
        self.addCleanup(shutil.rmtree, self.base, True)
        self.work = os.path.join(self.base, "casse")
        os.makedirs(os.path.join(self.work, "progetti"))
        for name, text in [("CASSA.CNX", "1.0\r\n"), ("BASSO.CNX", "1.0\r\n"),
                           ("note.txt", "note"), ("progetto_grande.cnx", "1.0\r\n")]:
            with open(os.path.join(self.work, name), "w") as f:
                f.write(text)
        self.t = Tmux()
        self.addCleanup(self.t.close)
        wrapper = "cd " + self.work + " && {command}; echo \"FINE $?\"; exec sleep 1000"
        self.t.start([program("dialog_probe")], width=80, height=25, shell_wrapper=wrapper)

    def expect_row(self, rows, row, text):
        self.assertEqual(rows[row - 1], text.ljust(80), f"row {row}:\n" + "\n".join(rows))

    def expect_free_bytes(self, rows, row):
        self.assertRegex(rows[row - 1], r"^ [0-9]+ Bytes free +$", "\n".join(rows))

    def wait_listing(self):
        rows = self.t.wait_for("Bytes free")
        self.assertTrue(rows[1].startswith("CARICA PROGETTO |C:\\"), "\n".join(rows))
        self.assertTrue(rows[1].rstrip().endswith("\\CASSE\\"), "\n".join(rows))
        self.assertEqual(rows[23], SEPARATOR)
        return rows

    def test_listing_pattern_and_chosen_file_80x25(self):
        rows = self.wait_listing()
        self.expect_row(rows, 3, "")
        self.expect_row(rows, 4, ENTRIES_ALL[0])
        self.expect_row(rows, 5, ENTRIES_ALL[1])
        self.expect_free_bytes(rows, 6)
        self.assertRegex(rows[24], r"^Nome file \|C:\\.*\\CASSE\\\*\.\* *$")
        # The listing in the title colours: bright white on blue.
        cells = self.t.cells()
        for cell in cells[3][:80]:
            self.assertEqual((cell.fg, cell.bg), (15, 4), cell)

        # A pattern: the last "*" becomes CNX.
        self.t.send_keys("BSpace")
        self.t.send_text("CNX")
        self.t.send_keys("Enter")
        rows = self.t.wait_gone("NOTE    .TXT")
        rows = self.t.wait_for("Bytes free")
        self.expect_row(rows, 4, ENTRIES_CNX)
        self.expect_free_bytes(rows, 5)
        self.assertRegex(rows[24], r"^Nome file \|C:\\.*\\CASSE\\\*\.CNX *$")

        # A name: the chooser ends, the probe's screen is back.
        self.t.send_keys("C-Home")
        self.t.send_text("cassa")
        self.t.send_keys("Enter")
        rows = self.t.wait_for("Scelto:")
        # The name typed is in the folder listed.
        self.assertRegex(rows[11], r"^Scelto: \[C:\\.*\\CASSE\\CASSA\.CNX\]▒+$", "\n".join(rows))
        self.assertRegex(rows[24], r"^Ricerca \|C:\\.*\\CASSE\\CASSA\.CNX *$")
        self.assertEqual(rows[2], "▒" * 80)
        self.assertEqual(rows[23], SEPARATOR)
        self.assertIn("prova dei dialoghi", rows[0])

        self.t.send_text("x")
        self.t.wait_for("FINE 0")

    def test_esc_gives_the_screen_back(self):
        self.wait_listing()
        self.t.send_keys("Escape")
        rows = self.t.wait_for("Scelto:")
        self.assertEqual(rows[11], "Scelto: []".ljust(80, "▒"), "\n".join(rows))
        for row in (2, 3, 23):
            self.assertEqual(rows[row - 1], "▒" * 80, f"row {row}:\n" + "\n".join(rows))
        self.expect_row(rows, 25, "")
        self.t.send_text("x")
        self.t.wait_for("FINE 0")


if __name__ == "__main__":
    unittest.main()
