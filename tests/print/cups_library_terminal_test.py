# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux) and the CUPS library: not loaded until
P is pressed on a result screen, and, where the loader cannot find it, P
says so on the status line and the result screen stays. The library is
hidden from one run only, in a mount namespace of its own where an empty
file stands in its place; nothing is uninstalled."""

import os
import re
import shutil
import subprocess
import unittest

from screen_texts import MENU_TOP, MENU_TOP_AT
from tmux_harness import program
from tunedport_fixture import start_at_menu

ABSENT = "stampa non disponibile: libreria CUPS assente"
RESULT_HINTS = " P  stampa             ESC  uscita"
# The multiple ducts' result window, rows 7-18 from column 10.
RESULT_TITLE = "┌" + "─" * 16 + "CONDOTTI MULTIPLI" + "─" * 16 + "┐"
LENGTH_ROW = "Lunghezza dei condotti       [mm] Lv :   193.60"


def cups_library_file():
    """The file the dynamic loader gives tunedport for libcups.so.2, or None:
    the one its own loader would find, read from ldd of a program that
    loads it (the CUPS command lpstat links it)."""
    lpstat = shutil.which("lpstat")
    if lpstat is None:
        return None
    listing = subprocess.run(["ldd", lpstat], capture_output=True, text=True).stdout
    match = re.search(r"^\s*libcups\.so\.2 => (/\S+)", listing, re.M)
    return os.path.realpath(match.group(1)) if match else None


def hiding_works(library):
    """Whether this process may hide the library in a mount namespace."""
    probe = subprocess.run(["unshare", "--mount", "sh", "-c",
                            'mount --bind /dev/null "$0" && test ! -s "$0"', library],
                           capture_output=True)
    return probe.returncode == 0


class CupsLibraryCase(unittest.TestCase):
    """tunedport, started by the case's command, at its main menu in a
    folder without definition files."""

    def command(self):
        return [program("tunedport")]

    def setUp(self):
        start_at_menu(self, command=self.command(), end_mark=True, prefix="tunedport-cups-")
        self.wait_at([(*MENU_TOP_AT, MENU_TOP)], "the main menu")

    def wait_at(self, expected, what=None):
        """Waits until every (row, column, text) of `expected` shows at its
        place, all in one capture; returns that screen's rows."""
        def there(rows):
            for row, col, text in expected:
                self.assertEqual(rows[row - 1][col - 1:col - 1 + len(text)], text,
                                 f"row {row}, column {col}:\n" + "\n".join(rows))
        return self.t.wait_screen(there, what=what or repr(expected))

    def type_form(self, values):
        """Each value typed into its field from empty, Down to the next,
        Enter on the last."""
        for i, value in enumerate(values):
            self.t.send_keys("C-Home")
            self.t.send_text(value)
            self.t.send_keys("Down" if i + 1 < len(values) else "Enter")

    def leave_to_menu(self):
        self.t.send_keys("Escape")
        self.t.wait_gone(LENGTH_ROW)
        self.wait_at([(*MENU_TOP_AT, MENU_TOP)], "the main menu")

    def mapped(self):
        """Whether libcups is in tunedport's address space now."""
        with open(f"/proc/{self.t.pid_of('tunedport')}/maps") as f:
            return "libcups" in f.read()

    def to_result(self):
        """The multiple ducts' worked example, up to its result screen."""
        self.t.send_keys("m")
        self.wait_at([(13, 12, "Diametro condotti multipli     [mm] Dm :")], "the form")
        self.type_form(["40", "40", "80", "30"])
        self.wait_at([(7, 10, RESULT_TITLE), (17, 12, LENGTH_ROW), (25, 46, RESULT_HINTS)],
                     "the result")


class LoadedAtTheFirstPrintTest(CupsLibraryCase):
    def test_the_library_is_loaded_when_p_is_pressed_not_before(self):
        self.assertFalse(self.mapped(), "libcups loaded at start-up")
        self.to_result()
        self.assertFalse(self.mapped(), "libcups loaded before printing")
        self.t.send_keys("p")
        self.wait_at([(25, 1, "allineare la carta")])
        self.assertTrue(self.mapped(), "libcups not loaded for printing")
        # Esc as the second key: nothing is printed, the result waits again.
        self.t.send_keys("x")
        self.t.wait_gone("allineare la carta")
        self.t.send_keys("Escape")
        self.t.wait_input_read()
        self.wait_at([(7, 10, RESULT_TITLE), (17, 12, LENGTH_ROW)])
        self.leave_to_menu()


class AbsentLibraryTest(CupsLibraryCase):
    def setUp(self):
        library = cups_library_file()
        if library is None:
            self.skipTest("libcups.so.2 is not installed")
        if not hiding_works(library):
            self.skipTest("no mount namespace to hide libcups in (needs root)")
        self.library = library
        super().setUp()

    def command(self):
        # tunedport in a namespace where the library is an empty file: the
        # loader finds it and cannot load it.
        return ["unshare", "--mount", "sh", "-c", 'mount --bind /dev/null "$0" && exec "$1"',
                self.library, program("tunedport")]

    def test_p_says_printing_is_not_available_and_the_result_stays(self):
        self.to_result()
        self.t.send_keys("p")
        screen = self.wait_at([(25, 1, ABSENT), (7, 10, RESULT_TITLE), (17, 12, LENGTH_ROW)])
        self.assertEqual(screen[24][len(ABSENT):].strip(), "", screen[24])
        self.assertFalse(self.mapped())
        # A key takes the message away; the result screen is still there and
        # still takes P and Esc.
        self.t.send_keys("x")
        self.t.wait_gone(ABSENT)
        self.wait_at([(7, 10, RESULT_TITLE), (17, 12, LENGTH_ROW)])
        self.t.send_keys("P")
        self.wait_at([(25, 1, ABSENT)])
        self.t.send_keys("x")
        self.t.wait_gone(ABSENT)
        self.leave_to_menu()


if __name__ == "__main__":
    unittest.main()
