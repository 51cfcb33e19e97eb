# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux), at 80 x 25 and at 80 x 24, started in
a directory without definition files: the title screen, the main menu, the
bar, the hot keys, and quitting with the terminal put back."""

import os
import shutil
import tempfile
import time
import unittest

from screen_texts import (MENU_AT_START as MENU, MENU_BOTTOM, MENU_BOTTOM_AT, MENU_COL,
                          MENU_HINTS, MENU_ROW, MENU_SELECT, MENU_TITLE, MENU_TOP, MENU_TOP_AT,
                          TITLE_PROMPT)
from tmux_harness import Tmux, program

SIZES = (25, 24)
# The beep's two tones, 1/24 of a whole note each at the default tempo, with
# some room: the shortest time between two bells the terminal rings.
BEEP_LENGTH = 0.25
# Without a definition file the display counts as monochrome: windows black
# on light grey, dimmed entries dark grey, the bar bright white on black
# (light grey on black on a dimmed entry). Colours as tmux reports them.
BLACK, GREY, DARK_GREY, WHITE = 0, 7, 8, 15


class TunedportCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tunedport-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.work = os.path.join(self.dir, "casse")
        os.makedirs(self.work)
        self.t = None

    def start(self, height):
        if self.t:
            self.t.close()
        self.t = Tmux()
        self.addCleanup(self.t.close)
        self.height = height
        d = self.dir
        # The program waits for "go", so that the title's beep is counted;
        # around it the terminal's settings before and after, the exit
        # status, and a stand-in for the shell's prompt.
        wrapper = (f"cd {self.work} && while [ ! -e {d}/go ]; do sleep 0.02; done; "
                   f"stty -g > {d}/before; {{command}}; echo \"FINE $?\"; "
                   f"stty -g > {d}/after; printf 'PROMPT> '; exec sleep 1000")
        for name in ("go", "before", "after", "bells"):
            if os.path.exists(os.path.join(d, name)):
                os.remove(os.path.join(d, name))
        self.t.start([program("tunedport")], width=80, height=height, shell_wrapper=wrapper)
        self.t.tmux("set-hook", "-g", "alert-bell",
                    f"run-shell 'echo bell >> {os.path.join(d, 'bells')}'")
        open(os.path.join(d, "go"), "w").close()

    def line(self, row):
        """Screen row `row` as the terminal shows it: at 80 x 24 rows 1-23
        as they are and row 25 on the last line."""
        return row - 1 if row <= 23 else self.height - 1

    def expect_at(self, rows, row, col, text):
        self.assertEqual(rows[self.line(row)][col - 1:col - 1 + len(text)], text,
                         f"row {row}, column {col}:\n" + "\n".join(rows))

    def bells(self):
        path = os.path.join(self.dir, "bells")
        if not os.path.exists(path):
            return 0
        with open(path) as f:
            return f.read().count("bell")

    def wait_bells(self, count):
        self.t.wait_until(lambda: self.bells() == count, what=f"{count} bells")

    def pass_title(self):
        self.t.wait_for(TITLE_PROMPT)
        self.wait_bells(1)
        self.t.send_keys("x")
        return self.wait_menu()

    def wait_menu(self):
        """Waits for the whole main menu, frame, entries and status line, with
        no question beside it; returns the screen."""
        def menu(rows):
            self.expect_at(rows, *MENU_TOP_AT, MENU_TOP)
            for n, text in enumerate(MENU, start=1):
                self.expect_at(rows, MENU_ROW + n, MENU_COL, text)
            self.expect_at(rows, *MENU_BOTTOM_AT, MENU_BOTTOM)
            self.expect_at(rows, 25, 1, MENU_HINTS)
            self.expect_at(rows, 25, 46, MENU_SELECT)
            self.assertNotIn("OK ?", rows.text())
        return self.t.wait_screen(menu, what="the main menu")

    def bar(self, screen):
        """The entry (1-10) under the bar on the screen: the one whose row is
        on a black background all along, where no other row has any."""
        def black(n):
            return [c.bg == BLACK for c in screen.cells[MENU_ROW + n - 1][MENU_COL - 1:MENU_COL + 31]]
        whole = [n for n in range(1, 11) if all(black(n))]
        touched = [n for n in range(1, 11) if any(black(n))]
        return whole[0] if len(whole) == 1 and touched == whole else None

    def wait_bar(self, entry):
        """Waits until the bar is drawn whole on `entry`; returns the screen."""
        return self.t.wait_screen(lambda screen: self.assertEqual(self.bar(screen), entry),
                                  what=f"the bar on entry {entry}")

    def assert_terminal_as_before(self):
        self.t.wait_for("PROMPT>")
        with open(os.path.join(self.dir, "before")) as f:
            before = f.read()
        with open(os.path.join(self.dir, "after")) as f:
            after = f.read()
        self.assertEqual(before, after, "stty settings changed")
        self.assertEqual(self.t.info("#{alternate_on}"), "0", "alternate screen still on")
        self.assertEqual(self.t.info("#{cursor_flag}"), "1", "cursor left hidden")


class TitleAndMenuTest(TunedportCase):
    def test_title_screen_then_the_menu(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start(height)

                def title(rows):
                    self.assertTrue(rows[0].startswith("═" * 20), rows[0])
                    self.assertRegex(rows[0], r"CANALIX v1\.0.*═$")
                    self.expect_at(rows, 3, 4, "┌" + "─" * 70 + "┐")
                    self.expect_at(rows, 4, 6, " ▒▒▒▒▒    ▒▒▒▒▒   ▒▒   ▒▒")
                    self.expect_at(rows, 10, 71, "v1.0")
                    self.expect_at(rows, 21, 4, "└" + "─" * 70 + "┘")
                    self.expect_at(rows, 25, 25, TITLE_PROMPT)
                    self.assertTrue(rows.cells[self.line(25)][24].blink, "the prompt blinks")
                self.t.wait_screen(title, what="the title screen")
                self.wait_bells(1)

                self.t.send_keys("x")
                rows = self.wait_menu()
                self.expect_at(rows, 21, 4, "   ")  # the title box is gone
                cells = rows.cells
                bar, dimmed, entry = (cells[MENU_ROW + n - 1][MENU_COL + 3] for n in (1, 2, 5))
                self.assertEqual((bar.fg, bar.bg), (WHITE, BLACK), "the bar on entry 1")
                self.assertEqual((dimmed.fg, dimmed.bg), (DARK_GREY, GREY), "salva... dimmed")
                self.assertEqual((entry.fg, entry.bg), (BLACK, GREY))
                if height == 25:
                    self.assertEqual(rows[23][:73], "▄" * 73)
                    self.assertRegex(rows[23][73:], r"^\[\d\d:\d\d\]$")
                    clock = cells[23][74]
                    self.assertEqual((clock.fg, clock.bg), (BLACK, GREY))
                else:
                    # No separator row, so no clock; the status line last.
                    self.assertFalse(any("▄" in r for r in rows), "\n".join(rows))
                    self.assertNotRegex("\n".join(rows), r"\[\d\d:\d\d\]")


class KeysTest(TunedportCase):
    def test_bar_hot_keys_and_esc(self):
        self.start(25)
        self.assertEqual(self.bar(self.pass_title()), 1)
        for key, entry in [("Down", 2), ("Up", 1), ("Up", 10), ("Down", 1), ("End", 10),
                           ("Home", 1)]:
            self.t.send_keys(key)
            screen = self.wait_bar(entry)
        bar = screen.cells[MENU_ROW][MENU_COL + 3]
        self.assertEqual((bar.fg, bar.bg), (WHITE, BLACK))
        self.t.send_keys("Down")
        bar = self.wait_bar(2).cells[MENU_ROW + 1][MENU_COL + 3]
        self.assertEqual((bar.fg, bar.bg), (GREY, BLACK), "the bar on a dimmed entry")

        # "v" while visualizza is dimmed does nothing: the Down after it
        # moves the bar on from where it was.
        self.t.send_keys("Home")
        self.wait_bar(1)
        self.t.send_text("v")
        self.t.send_keys("Down")
        self.wait_bar(2)
        self.assertEqual(self.bells(), 1)

        # "f" opens its form at once; Esc in the form brings the menu back,
        # the bar on the entry chosen.
        self.t.send_text("f")
        self.t.wait_for("CALCOLO Fb")
        self.t.send_keys("Escape")
        self.t.wait_gone("CALCOLO Fb")
        self.wait_menu()
        self.wait_bar(7)

        # Esc is refused with a beep; the menu stays. Bells closer together
        # than a beep's length (about 0.17 s) are heard as one: let the
        # first one's length pass, so that this one rings on its own.
        time.sleep(BEEP_LENGTH)
        self.t.send_keys("Escape")
        self.wait_bells(2)
        self.t.send_keys("Up")
        self.wait_bar(6)
        self.wait_menu()


class QuitTest(TunedportCase):
    def test_quitting_restores_the_terminal(self):
        for height in SIZES:
            with self.subTest(height=height):
                self.start(height)
                self.pass_title()
                # "OK ?" beside "fine lavoro"; "n" and Esc go back to the menu.
                for answer in ("n", "Escape", "Left"):
                    self.t.send_text("q")

                    def question(rows):
                        self.expect_at(rows, 13, 38, "◄──────OK ?──────┐")
                        self.expect_at(rows, 14, 39, " √    no    (n) ")
                        self.expect_at(rows, 15, 39, " √    si    (s) ")
                    self.t.wait_screen(question, what="the question beside fine lavoro")
                    if answer == "n":
                        self.t.send_text(answer)
                    else:
                        self.t.send_keys(answer)
                    self.wait_menu()
                    self.wait_bar(10)
                self.t.send_text("q")
                self.t.wait_for("OK ?")
                self.t.send_text("s")
                self.assert_terminal_as_before()
                rows = self.t.capture()
                self.assertIn("FINE 0", rows[0], "\n".join(rows))
                text = "\n".join(rows)
                for leftover in (MENU_TITLE, "CANALIX", "▄", "precedente"):
                    self.assertNotIn(leftover, text)


if __name__ == "__main__":
    unittest.main()
