# SPDX-License-Identifier: GPL-3.0-or-later
"""What the design procedures' real-terminal tests share: tunedport started
in tmux at 80 x 25 in a folder of its own with the colours of a definition
file, at the main menu, and the ways of reading its screen, typing into its
forms and leaving them."""

import os
import shutil
import tempfile
import unittest

from tmux_harness import Tmux, in_folder, program

# CANA10.DEF: identification, DataDir, ColourDisplay, SoundOn, ClockOn,
# WinFg, WinBg, ResultColour, TitleFg, TitleBg.
DEFINITIONS = '"CANALIX 1.0","C:\\DATI\\",1,1,1,14,1,4,11,4\r\n'
# Colours as tmux reports them: DOS 14 (yellow) is ANSI 11, DOS 1 (blue)
# ANSI 4, DOS 4 (red) ANSI 1.
WINDOW = (11, 4)
RESULT = (1, 4)


def start_past_the_title(test, prefix, height=25, **terminal):
    """tunedport started in tmux in a new folder with DEFINITIONS as its
    CANA10.DEF, past its title screen; the folder and the terminal go when
    the test ends. `terminal` is passed on to Tmux.start (locale, term)."""
    test.dir = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, test.dir, True)
    with open(os.path.join(test.dir, "CANA10.DEF"), "w", newline="") as f:
        f.write(DEFINITIONS)
    test.t = Tmux()
    test.addCleanup(test.t.close)
    wrapper = in_folder(test.dir, end_mark=True)
    test.t.start([program("tunedport")], width=80, height=height, shell_wrapper=wrapper,
                 **terminal)
    test.t.wait_for("premere un tasto  per iniziare")
    test.t.send_keys("x")


class ProcedureCase(unittest.TestCase):
    def setUp(self):
        start_past_the_title(self, "tunedport-design-")
        self.menu = self.wait_menu()

    def check_menu(self, rows):
        """The whole main menu on the screen: its frame from the title to the
        bottom, and the status line."""
        self.expect_at(rows, 3, 9, "┌──────CONDOTTO DI ACCORDO───────┐")
        self.expect_at(rows, 14, 9, "└" + "─" * 32 + "┘")
        self.expect_at(rows, 25, 1, " ↑  precedente  ↓  successivo")

    def wait_menu(self):
        """Waits for the whole main menu; returns the screen."""
        return self.t.wait_screen(self.check_menu, what="the main menu")

    def expect_at(self, rows, row, col, text):
        self.assertEqual(rows[row - 1][col - 1:col - 1 + len(text)], text,
                         f"row {row}, column {col}:\n" + "\n".join(rows))

    def wait_at(self, expected, what=None):
        """Waits until every (row, column, text) of `expected` shows at its
        place, all in one capture; returns that screen."""
        def there(rows):
            for row, col, text in expected:
                self.expect_at(rows, row, col, text)
        return self.t.wait_screen(there, what=what or repr(expected))

    def expect_colours(self, screen, row, col, count, colours):
        cells = screen.cells[row - 1][col - 1:col - 1 + count]
        self.assertEqual({(c.fg, c.bg) for c in cells}, {colours}, f"row {row}")

    def type_value(self, value, key):
        """A value typed into the field from empty, then the key."""
        self.t.send_keys("C-Home")
        self.t.send_text(value)
        self.t.send_keys(key)

    def type_form(self, values):
        """Each value typed into its field from empty, Down to the next,
        Enter on the last."""
        for i, value in enumerate(values):
            self.type_value(value, "Down" if i + 1 < len(values) else "Enter")

    def wait_menu_again(self):
        """Waits for the menu with the screen outside it (rows 3-15, columns
        9-43) as the menu first showed it, the windows gone without a trace;
        returns the screen."""
        def as_first(rows):
            self.check_menu(rows)
            for row in range(2, 24):
                start = 44 if 3 <= row <= 15 else 1
                self.assertEqual(rows[row - 1][start - 1:], self.menu[row - 1][start - 1:],
                                 f"row {row}:\n" + "\n".join(rows))
        return self.t.wait_screen(as_first, what="the menu with the screen around it as before")

    def leave_to_menu(self, gone):
        """Esc, the text `gone` gone, and the menu as it first was."""
        self.t.send_keys("Escape")
        self.t.wait_gone(gone)
        return self.wait_menu_again()
