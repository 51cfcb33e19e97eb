# SPDX-License-Identifier: GPL-3.0-or-later
"""The three calculators in English in a real terminal (tmux), chosen by a
locale the machine need not have, at 80 x 25 and at 80 x 24: the worked
examples with the numbers of the Italian runs in the same columns, and the
usage texts in English."""

import os
import subprocess
import unittest

from calculators_terminal_test import SIZES, CalculatorCase
from tmux_harness import program

ENGLISH = "en_US.UTF-8"  # not generated on the test machines: English all the same


class EnglishCase(CalculatorCase):
    def start_english(self, name, height):
        self.start(name, height, locale=ENGLISH)


class HourglassInEnglish(EnglishCase):
    def test_worked_example_and_r(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start_english("hourglass", height)
                self.t.wait_for("Tuning frequency          (Hz)")
                self.type_values(["35", "60", "250", "6", "500", "200", "60"])
                results = [
                    (2, 1, "│                    CALCULATION OF HOURGLASS TUNING DUCTS"),
                    (2, 79, "│"),
                    (5, 3, "Tuning frequency          (Hz) 35    Calculated freq    =   35.17 Hz"),
                    (6, 40, "Tuning error       =    0.50 (%)"),
                    (9, 40, "Flare angle        =    4.00 deg"),
                    (11, 40, "Area ratio opt/min =    1.13"),
                    (14, 3, "Optimal diam  mm  140.99"),
                    (17, 20, "Rectangular duct dimensions"),
                    (19, 3, "Minimum width       =  229.6 mm X    60.0 mm"),
                    (20, 3, "Maximum width       =  308.1 mm X    60.0 mm"),
                    (22, 20, "[Press a key to exit or R to start again]"),
                ]
                self.wait_at(results, "the results")
                self.t.send_text("R")
                self.t.wait_gone("Rectangular duct")
                self.type_values(["0", "0", "0"])
                self.wait_at(results, "the results again")
                self.t.send_text("x")
                self.wait_ended()
                self.t.close()


class TaperportInEnglish(EnglishCase):
    def test_worked_example_and_q(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start_english("taperport", height)
                self.t.wait_for("Tuning frequency          (Hz)")
                self.type_values(["40", "50", "200", "5", "0", "300", "50"])
                self.wait_at([(5, 40, "Optimal straight duct"),
                              (7, 46, "Length    = mm  207.19"),
                              (8, 46, "Diameter  = mm   99.58"),
                              (9, 3, "Flare angle               (°)  0"),
                              (15, 3, "Calculated freq.    =   39.97 Hz"),
                              (16, 3, "Flare angle         =    2.0°"),
                              (17, 3, "Tuning error        =    0.06 (%)"),
                              (13, 64, " X  50.0"),
                              (21, 50, "[Q] to quit"),
                              (22, 50, "[R] restart")], "the results")
                self.t.send_text("q")
                rows = self.t.wait_for("PROMPT>")
                self.assertTrue(rows[0].startswith("FINE 0"), "\n".join(rows))
                self.t.close()


class AircoilInEnglish(EnglishCase):
    def test_worked_example(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start_english("aircoil", height)
                self.t.wait_for("Former diameter              (cm.)? ")
                self.type_values(["4", "3", "1", "1"])
                rows, last = self.wait_ended()
                for row, col, text in [
                        (12, 10, "Turns        =  168"),
                        (14, 1, " Layers                    =    5.600"),
                        (15, 1, " Turns per layer           =   29.000"),
                        (16, 1, " Wire length               =   24.068 metres"),
                        (17, 1, " DC resistance             =    0.548   ohm"),
                        (18, 1, " Winding outer diameter    =    5.121    cm"),
                        (19, 1, " Maximum current           =    2.041   Amp"),
                        (20, 1, " Power into 8 ohm          =   33.319  Watt")]:
                    self.expect_at(rows, row, col, text)
                self.t.close()


class UsageInEnglish(unittest.TestCase):
    def test_help_in_english_of_the_same_shape(self):
        english = dict(os.environ, LANGUAGE="en", LANG="C.UTF-8")
        english.pop("LC_ALL", None)
        english.pop("LC_MESSAGES", None)
        for name in ("hourglass", "taperport", "aircoil"):
            with self.subTest(name=name):
                done = subprocess.run([program(name), "--help"], env=english, capture_output=True,
                                      text=True, timeout=30)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(f"Usage: {name} [--help | --version]\n"),
                                done.stdout)
                self.assertTrue(done.stdout.endswith(
                    "  -h, --help  show this text\n  --version   show the version\n"),
                    done.stdout)
                self.assertIn("To exit: Ctrl+C during a question", done.stdout)


if __name__ == "__main__":
    unittest.main()
