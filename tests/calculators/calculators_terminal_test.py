# SPDX-License-Identifier: GPL-3.0-or-later
"""The three calculators in a real terminal (tmux), typed at as a user would,
at 80 x 25 and at 80 x 24."""

import os
import unittest

from registration import slow
from tmux_harness import Tmux, program

SIZES = (25, 24)
HOURGLASS_WORKED = ["35", "60", "250", "6", "500", "200", "60"]
HOURGLASS_RESULTS = [
    (5, 40, "Freq  calcolata    =   35.17 Hz"),
    (6, 40, "Errore ottenuto    =    0.50 (%)"),
    (9, 40, "Angolo apertura    =    4.00 deg"),
    (10, 40, "Lunghezza conici   =  150.00 mm"),
    (11, 40, "Rapp aree(opt/min) =    1.13"),
    (17, 20, "Dimensioni condotto rettangolare"),
    (19, 3, "Dimensione minore   =  229.6 mm X    60.0 mm"),
    (20, 3, "Dimensione maggiore =  308.1 mm X    60.0 mm"),
    (22, 20, "[Premi un tasto per uscire o R per ricominciare]"),
]
CLOSING = "[Premi un tasto per uscire o R per ricominciare]"


class CalculatorCase(unittest.TestCase):
    def start(self, name, height, locale="C.UTF-8"):
        self.t = Tmux()
        self.addCleanup(self.t.close)
        # The exit status and a stand-in for the shell's prompt after the program.
        wrapper = "{command}; echo \"FINE $?\"; printf 'PROMPT> '; exec sleep 1000"
        self.t.start([program(name)], width=80, height=height, locale=locale,
                     term="xterm-256color" if locale != "C.UTF-8" else None, shell_wrapper=wrapper)
        # Each beep rings the terminal's bell once; the bells are counted here.
        self.bells = os.path.join(self.t.dir, "bells")
        self.t.tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {self.bells}'")

    def bell_count(self):
        if not os.path.exists(self.bells):
            return 0
        with open(self.bells) as f:
            return f.read().count("bell")

    def type_values(self, values):
        for v in values:
            # As bytes: tmux would read a leading "-" as an option.
            self.t.send_bytes(v.encode())
            self.t.send_keys("Enter")

    def expect_at(self, rows, row, col, text):
        """`row` counts screen rows; at 80 x 24 they are the terminal's up to 23."""
        self.assertLessEqual(row, 23)
        self.assertEqual(rows[row - 1][col - 1:col - 1 + len(text)], text,
                         f"row {row}, column {col}:\n" + "\n".join(rows))

    def expect_blank(self, rows, row, col, length):
        self.assertEqual(rows[row - 1][col - 1:col - 1 + length].strip(), "",
                         f"row {row}, column {col}:\n" + "\n".join(rows))

    def wait_at(self, expected, what):
        """Waits until every (row, column, text) of `expected` shows at its
        place, all in one capture; returns that screen."""
        def there(rows):
            for row, col, text in expected:
                self.expect_at(rows, row, col, text)
        return self.t.wait_screen(there, what=what)

    def wait_asked_again(self, row, col, below, what):
        """Waits for a value refused with the beep: one bell, the entry at
        row, col cleared with the cursor back on it, and the (row, column,
        text) of `below` still shown."""
        def asked(rows):
            self.assertEqual(self.bell_count(), 1)
            self.expect_blank(rows, row, col, 8)
            for r, c, text in below:
                self.expect_at(rows, r, c, text)
            self.assertEqual(self.t.info("#{cursor_x},#{cursor_y}"), f"{col - 1},{row - 1}")
        return self.t.wait_screen(asked, what=what)

    def wait_ended(self):
        """The program ended by itself; its screen stays, the prompt below it."""
        rows = self.t.wait_for("PROMPT>")
        last = max(i for i, r in enumerate(rows) if r.strip())
        self.assertTrue(rows[last].startswith("PROMPT>"), "\n".join(rows))
        self.assertTrue(rows[last - 1].startswith("FINE 0"), "\n".join(rows))
        return rows, last


class HourglassTest(CalculatorCase):
    def test_worked_example_restart_and_the_way_out(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start("hourglass", height)
                self.t.wait_for("Frequenza di accordo      (Hz)")
                self.type_values(HOURGLASS_WORKED)
                self.wait_at([*HOURGLASS_RESULTS, (2, 1, "│"), (2, 79, "│")], "the results")

                # R: the first group stays; 0 takes the previous values.
                self.t.send_text("R")
                self.t.wait_gone("Dimensioni condotto")
                self.wait_at([(5, 3, "Frequenza di accordo      (Hz) 35 "),
                              (14, 3, "Diam ottimale mm  140.99"),
                              (9, 3, "Lunghezza max del condotto(mm)     ")], "the start again")
                self.type_values(["0", "0", "0"])
                self.wait_at(HOURGLASS_RESULTS, "the results again")

                # Any other key: the screen stays readable, the prompt below.
                self.t.send_text("x")
                rows, last = self.wait_ended()
                self.assertIn(CLOSING, rows[last - 2])
                self.assertTrue(any("Dimensione maggiore =  308.1 mm" in r for r in rows))
                self.t.close()

    @slow
    def test_a_long_search_shows_its_progress_and_how_esc_stops_it(self):
        # A small duct whose diameter swings over a band narrower than its
        # step, by the rounding of a 32-bit real: seconds of passes before a
        # state comes back.
        for height in SIZES:
            with self.subTest(height=height):
                self.start("hourglass", height)
                self.t.wait_for("Frequenza di accordo")
                self.type_values(["13.5464535", "1.03647077", "29.6290989", "12.6884232", "93",
                                  "45", "60"])

                def running(rows):
                    self.expect_at(rows, 15, 40, "Er =")
                    self.assertRegex(rows[15][39:], r"^(Dia max|Dmax) = ")
                    self.expect_at(rows, 17, 40, "Facc =")
                    # Row 25 is the terminal's last row at both sizes.
                    self.assertEqual(rows[height - 1][:26], "Esc interrompe la ricerca ")
                    self.assertNotIn(CLOSING, rows.text(), "the search still runs")
                self.t.wait_screen(running, what="the progress and the hint on row 25")
                self.t.send_keys("Escape")

                def stopped(rows):
                    self.expect_at(rows, 22, 20, CLOSING)
                    self.expect_at(rows, 19, 3, "Ricerca interrotta con Esc")
                    self.expect_blank(rows, 15, 40, 20)
                    self.assertEqual(rows[height - 1].strip(), "", "the hint is gone")
                self.t.wait_screen(stopped, what="the search stopped and the hint gone")
                self.t.close()

    def test_refused_value_is_asked_again(self):
        self.start("hourglass", 24)
        self.t.wait_for("Frequenza di accordo")
        self.type_values(["-40"])
        self.wait_at([(12, 3, "Il valore deve essere maggiore di zero"),
                      (5, 3, "Frequenza di accordo      (Hz)       ")], "the value refused")
        self.type_values(["40"])
        self.t.wait_gone("Il valore deve essere")
        self.wait_at([(6, 3, "Volume da accordare"), (5, 34, "40")], "the next question")


class TaperportTest(CalculatorCase):
    def test_worked_examples_r_and_q(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start("taperport", height)
                self.t.wait_for("Frequenza di accordo      (Hz)")
                self.type_values(["40", "50", "200", "5", "0", "300", "50"])
                self.wait_at([(7, 46, "Lunghezza = mm  207.19"),
                              (8, 46, "Diametro  = mm   99.58"),
                              (15, 3, "Frequenza calcolata =   39.97 Hz"),
                              (16, 3, "Angolo di apertura  =    2.0°"),
                              (17, 3, "Errore ottenuto     =    0.06 (%)"),
                              (13, 64, " X  50.0"),
                              (21, 50, "[Q] for exit")], "the results")

                # Other keys are ignored; R starts again on a clean screen.
                self.t.send_text("x")
                self.t.send_keys("Enter")
                self.t.send_text("R")
                self.t.wait_screen(lambda rows: self.assertEqual("".join(rows[5:23]).strip(), ""),
                                   what="a clean screen")
                self.type_values(["30", "40", "200", "4", "2", "250", "50"])
                self.wait_at([(8, 46, "Diametro  = mm   95.71"),
                              (16, 3, "Angolo di apertura  =    5.0°"),
                              (21, 50, "[Q] for exit")], "the second results")

                # Q clears the screen.
                self.t.send_text("q")
                rows = self.t.wait_for("PROMPT>")
                text = "\n".join(rows)
                self.assertNotIn("CONICI", text)
                self.assertNotIn("Diametro", text)
                self.assertTrue(rows[0].startswith("FINE 0"), text)
                self.t.close()

    def test_short_optimal_duct_asks_again_from_the_volume(self):
        self.start("taperport", 25)
        self.t.wait_for("Frequenza di accordo")
        self.type_values(["50", "100", "100", "2"])
        rows = self.wait_asked_again(6, 34, [(5, 34, "50"), (8, 3, "X max woofer              (mm) 2")],
                                     "the volume asked again")
        self.assertNotIn("Diametro min. con sez. costante", rows.text())
        self.type_values(["50", "200", "5"])

        def results(rows):
            self.assertIn("Diametro min. con sez. costante", rows.text())
            self.expect_at(rows, 5, 34, "50")
            self.expect_at(rows, 7, 46, "Lunghezza = mm ")
            self.assertRegex(rows[6][60:68], r"^ *\d+\.\d\d *$")  # the length whole
        rows = self.t.wait_screen(results, what="the results")
        self.assertGreaterEqual(float(rows[6][60:68]), 25, "the optimal duct is long enough now")


class AircoilTest(CalculatorCase):
    def test_worked_example_zero_asked_again_and_the_end(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start("aircoil", height)
                self.t.wait_for("Diametro supporto")
                # 0 is asked again after a beep; -5 would be taken.
                self.type_values(["0"])
                self.wait_asked_again(5, 39, [(5, 3, "Diametro supporto")],
                                      "the question asked again")
                self.type_values(["4", "3", "1", "1"])
                rows, last = self.wait_ended()
                self.expect_at(rows, 12, 10, "Numero spire =  168")
                self.expect_at(rows, 14, 1, " Numero strati             =    5.600")
                self.expect_at(rows, 15, 1, " Numero spire per strato   =   29.000")
                self.expect_at(rows, 16, 1, " Lunghezza avvolgimento    =   24.068 metri")
                self.expect_at(rows, 17, 1, " Resistenza cc             =    0.548   ohm")
                self.expect_at(rows, 18, 1, " Larghezza avvolgimento    =    5.121    cm")
                self.expect_at(rows, 19, 1, " Corrente max circolante   =    2.041   Amp")
                self.expect_at(rows, 20, 1, " Potenza relativa ad 8 ohm =   33.319  Watt")
                self.assertGreater(last - 1, 19, "the results stay above the prompt")
                self.t.close()

    def test_colours_blue_on_grey_under_a_red_title(self):
        self.start("aircoil", 25)
        cells = self.t.wait_for("CALCOLO APPROSSIMATO", "Diametro supporto").cells
        title, text = cells[1][10], cells[4][4]
        self.assertEqual((text.fg, text.bg), (4, 7), "blue on light grey")
        self.assertIn(title.bg, (1, 9), "red title")
        self.assertIn(title.fg, (7, 15))


if __name__ == "__main__":
    unittest.main()
