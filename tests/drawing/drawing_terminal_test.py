# SPDX-License-Identifier: GPL-3.0-or-later
"""D on the panel window of "condotto esponenziale..." in a real terminal
(tmux), at 80 x 25 and 80 x 24: its hint on the status line, its question
of the panels at 1:1, the three files beside the project with the cut list
as the window shows the table, the status line naming the PDF; and the
failures over real folders, a full file system, a read-only one, a folder
where a drawing goes and a folder that is gone, each with its message
naming the file, the old files left byte for byte and the panel table
still there with its keys."""

import csv
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tunedport_fixture import start_at_menu

WORKED = ["50", "30", "300", "1", "100", "200", "10", "1"]
NINETEEN = ["50", "18", "300", "1", "100", "200", "10", "1"]
PANEL_ROW = re.compile(r"Pannello  n\.\s*(\d+)\s+\[mm\] :\s*(\d+)\s+(\d+\.\d)")
NAMES = ["DEFAULT.CSV", "DEFAULT.PDF", "DEFAULT.SVG"]


class DrawingCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tunedport-drawing-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        # No definition file: the folder started in is DataDir.
        self.work = os.path.join(self.dir, "work")
        os.makedirs(self.work)
        self.t = None

    def start(self, height):
        self.height = height
        start_at_menu(self, folder=self.work, height=height, end_mark=True)

    def status(self, rows=None):
        """Row 25 of the program, the terminal's last row at either height."""
        return (rows or self.t.capture())[self.height - 1]

    def panels(self, values):
        """The design typed into the form, on to the panel window; the
        screen with the window."""
        self.t.send_keys("e")
        self.t.wait_for("Errore massimo                  [%] EMax:")
        for i, value in enumerate(values):
            self.t.send_keys("C-Home")
            self.t.send_text(value)
            self.t.send_keys("Down" if i + 1 < len(values) else "Enter")
        self.t.wait_for("Frequenza di risonanza calcolata")
        self.t.wait_until(lambda: "P  stampa" in self.status(), what="the first result")
        self.t.send_keys("x")
        return self.t.wait_until(
            lambda: (lambda rows: rows if "Altezza pannelli" in "\n".join(rows)
                     and "P  stampa" in self.status(rows) else None)(self.t.capture()),
            what="the panel window")

    def table(self, rows):
        return [PANEL_ROW.search(r).groups() for r in rows if PANEL_ROW.search(r)]

    def asked(self):
        """D, then the question of the panels at 1:1 once it shows."""
        self.t.send_keys("d")
        return self.t.wait_until(
            lambda: (lambda rows: rows if self.status(rows).startswith("pannelli in scala 1:1 ?")
                     and "OK ?" in "\n".join(rows) else None)(self.t.capture()),
            what="the question of the panels")

    def written(self, panels=False):
        """D, the answer (no unless `panels`), then the status line once it
        names the PDF."""
        self.asked()
        self.t.send_keys("s" if panels else "Enter")
        return self.t.wait_until(
            lambda: (lambda line: line if line.startswith("disegno scritto: ") else None)(
                self.status()), what="the drawing written")

    def menu_again(self):
        self.t.wait_until(lambda: "seleziona" in self.status(), what="the main menu")


class DrawingKeyTest(DrawingCase):
    def test_d_writes_the_files_beside_the_project_at_both_heights(self):
        for height in (25, 24):
            with self.subTest(height=height):
                for name in os.listdir(self.work):
                    os.remove(os.path.join(self.work, name))
                self.start(height)
                rows = self.panels(WORKED)
                status = self.status(rows)
                # The hint between the others, none overlapping.
                self.assertEqual(status[:13], " V  verifica ")
                self.assertEqual(status[13:24], " D  disegno")
                self.assertEqual(status[24:45].strip(), "")
                self.assertEqual(status[45:62].rstrip(), " P  stampa")
                self.assertEqual(status[63:79].strip(), "ESC  uscita")
                shown = self.table(rows)
                self.assertEqual(len(shown), 16)

                rows = self.asked()
                # "OK ?" over the table, "no" first.
                question = "\n".join(rows)
                self.assertIn("no", question[question.index("OK ?"):])
                self.t.send_keys("Enter")
                line = self.t.wait_until(
                    lambda: (lambda l: l if l.startswith("disegno scritto: ") else None)(
                        self.status()), what="the drawing written")
                self.assertRegex(line.rstrip(), r"^disegno scritto: C:\\.*\\WORK\\DEFAULT\.PDF$")
                self.assertEqual(sorted(os.listdir(self.work)), NAMES)
                with open(os.path.join(self.work, "DEFAULT.CSV"), encoding="utf-8") as f:
                    cut = list(csv.reader(f))
                self.assertEqual(cut[0], ["pannello", "lunghezza_mm", "spessore_mm",
                                          "altezza_mm", "pezzi"])
                self.assertEqual([tuple(r[:3]) for r in cut[1:]], shown)
                self.assertEqual({tuple(r[3:]) for r in cut[1:]}, {("100", "1")})
                with open(os.path.join(self.work, "DEFAULT.PDF"), "rb") as f:
                    self.assertEqual(f.read(5), b"%PDF-")
                # The window stays; the next key does what it does there.
                self.assertIn("Pannello  n.16", "\n".join(self.t.capture()))
                self.t.send_keys("Escape")
                self.menu_again()
                self.t.close()

    def test_d_on_the_table_that_visualizza_shows(self):
        self.start(25)
        self.panels(WORKED)
        self.t.send_keys("Escape")
        self.menu_again()
        self.t.send_text("v")
        self.t.wait_for("Frequenza di risonanza calcolata")
        self.t.send_keys("x")
        self.t.wait_for("Pannello  n.16")
        self.assertEqual(self.status()[13:24], " D  disegno")
        # Yes to the panels at 1:1: their sheets follow the plan and the
        # template's two.
        self.written(panels=True)
        self.assertEqual(sorted(os.listdir(self.work)), NAMES)
        with open(os.path.join(self.work, "DEFAULT.PDF"), "rb") as f:
            self.assertIn(b"/Count 17\n", f.read())

    def test_d_on_the_pages_of_a_long_table(self):
        self.start(25)
        rows = self.panels(NINETEEN)
        status = self.status(rows)
        self.assertEqual(status[:35], " PgUp  precedente  PgDn  successiva")
        self.assertEqual(status[40:43], " D ")
        self.assertEqual(status[45:55], " P  stampa")
        self.t.send_keys("PgDn")
        self.t.wait_for("CONDOTTO ESPONENZIALE 2/2")
        self.written()
        with open(os.path.join(self.work, "DEFAULT.CSV"), encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 1 + 19)
        self.assertIn("CONDOTTO ESPONENZIALE 2/2", "\n".join(self.t.capture()))


class DrawingFailureTest(DrawingCase):
    def mount_tmpfs(self):
        if os.geteuid() != 0:
            self.skipTest("needs root, to mount a file system")
        made = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.work],
                              capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, "a tmpfs cannot be mounted here: " + made.stderr)
        self.addCleanup(subprocess.run, ["umount", "-l", self.work])

    def old_files(self, names=NAMES):
        for name in names:
            with open(os.path.join(self.work, name), "w") as f:
                f.write("old " + name)

    def expect_failure(self, message, prepare_after_start=None):
        self.start(25)
        self.panels(WORKED)
        if prepare_after_start:
            prepare_after_start()
        self.asked()
        self.t.send_keys("Enter")
        line = self.t.wait_until(
            lambda: (lambda s: s if s.strip() and "stampa" not in s and "pannelli" not in s
                     else None)(self.status()),
            what="the message")
        self.assertRegex(line.rstrip(), message)
        # A key, then the panel table again with its keys: D asks again,
        # Esc there writes nothing, and Esc on the table leaves it.
        self.t.send_keys("x")
        self.t.wait_until(lambda: "P  stampa" in self.status()
                          and "Pannello  n.16" in "\n".join(self.t.capture()),
                          what="the panel table again")
        self.asked()
        self.t.send_keys("Escape")
        self.t.wait_until(lambda: "P  stampa" in self.status(), what="the table after Esc")
        self.t.send_keys("Escape")
        self.menu_again()

    def expect_old_files(self, names=NAMES):
        self.assertEqual(sorted(n for n in os.listdir(self.work) if n != "filler"), NAMES)
        for name in names:
            with open(os.path.join(self.work, name)) as f:
                self.assertEqual(f.read(), "old " + name)

    def test_a_full_file_system(self):
        self.mount_tmpfs()
        self.old_files()
        filler = os.open(os.path.join(self.work, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"f" * 4096) > 0:
                pass
        except OSError:
            pass  # no byte left
        finally:
            os.close(filler)
        self.expect_failure(r"^C:\\.*\\WORK\\DEFAULT\.PDF: spazio su disco insufficiente$")
        self.expect_old_files()

    def test_a_read_only_file_system(self):
        self.mount_tmpfs()
        self.old_files()
        subprocess.run(["mount", "-o", "remount,ro", self.work], check=True)
        self.expect_failure(r"^C:\\.*\\WORK\\DEFAULT\.PDF: disco protetto dalla scrittura$")
        self.expect_old_files()

    def test_a_folder_where_a_drawing_goes(self):
        # DEFAULT.SVG a folder: no file is replaced, the old PDF and CSV stay.
        self.old_files(["DEFAULT.CSV", "DEFAULT.PDF"])
        os.mkdir(os.path.join(self.work, "DEFAULT.SVG"))
        self.expect_failure(r"^C:\\.*\\WORK\\DEFAULT\.SVG è una cartella$")
        self.expect_old_files(["DEFAULT.CSV", "DEFAULT.PDF"])
        self.assertTrue(os.path.isdir(os.path.join(self.work, "DEFAULT.SVG")))

    def test_a_folder_that_is_gone(self):
        # The folder started in, DataDir, removed while the window shows.
        self.expect_failure(r"^percorso .*\\WORK\\DEFAULT\.PDF non esistente$",
                            lambda: shutil.rmtree(self.work))
        self.assertFalse(os.path.exists(self.work))


if __name__ == "__main__":
    unittest.main()
