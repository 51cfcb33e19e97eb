# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport's saves on real folders, in a real terminal (tmux): started in
mnt/projects-b, "salva..." proposes that folder under its alias, and the
save lands there although a folder projects-a is created while the name is
on the screen; the next run shows the folder under the same alias and its
file chooser lists the project, never a temporary file of a save."""

import os
import shutil
import tempfile
import unittest

from screen_texts import MENU_TITLE
from tunedport_fixture import start_at_menu

# The alias of "projects-b": a function of that name alone.
ALIAS = "PR~YLEGN"


class DiskCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tunedport-disk-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.mnt = os.path.join(self.dir, "mnt")
        self.work = os.path.join(self.mnt, "projects-b")
        os.makedirs(self.work)
        self.t = None

    def start(self, height, term="xterm-256color", locale="C.UTF-8"):
        if self.t:
            self.t.close()
        self.height = height
        start_at_menu(self, folder=self.work, height=height, term=term, locale=locale)
        self.wait_menu()

    def status_line(self, rows):
        return rows[self.height - 1]

    def menu(self):
        """The screen when it shows the main menu, else None."""
        rows = self.t.capture()
        return rows if MENU_TITLE in rows[2] and "seleziona" in self.status_line(rows) else None

    def wait_menu(self):
        return self.t.wait_until(self.menu, what="the main menu")

    def compute_a_project(self):
        """A rectangular section for a duct of 80 mm: "salva..." is enabled."""
        self.t.send_text("r")
        self.t.wait_for("SEZIONE RETTANGOLARE")
        self.t.send_text("80")
        self.t.send_keys("Enter")
        self.t.wait_until(lambda: "P  stampa" in self.status_line(self.t.capture()),
                          what="the result window")
        self.t.send_keys("Enter")
        self.wait_menu()


class SaveLandsWhereStartedTest(DiskCase):
    def test_save_lands_in_the_folder_started_in_over_two_runs(self):
        for height, term, locale in ((25, "xterm-256color", "C.UTF-8"), (24, "screen", "C")):
            with self.subTest(height=height, term=term, locale=locale):
                for name in ("projects-a", "projects-c"):
                    shutil.rmtree(os.path.join(self.mnt, name), True)
                saved = os.path.join(self.work, "DEFAULT.CNX")
                if os.path.exists(saved):
                    os.remove(saved)

                self.start(height, term, locale)
                self.compute_a_project()
                self.t.send_keys("Home", "Down", "Enter")  # "salva..."
                proposed = "\\MNT\\" + ALIAS + "\\DEFAULT.CNX"

                def name_line():
                    line = self.status_line(self.t.capture()).rstrip()
                    return line if line.startswith("Nome file |C:\\") and \
                        line.endswith(proposed) else None
                self.t.wait_until(name_line, what="the proposed path")
                os.mkdir(os.path.join(self.mnt, "projects-a"))
                self.t.send_keys("Enter")
                self.t.wait_until(lambda: os.path.exists(saved) and self.menu(),
                                  what="the save and the menu")
                self.assertEqual(os.listdir(os.path.join(self.mnt, "projects-a")), [])
                with open(saved, "rb") as f:
                    self.assertTrue(f.read().startswith(b'"1.0",2\r\n'))
                self.assertFalse([n for n in os.listdir(self.work) if n.startswith(".~tp")])

                # The next run, with one more folder beside and a temporary
                # file that another save left: the same alias, the project
                # listed, the temporary file not.
                os.mkdir(os.path.join(self.mnt, "projects-c"))
                with open(os.path.join(self.work, ".~tp99-1.tmp"), "w") as f:
                    f.write("left by another save")
                self.start(height, term, locale)
                self.t.send_keys("Home", "Enter")  # "carica..."

                def chooser():
                    rows = self.t.capture()
                    title = rows[1].rstrip()
                    if not (title.startswith("CARICA PROGETTO |C:\\") and
                            title.endswith("\\MNT\\" + ALIAS + "\\") and "Bytes free" in rows[4]):
                        return None
                    return rows
                rows = self.t.wait_until(chooser, what="the file chooser")
                self.assertEqual(rows[3].rstrip(), ".           <DIR> ..          <DIR> "
                                 "DEFAULT .CNX", "\n".join(rows))
                self.t.send_keys("Escape")
                self.wait_menu()
                os.remove(os.path.join(self.work, ".~tp99-1.tmp"))


if __name__ == "__main__":
    unittest.main()
