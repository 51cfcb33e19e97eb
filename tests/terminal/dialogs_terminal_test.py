# SPDX-License-Identifier: GPL-3.0-or-later
"""The file chooser in a real terminal (tmux) at 80 x 25: dialog_probe over a
temporary directory with files, a subdirectory and a long lower-case host
name, typed at as a user would."""

import os
import re
import shutil
import tempfile
import unittest

from tmux_harness import Tmux, in_folder, program

SEPARATOR = "▄" * 80
ENTRIES_ALL = [
    ".           <DIR> ..          <DIR> BASSO   .CNX      CASSA   .CNX      ",
    "NOTE    .TXT      PROGETTI    <DIR> PR~QY9RG.CNX      ",
]
ENTRIES_CNX = "BASSO   .CNX      CASSA   .CNX      PR~QY9RG.CNX      "


class ChooserTest(unittest.TestCase):
    def setUp(self):
        # Eight characters, a short name shown as it is. A longer one would
        # be shown under an alias numbered among the other entries of the
        # temporary directory, which tests running alongside create and
        # remove: the path typed back could then name another directory.
        self.base = tempfile.mkdtemp(prefix="")
        self.addCleanup(shutil.rmtree, self.base, True)
        self.work = os.path.join(self.base, "casse")
        os.makedirs(os.path.join(self.work, "progetti"))
        for name, text in [("CASSA.CNX", "1.0\r\n"), ("BASSO.CNX", "1.0\r\n"),
                           ("note.txt", "note"), ("progetto_grande.cnx", "1.0\r\n")]:
            with open(os.path.join(self.work, name), "w") as f:
                f.write(text)
        self.t = Tmux()
        self.addCleanup(self.t.close)
        self.t.start([program("dialog_probe")], width=80, height=25,
                     shell_wrapper=in_folder(self.work, end_mark=True))

    def expect_row(self, rows, row, text):
        self.assertEqual(rows[row - 1], text.ljust(80), f"row {row}:\n" + "\n".join(rows))

    def expect_free_bytes(self, rows, row):
        self.assertRegex(rows[row - 1], r"^ [0-9]+ Bytes free +$", "\n".join(rows))

    def wait_listing(self, entries, pattern):
        """Waits for the whole listing: the title with the directory, the
        entries on rows 4 on, the free bytes below them, the separator and
        the file-name line with `pattern`; returns the screen."""
        def listing(rows):
            self.assertTrue(rows[1].startswith("CARICA PROGETTO |C:\\"), "\n".join(rows))
            self.assertTrue(rows[1].rstrip().endswith("\\CASSE\\"), "\n".join(rows))
            self.expect_row(rows, 3, "")
            for i, entry in enumerate(entries):
                self.expect_row(rows, 4 + i, entry)
            self.expect_free_bytes(rows, 4 + len(entries))
            self.assertEqual(rows[23], SEPARATOR)
            self.assertRegex(rows[24], r"^Nome file \|C:\\.*\\CASSE\\" + pattern + " *$")
        return self.t.wait_screen(listing, what=f"the listing of {pattern}")

    def wait_chosen(self, chosen, status):
        """Waits for the probe's screen back with what the chooser gave."""
        def back(rows):
            self.assertEqual(rows[11], f"Scelto: [{chosen}]".ljust(80, "▒"), "\n".join(rows))
            self.assertIn("prova dei dialoghi", rows[0])
            for row in (2, 3, 23):
                self.assertEqual(rows[row - 1], "▒" * 80, f"row {row}:\n" + "\n".join(rows))
            self.assertEqual(rows[23], SEPARATOR)
            self.expect_row(rows, 25, status)
        return self.t.wait_screen(back, what=f"the probe's screen with {chosen!r}")

    def test_listing_pattern_and_chosen_file_80x25(self):
        rows = self.wait_listing(ENTRIES_ALL, r"\*\.\*")
        # The listing in the title colours: bright white on blue.
        for cell in rows.cells[3][:80]:
            self.assertEqual((cell.fg, cell.bg), (15, 4), cell)

        # A pattern: the last "*" becomes CNX.
        self.t.send_keys("BSpace")
        self.t.send_text("CNX")
        self.t.send_keys("Enter")
        self.t.wait_gone("NOTE    .TXT")
        self.wait_listing([ENTRIES_CNX], r"\*\.CNX")

        # A name: the chooser ends, the probe's screen is back.
        self.t.send_keys("C-Home")
        self.t.send_text("cassa")
        self.t.send_keys("Enter")
        # The name typed is in the folder listed.
        chosen = "C:" + os.path.realpath(self.work).upper().replace("/", "\\") + "\\CASSA.CNX"
        self.wait_chosen(chosen, "Ricerca |" + chosen)

        self.t.send_text("x")
        self.t.wait_for("FINE 0")

    def test_esc_gives_the_screen_back(self):
        self.wait_listing(ENTRIES_ALL, r"\*\.\*")
        self.t.send_keys("Escape")
        self.wait_chosen("", "")
        self.t.send_text("x")
        self.t.wait_for("FINE 0")


if __name__ == "__main__":
    unittest.main()
