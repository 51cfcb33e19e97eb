# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux): numbers typed with a decimal comma,
and a value refused for its range saying why on the status line until the
next key, in several terminals, locales and heights."""

import unittest

from procedure_support import DEFINITIONS
from tunedport_fixture import start_at_menu

# (TERM, locale, rows): the default terminal of tmux in UTF-8, a screen and
# a Linux console in the C locale (frames drawn in ASCII), a vt100 of 24
# rows (the status line on the terminal's last row).
TERMINALS = (
    (None, "C.UTF-8", 25),
    ("screen", "C", 25),
    ("linux", "C", 24),
    ("vt100", "C.UTF-8", 24),
)


class NumbersTest(unittest.TestCase):
    def start(self, term, locale, height):
        start_at_menu(self, definitions=DEFINITIONS, height=height, term=term, locale=locale,
                      end_mark=True, prefix="tunedport-numbers-")
        self.height = height
        self.t.wait_for("fine lavoro")

    def terminal_row(self, row):
        """A screen row as the terminal shows it: at 24 rows, row 25 on the last."""
        return 24 if self.height == 24 and row == 25 else row

    def wait_texts(self, texts):
        """Waits until every (row, col, text) stands at its place; returns the rows."""
        def there():
            rows = self.t.capture()
            for row, col, text in texts:
                r = rows[self.terminal_row(row) - 1]
                if r[col - 1:col - 1 + len(text)] != text:
                    return None
            return rows
        return self.t.wait_until(there, what=repr(texts))

    def typed(self, text, key=None):
        self.t.send_keys("C-Home")
        self.t.send_text(text)
        if key:
            self.t.send_keys(key)

    def test_comma_and_refused_value_in_the_length_form(self):
        for term, locale, height in TERMINALS:
            with self.subTest(term=term, locale=locale, height=height):
                self.start(term, locale, height)
                self.t.send_keys("l")
                hints = " ENTER  conferma "
                self.wait_texts([(5, 28, "CALCOLO LUNGHEZZA"), (25, 46, hints)])
                # "12,5" shows as 12.5 while typed and is taken as 12.5.
                self.typed("12,5")
                self.wait_texts([(7, 12, "Volume mobile reflex          [dmc] Vb  :12.5   ")])
                # Fb of 2000: refused, the range on the status line, the
                # form's hints gone meanwhile; the next key brings them back.
                self.t.send_keys("Down")
                self.typed("2000", "Enter")
                rows = self.wait_texts([
                    (7, 12, "Volume mobile reflex          [dmc] Vb  :  12.50"),
                    (25, 1, "valori ammessi da 1 a 1000" + " " * 54),
                ])
                self.assertNotIn(hints.strip(), rows[self.terminal_row(25) - 1])
                self.t.send_keys("BSpace")
                self.wait_texts([(9, 12, "Frequenza di risonanza         [Hz] Fb  :200    "),
                                 (25, 46, hints)])
                # Enter with a field out of range (Lt 0): the cursor goes
                # there and the status line says its range.
                self.t.send_keys("BSpace", "BSpace", "BSpace")
                self.t.send_text("30,5")
                self.t.send_keys("Enter")
                self.wait_texts([(9, 12, "Frequenza di risonanza         [Hz] Fb  :  30.50"),
                                 (25, 1, "valori ammessi da 1 a 1000 ")])
                self.t.send_text("3")
                self.wait_texts([(13, 12, "Lunghezza totale condotto      [mm] Lt  :03     "),
                                 (25, 46, hints)])
                self.t.close()


if __name__ == "__main__":
    unittest.main()
