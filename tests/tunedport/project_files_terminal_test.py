# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport's "carica..." and "salva..." in a real terminal (tmux), over
real files: a folder typed wrong does not lock the chooser out, names typed
with "/" and without a folder land in the folder proposed, saving onto
another file asks first, the warning of a changed project can be read and
the key typed over it is kept, and quitting says when changes are unsaved.
At 80 x 25 and 80 x 24, in more than one TERM and locale."""

import os
import shutil
import tempfile
import time
import unittest

from screen_texts import MENU_TITLE
from tunedport_fixture import start_at_menu

RESULT_TITLE = "SEZIONE RETTANGOLARE"
WARNING = "ATTENZIONE :il progetto e' stato variato"
REPLACE = "file esistente: sostituire ?"
# (height, TERM, locale) the cases run in.
TERMINALS = ((25, "xterm-256color", "C.UTF-8"), (24, "screen", "C"), (25, "linux", "C"))

# A rectangular section (type 2), as "salva..." writes it.
RECTANGULAR = ('"1.0",2\r\n"C:\\PROG\\BOX.CNX",0,0,0\r\n80,1,5026.548,0,0\r\n'
               "100,50.26548,1,2\r\n0,0\r\n0,0,0,0,1,0\r\n1,0,0\r\n0\r\n0,0\r\n")
# An Fb project (type 3) someone else saved.
FB_PROJECT = ('"1.0",3\r\n"C:\\ALTRO\\CASSA.CNX",45,0,38.5\r\n0,1,0,0,0\r\n0,0,1,2\r\n'
              "50,100\r\n100,0,0,0,1,0\r\n1,0,0\r\n0\r\n0,0\r\n")


class ProjectFilesCase(unittest.TestCase):
    def setUp(self):
        self.t = None

    def start(self, height, term, locale):
        """A fresh folder "casse" with A.CNX, CASSA.CNX and a folder "sub",
        and tunedport started in it, past its title screen."""
        if self.t:
            self.t.close()
        # A name that is an 8.3 name already (eight of [a-z0-9_]): the path
        # of the folder shows without an alias, whatever else /tmp holds.
        self.dir = tempfile.mkdtemp(prefix="")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.work = os.path.join(self.dir, "casse")
        os.makedirs(os.path.join(self.work, "sub"))
        self.write("A.CNX", RECTANGULAR)
        self.write("CASSA.CNX", FB_PROJECT)
        self.height = height
        start_at_menu(self, folder=self.work, height=height, term=term, locale=locale)
        self.wait_menu()

    def write(self, name, text):
        with open(os.path.join(self.work, name), "w", newline="") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.work, name), newline="") as f:
            return f.read()

    def status(self, rows=None):
        """Row 25 as the terminal shows it (the last line at 80 x 24)."""
        return (rows or self.t.capture())[self.height - 1]

    def wait_status(self, text):
        """Waits until the status line begins with the text; the rows."""
        def shown():
            rows = self.t.capture()
            return rows if self.status(rows).startswith(text) else None
        return self.t.wait_until(shown, what=f"{text!r} on the status line")

    def wait_menu(self):
        """The main menu with nothing over it, its hints on the status line."""
        def menu():
            rows = self.t.capture()
            if (MENU_TITLE in rows[2] and not any("OK ?" in r for r in rows)
                    and "precedente" in self.status(rows)):
                return rows
            return None
        return self.t.wait_until(menu, what="the main menu")

    def name_line(self, typed):
        """The name line up: its proposal cleared, `typed` entered."""
        self.wait_status("Nome file |")
        self.t.send_keys("C-Home")
        self.t.send_text(typed)
        self.t.send_keys("Enter")

    def load(self, typed):
        self.t.send_keys("Home", "Enter")  # "carica..."
        self.t.wait_for("CARICA PROGETTO |")
        self.name_line(typed)

    def choose_save(self):
        self.t.send_keys("Home", "Down", "Enter")  # "salva..."


class NamesTypedTest(ProjectFilesCase):
    def test_a_folder_typed_wrong_then_names_in_the_folder_proposed(self):
        for height, term, locale in TERMINALS:
            with self.subTest(height=height, term=term, locale=locale):
                self.start(height, term, locale)
                # A folder typed wrong: its message, once.
                self.load("many/p1")
                rows = self.wait_status("file ")
                self.assertRegex(self.status(rows), r"^file C:\\.*\\MANY\\P1\.CNX non trovato")
                self.t.send_keys("x")
                self.wait_menu()
                # The chooser opens again, on the folder that exists.
                self.load("a")
                rows = self.t.wait_for(RESULT_TITLE)
                self.assertTrue(any(r"\A.CNX" in r for r in rows), "\n".join(rows))
                self.t.send_keys("Escape")
                self.wait_menu()
                # Saved with "/" into a folder of the one proposed.
                self.choose_save()
                self.name_line("sub/nuovo")
                self.wait_menu()
                path = os.path.join(self.work, "sub", "NUOVO.CNX")
                self.t.wait_until(lambda: os.path.exists(path), what="sub/NUOVO.CNX")
                with open(path, newline="") as f:
                    self.assertRegex(f.read(), r'^"1\.0",2\r\n"C:\\.*\\SUB\\NUOVO\.CNX",')


class OverwriteTest(ProjectFilesCase):
    def test_saving_onto_another_file_asks_first(self):
        for height, term, locale in TERMINALS:
            with self.subTest(height=height, term=term, locale=locale):
                self.start(height, term, locale)
                self.load("a")
                self.t.wait_for(RESULT_TITLE)
                self.t.send_keys("Escape")
                self.wait_menu()

                # Onto CASSA.CNX: "OK ?" in the middle of the screen, the
                # reason on the status line. "no" writes nothing.
                self.choose_save()
                self.name_line("cassa")
                rows = self.wait_status(REPLACE)
                # The box over columns 32-49 of rows 11-14: "OK ?" in its top
                # border, "si" on its third row.
                self.assertEqual(rows[10].find("OK ?"), 38, "\n".join(rows))
                self.assertIn("si", rows[12][32:48])
                self.t.send_keys("n")
                self.wait_menu()
                self.assertEqual(self.read("CASSA.CNX"), FB_PROJECT)

                # "salva..." again proposes the project's own name, and
                # saving onto its own file asks nothing.
                self.choose_save()
                rows = self.wait_status("Nome file |")
                self.assertRegex(self.status(rows), r"^Nome file \|C:\\.*\\A\.CNX")
                self.t.send_keys("Enter")
                self.wait_menu()
                self.t.wait_until(lambda: "CASSE\\A.CNX" in self.read("A.CNX"),
                                  what="A.CNX written under its own path")

                # "si" replaces the other file.
                self.choose_save()
                self.name_line("cassa")
                self.wait_status(REPLACE)
                self.t.send_keys("s")
                self.wait_menu()
                self.t.wait_until(lambda: self.read("CASSA.CNX").startswith('"1.0",2\r\n'),
                                  what="CASSA.CNX replaced")


class ChangedProjectTest(ProjectFilesCase):
    def compute(self):
        """A rectangular section computed from the form as it opens."""
        self.t.send_text("r")
        self.t.wait_for("Diametro condotto di accordo")
        self.t.send_keys("Enter")
        self.t.wait_for("Area della sezione")
        self.t.send_keys("Escape")
        self.wait_menu()

    def test_the_warning_stays_and_the_key_over_it_is_kept(self):
        for height, term, locale in TERMINALS:
            with self.subTest(height=height, term=term, locale=locale):
                self.start(height, term, locale)
                self.compute()
                # No key: the warning until it can have been read.
                sent = time.monotonic()
                self.choose_save()
                self.wait_status(WARNING)
                self.wait_status("Nome file |")
                self.assertGreaterEqual(time.monotonic() - sent, 1.5)
                self.t.send_keys("Escape")
                self.wait_menu()
                # Keys typed over the warning reach the name line.
                self.choose_save()
                self.wait_status(WARNING)
                self.t.send_keys("C-Home")
                self.t.send_text("subito")
                self.t.send_keys("Enter")
                self.wait_menu()
                path = os.path.join(self.work, "SUBITO.CNX")
                self.t.wait_until(lambda: os.path.exists(path), what="SUBITO.CNX")

    def test_quitting_says_the_project_is_not_saved(self):
        for height, term, locale in TERMINALS:
            with self.subTest(height=height, term=term, locale=locale):
                self.start(height, term, locale)
                # Nothing changed: the question as it always was.
                self.t.send_text("q")
                rows = self.t.wait_for("OK ?")
                self.assertIn("precedente", self.status(rows))
                self.t.send_keys("Escape")
                self.wait_menu()
                # Changed and not saved: the question says so beside it.
                self.compute()
                self.t.send_text("q")
                rows = self.wait_status("progetto non salvato")
                self.assertEqual(rows[12].index("OK ?"), 44, "\n".join(rows))
                self.t.send_keys("Escape")
                self.wait_menu()
                self.assertFalse(self.t.pane_dead())


if __name__ == "__main__":
    unittest.main()
