# SPDX-License-Identifier: GPL-3.0-or-later
"""What the design procedures' real-terminal tests share: the colours of
their definition file, tunedport at its main menu at 80 x 25 with them, and
the ways of reading its screen, typing into its forms and leaving them."""

import os
import unittest

from screen_texts import MENU_BOTTOM, MENU_BOTTOM_AT, MENU_HINTS, MENU_TOP, MENU_TOP_AT
from tunedport_fixture import start_at_menu

# CANA10.DEF: identification, DataDir, ColourDisplay, SoundOn, ClockOn,
# WinFg, WinBg, ResultColour, TitleFg, TitleBg.
DEFINITIONS = '"CANALIX 1.0","C:\\DATI\\",1,1,1,14,1,4,11,4\r\n'
# Colours as tmux reports them: DOS 14 (yellow) is ANSI 11, DOS 1 (blue)
# ANSI 4, DOS 4 (red) ANSI 1.
WINDOW = (11, 4)
RESULT = (1, 4)


# Each procedure's worked example as its result window shows it: the rows
# under "Progetto :", from the window's text column, one file a procedure.
EXPECTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected")


def expected_screen(procedure):
    """The rows of tests/design/expected/<procedure>.txt."""
    with open(os.path.join(EXPECTED, procedure + ".txt"), encoding="utf-8") as f:
        return f.read().splitlines()


class ProcedureCase(unittest.TestCase):
    def setUp(self):
        start_at_menu(self, definitions=DEFINITIONS, end_mark=True, prefix="tunedport-design-")
        self.menu = self.wait_menu()

    def check_menu(self, rows):
        """The whole main menu on the screen: its frame from the title to the
        bottom, and the status line."""
        self.expect_at(rows, *MENU_TOP_AT, MENU_TOP)
        self.expect_at(rows, *MENU_BOTTOM_AT, MENU_BOTTOM)
        self.expect_at(rows, 25, 1, MENU_HINTS)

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
