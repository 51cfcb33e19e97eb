# SPDX-License-Identifier: GPL-3.0-or-later
"""The calculators in a real terminal (tmux): answers typed with a decimal
comma, and a result too wide for its place hiding only itself, at 80 x 25
and 80 x 24."""

import unittest

from tmux_harness import Tmux, program

SIZES = (25, 24)


class NumbersTest(unittest.TestCase):
    def start(self, name, height):
        self.t = Tmux()
        self.addCleanup(self.t.close)
        self.t.start([program(name)], width=80, height=height,
                     shell_wrapper="{command}; exec sleep 1000")

    def type_values(self, values):
        for v in values:
            self.t.send_bytes(v.encode())
            self.t.send_keys("Enter")

    def wait_texts(self, texts):
        """Waits until every (row, col, text) stands at its place (rows up to
        23, which 80 x 24 shows as they are); returns the rows."""
        def there():
            rows = self.t.capture()
            if all(rows[row - 1][col - 1:col - 1 + len(text)] == text for row, col, text in texts):
                return rows
            return None
        return self.t.wait_until(there, what=repr(texts))

    def test_a_comma_is_the_decimal_point(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start("taperport", height)
                self.wait_texts([(5, 3, "Frequenza di accordo      (Hz) ")])
                # The worked example, each value with a comma.
                self.type_values(["40,0", "50,0", "200,0", "5,0", "0", "300,0", "50,0"])
                rows = self.wait_texts([
                    (5, 3, "Frequenza di accordo      (Hz) 40.0 "),
                    (8, 3, "X max woofer              (mm) 5.0 "),
                    (11, 3, "Altezza rettangolare  mm 50.0 "),
                    (8, 46, "Diametro  = mm   99.58"),
                    (15, 3, "Frequenza calcolata =   39.97 Hz"),
                    (13, 64, " X  50.0"),
                    (22, 50, "[R] for new"),
                ])
                self.assertNotIn(",", "\n".join(rows[:22]))
                self.t.close()

    def test_a_result_too_wide_hides_only_itself(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start("hourglass", height)
                self.wait_texts([(5, 3, "Frequenza di accordo      (Hz) ")])
                self.type_values(["35", "60", "250", "6", "500", "200", "0,001"])
                self.wait_texts([
                    (5, 40, "Freq  calcolata    =   35.17 Hz"),
                    (11, 40, "Rapp aree(opt/min) =    1.13"),
                    (17, 20, "Dimensioni condotto rettangolare"),
                    (19, 3, "Dimensione minore   = %      mm X     0.0 mm"),
                    (20, 3, "Dimensione maggiore = %      mm X     0.0 mm"),
                    (22, 20, "[Premi un tasto per uscire o R per ricominciare]"),
                ])
                self.t.close()


if __name__ == "__main__":
    unittest.main()
