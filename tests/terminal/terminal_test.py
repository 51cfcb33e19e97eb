# SPDX-License-Identifier: GPL-3.0-or-later
"""The terminal console on a real terminal: screen_probe in tmux."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tmux_harness import Tmux, program

PROBE = "screen_probe"
SAMPLE_GLYPHS = "┌ ─ ┐ │ └ ┘ ═ ▒ ▄ █ √ ² ° ► ◄ ↑ ↓ → ←"
SAMPLE_COLUMN = 25  # 1-based column of the first sample glyph on row 2
# The last row of the probe's screen, drawn last: with it the screen is whole.
STATUS_ROW = "^X fine  ^E eccezione  ^T terminate  ^B ^G beep  ^L riga  ^W attesa"

# DOS colour -> ANSI colour, and the VGA palette.
ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def glyph_row(text):
    return text[SAMPLE_COLUMN - 1:SAMPLE_COLUMN - 1 + len(SAMPLE_GLYPHS)]


def colour_cell(cells, fg, bg, top=0, left=0):
    """The cell of the probe's colour grid for a DOS colour pair."""
    return cells[top + 4 + bg][left + 41 + 2 * fg]


class ProbeCase(unittest.TestCase):
    def setUp(self):
        self.t = Tmux()
        self.addCleanup(self.t.close)
        self.dir = tempfile.mkdtemp(prefix="probe-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        # The keys the probe has counted: the test knows them, so that it never
        # reads the count from a screen the probe may be drawing again.
        self.keys = 0

    def start(self, width=80, height=25, args=(), wrapped=False, before="", after="",
              name=PROBE, shown="Prova del terminale", **kwargs):
        """With `wrapped`, shell text `before` and `after` the command (a
        redirection, say) go around it."""
        wrapper = None
        if wrapped:
            # The terminal's settings before and after, the exit status, and a
            # stand-in for the shell's prompt.
            d = self.dir
            # A trap keeps the shell going on Ctrl+C; the program gets the
            # default disposition back.
            wrapper = (f"trap : INT; stty -g > {d}/before; {before}{{command}}{after}; "
                       f"echo \"FINE $?\"; stty -g > {d}/after; printf 'PROMPT> '; "
                       f"exec sleep 1000")
        self.t.start([program(name), *args], width=width, height=height,
                     shell_wrapper=wrapper, **kwargs)
        self.keys = 0
        if shown:
            self.t.wait_for(shown)

    def wait_whole(self, check=lambda screen: None, what="the probe's whole screen"):
        """Waits until the probe's screen is all there (its title and its last
        row) and passes `check`; returns it."""
        def whole(screen):
            self.assertIn("Prova del terminale", screen.text())
            self.assertIn(STATUS_ROW, screen.text())
            check(screen)
        return self.t.wait_screen(whole, what=what)

    def shown_key(self, screen):
        """The count and the bytes of the last key the screen shows, or None."""
        for row in screen:
            m = re.search(r"Tasto (\d+): ([0-9 ]*[0-9]) ", row)
            if m:
                return int(m.group(1)), m.group(2)
        return None

    def expect_key(self, send, expected):
        """Sends a key and waits until the probe shows one more key read; it
        must be the next one, with the DOS bytes `expected`."""
        n = self.keys
        send()

        def next_key(screen):
            shown = self.shown_key(screen)
            self.assertTrue(shown is not None and shown[0] > n and shown[1] == expected, shown)
        screen = self.t.wait_screen(next_key, what=f"key {n + 1}: {expected}")
        self.assertEqual(self.shown_key(screen)[0], n + 1, "keys read besides the one sent")
        self.keys = n + 1
        return screen

    def assert_terminal_as_before(self):
        # The prompt comes after the settings are written, so both are whole.
        self.t.wait_for("PROMPT>")
        with open(f"{self.dir}/before") as f:
            before = f.read()
        with open(f"{self.dir}/after") as f:
            after = f.read()
        self.assertEqual(before, after, "stty settings changed")
        self.assertEqual(self.t.info("#{alternate_on}"), "0", "alternate screen still on")
        self.assertEqual(self.t.info("#{cursor_flag}"), "1", "cursor left hidden")

    def exit_status(self):
        for row in self.t.capture():
            if row.startswith("FINE "):
                return int(row.split()[1])
        self.fail("no exit status shown:\n" + self.t.screen_text())


class ScreenTest(ProbeCase):
    def check_glyphs(self, rows, top=0, left=0):
        self.assertEqual(glyph_row(rows[top + 1][left:]), SAMPLE_GLYPHS)
        self.assertEqual(rows[top][left:left + 80], "┌" + "─" * 78 + "┐")
        self.assertEqual(rows[top + 2][left:left + 80], "└" + "─" * 78 + "┘")

    def test_glyphs_and_colours_80x25(self):
        self.start(80, 25)
        rows = self.wait_whole(lambda rows: self.assertRegex(rows[23][70:80], r"\[\d\d:\d\d:\d\d\]"))
        self.check_glyphs(rows)
        self.assertEqual(rows[23][:70], "▄" * 70)
        self.assertTrue(rows[24].startswith("^X fine"))
        # Every glyph of the table shows as its Unicode character.
        for high in range(16):
            for low in range(16):
                code = high * 16 + low
                if code in (0, 32, 255):
                    continue
                self.assertNotEqual(rows[4 + high][5 + 2 * low], " ", f"code {code}")
        self.assertEqual(rows[5][5 + 2 * 0] + rows[5][5 + 2 * 1], "►◄")
        self.assertEqual("".join(rows[5][5 + 2 * i] for i in range(8, 12)), "↑↓→←")

        cells = rows.cells
        title = cells[1][2]
        self.assertEqual((title.char, title.fg, title.bg), ("P", 15, 1))  # bright white on red
        for fg, bg in [(14, 1), (0, 7), (7, 0), (1, 7), (6, 0), (8, 0), (15, 4), (3, 5), (12, 2)]:
            cell = colour_cell(cells, fg, bg)
            self.assertEqual((cell.char, cell.fg, cell.bg), ("0123456789ABCDEF"[fg], ANSI[fg], ANSI[bg]),
                             f"DOS colours {fg} on {bg}")
            self.assertFalse(cell.blink)
        blinking = cells[13][41]
        self.assertEqual((blinking.char, blinking.blink, blinking.fg, blinking.bg), ("L", True, 11, 0))
        separator = cells[23][0]
        self.assertEqual((separator.char, separator.fg, separator.bg), ("▄", 0, 7))

    def test_rows_80x24(self):
        self.start(80, 24)
        rows = self.wait_whole()
        self.check_glyphs(rows)
        self.assertEqual(len(rows), 24)
        self.assertTrue(rows[23].startswith("^X fine"), "row 25 on the last line")
        self.assertNotIn("▄▄▄▄", "\n".join(rows), "the separator row is not shown")
        self.assertTrue(rows[19].startswith(" F_"), "rows 1-23 in place")

    def test_centred_on_a_larger_terminal(self):
        self.start(100, 31)
        rows = self.wait_whole()
        self.check_glyphs(rows, top=3, left=10)
        self.assertEqual(rows[2].strip(), "")
        self.assertTrue(rows[27][10:].startswith("^X fine"))

    def test_only_changed_cells_are_sent(self):
        self.start(80, 25)
        self.wait_whole()
        output = os.path.join(self.dir, "output")
        self.t.record_output(output)
        self.expect_key(lambda: self.t.send_keys("Up"), "0 72")

        def recorded():
            if not os.path.exists(output):
                return False
            with open(output, "rb") as f:
                return b"0 72" in f.read()
        # Until the key's line has reached the file, so that the recording
        # holds what the key changed and only a moment of the clock.
        self.t.wait_until(recorded, what="the key's line recorded")
        self.t.stop_recording()
        # One changed line, the clock and the blinking cell; the whole screen
        # in colour is several kilobytes.
        self.assertLess(os.path.getsize(output), 600)
        # None of them turns an attribute off, so nothing is reset: no sgr0,
        # no op (tmux-256color's), and the key's line is one run of text.
        with open(output, "rb") as f:
            data = f.read()
        self.assertNotIn(b"\x1b[m", data)
        self.assertNotIn(b"\x1b[39;49m", data)
        self.assertIn(b"Tasto 1: 0 72", data)

    def test_ascii_fallback_without_utf8(self):
        self.start(80, 25, locale="C")
        rows = self.wait_whole()
        # Frames in line drawing (double lines as single), the rest in ASCII.
        self.assertEqual(rows[0][:80], "┌" + "─" * 78 + "┐")
        self.assertEqual(rows[1][0] + rows[1][79], "││")
        self.assertEqual(glyph_row(rows[1]), "┌ ─ ┐ │ └ ┘ ─ ▒ _ █ V 2 ° → ← ↑ ↓ → ←")
        self.assertEqual(rows[23][:70], "_" * 70)
        for high in range(16):
            for low in range(16):
                code = high * 16 + low
                if code in (0, 32, 255):
                    continue
                shown = rows[4 + high][5 + 2 * low]
                # "?" and "¿" may show as "?"; any other "?" is a glyph lost.
                lost = " \ufffd" if code in (ord("?"), 0xA8) else " ?\ufffd"
                self.assertNotIn(shown, lost, f"code {code}")
        self.assertEqual(rows[12][5:37], "C u e a a a a c e e e i i i A A ")

    def test_a_utf8_locale_the_machine_lacks_keeps_utf8(self):
        # A locale named but not generated (en_US.UTF-8 on a machine with
        # C.UTF-8 only) keeps its character set: the glyphs in UTF-8, as
        # under C.UTF-8, not the line-drawing set and a "V" for the root.
        for locale in ["en_US.UTF-8", "xx_YY.utf8"]:
            with self.subTest(locale=locale):
                self.t.close()
                self.t = Tmux()
                self.start(80, 25, locale=locale)
                rows = self.wait_whole()
                self.check_glyphs(rows)
                self.assertEqual(rows[23][:70], "▄" * 70)

    def test_line_drawing_only_where_the_terminal_has_the_glyph(self):
        # xterm's and the vt100's line-drawing sets have the frames, the
        # shade and the degree sign, but neither the block nor the arrows:
        # those are drawn in ASCII. The first screen's frames are lines too.
        for term in ["xterm-256color", "vt100"]:
            with self.subTest(term=term):
                self.t.close()
                self.t = Tmux()
                self.start(80, 25, locale="C", term=term)
                rows = self.wait_whole()
                self.assertEqual(rows[0][:80], "┌" + "─" * 78 + "┐")
                self.assertEqual(rows[1][0] + rows[1][79], "││")
                self.assertEqual(glyph_row(rows[1]), "┌ ─ ┐ │ └ ┘ ─ ▒ _ # V 2 ° > < ^ v > <")

    def test_direct_colour(self):
        terminfo = os.path.join(self.dir, "terminfo")
        source = os.path.join(self.dir, "direct.src")
        rgb = "%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d"
        with open(source, "w") as f:
            f.write("suite-direct|tmux with direct colour,\n"
                    "\tRGB, colors#16777216, pairs#65536,\n"
                    f"\tsetaf=\\E[%?%p1%{{8}}%<%t3%p1%d%e38;2;{rgb}%;m,\n"
                    f"\tsetab=\\E[%?%p1%{{8}}%<%t4%p1%d%e48;2;{rgb}%;m,\n"
                    "\tuse=tmux-256color,\n")
        subprocess.run(["tic", "-x", "-o", terminfo, source], check=True, capture_output=True)
        self.start(80, 25, term="suite-direct", env={"TERMINFO": terminfo})
        cells = self.wait_whole().cells
        for fg, bg in [(14, 1), (6, 0), (1, 7), (15, 4), (8, 0), (3, 5)]:
            cell = colour_cell(cells, fg, bg)
            # Black is the value 0, which the terminal takes as its colour 0.
            expected_bg = VGA[bg] if bg else 0
            self.assertEqual((cell.fg, cell.bg), (VGA[fg], expected_bg), f"DOS colours {fg} on {bg}")

    def test_eight_colours(self):
        self.start(80, 25, term="screen")
        cells = self.wait_whole().cells
        title = cells[1][2]
        self.assertEqual((title.char, title.fg, title.bg, title.bold), ("P", 7, 1, True))
        # Bright through bold; dark grey (on black: a shadow) light grey dimmed.
        for fg, bg, shown in [(14, 1, (3, 4, True, False)), (6, 0, (3, 0, False, False)),
                              (1, 7, (4, 7, False, False)), (8, 0, (7, 0, False, True)),
                              (3, 5, (6, 5, False, False))]:
            cell = colour_cell(cells, fg, bg)
            self.assertEqual((cell.fg, cell.bg, cell.bold, cell.dim), shown,
                             f"DOS colours {fg} on {bg}")


class KeyTest(ProbeCase):
    def test_keys_arrive_as_dos_bytes(self):
        self.start()
        t = self.t
        named = [
            ("Up", "0 72"), ("Down", "0 80"), ("Left", "0 75"), ("Right", "0 77"),
            ("Home", "0 71"), ("End", "0 79"), ("PPage", "0 73"), ("NPage", "0 81"),
            ("DC", "0 83"), ("IC", "0 82"), ("C-Home", "0 119"), ("BTab", "0 15"),
            *[(f"F{n}", f"0 {58 + n}") for n in range(1, 11)],
            ("Enter", "13"), ("Tab", "9"), ("BSpace", "8"), ("C-h", "8"), ("Space", "32"),
        ]
        for name, expected in named:
            with self.subTest(key=name):
                self.expect_key(lambda: t.send_keys(name), expected)
        for text, expected in [("a", "97"), ("Z", "90"), ("~", "126"), ("5", "53"), (".", "46"),
                               ("£", "156"), ("à", "133")]:
            with self.subTest(text=text):
                self.expect_key(lambda: t.send_text(text), expected)
        self.expect_key(lambda: t.send_bytes(b"\x7f"), "8")
        self.expect_key(lambda: t.send_bytes(b"\x08"), "8")
        self.expect_key(lambda: t.send_bytes(b"\x1b[7^"), "0 119")  # rxvt's Ctrl+Home

    def test_esc_alone(self):
        self.start()
        self.expect_key(lambda: self.t.send_keys("Escape"), "27")
        # Nothing else came with it: the next key read is the next count.
        self.expect_key(lambda: self.t.send_text("x"), "120")

    def test_unknown_sequence_dropped_whole(self):
        self.start()
        for junk in [b"\x1b[99~", b"\x1b[1;3A", b"\x1b[?1;2c", b"\xe2\x82\xac", b"\x1bx"]:
            self.t.send_bytes(junk)
        # The next key read is the first: the dropped input made no keys.
        self.expect_key(lambda: self.t.send_text("z"), "122")

    def test_line_entry(self):
        self.start()
        t = self.t
        t.send_keys("C-l")
        t.wait_for("Riga:")
        # Shown and moved may reach the terminal apart: wait for both.
        t.wait_until(lambda: t.info("#{cursor_flag} #{cursor_x},#{cursor_y}") == "1 45,19",
                     what="the cursor to show at the line entry")
        t.send_text("12,5")
        t.send_keys("BSpace")
        t.send_text("x£")
        t.send_keys("Left", "Enter")
        t.wait_for("Letta: [12,x]")
        t.wait_until(lambda: t.info("#{cursor_flag}") == "0", what="the cursor to hide")


class SizeTest(ProbeCase):
    def test_small_terminal_notice_and_back(self):
        self.start(80, 25)
        full = self.wait_whole()
        self.t.resize(60, 20)

        def notice(rows):
            self.assertIn("Finestra troppo piccola", rows.text())
            self.assertIn("80 x 24", rows.text())
            self.assertNotIn("Prova del terminale", rows.text())
        self.t.wait_screen(notice, what="the notice alone")
        self.t.resize(80, 25)

        def as_before(rows):
            for i in range(25):
                if i != 23:  # the clock moves on
                    self.assertEqual(rows[i], full[i], f"row {i + 1}")
        self.wait_whole(as_before, "the screen as it was before the notice")
        # Keys still work after the resizes.
        self.expect_key(lambda: self.t.send_keys("Up"), "0 72")

    def test_keys_typed_at_the_notice_are_dropped(self):
        self.start(80, 25)
        self.expect_key(lambda: self.t.send_keys("Up"), "0 72")
        self.t.resize(60, 20)
        self.t.wait_for("Finestra troppo piccola")
        self.t.send_text("abc")
        self.t.send_keys("Left", "Enter", "C-w")
        # Read while the notice shows, before the terminal grows again.
        self.t.wait_input_read()
        self.t.resize(80, 25)
        self.wait_whole()
        # The next key read is the second: none typed at the notice was taken.
        self.expect_key(lambda: self.t.send_keys("Down"), "0 80")


class EndTest(ProbeCase):
    def test_leave_screen_keeps_results_above_prompt(self):
        self.start(wrapped=True)
        self.t.send_keys("C-x")
        self.assert_terminal_as_before()
        self.assertEqual(self.exit_status(), 0)
        rows = self.t.capture()
        last = max(i for i, r in enumerate(rows) if r.strip())
        self.assertTrue(rows[last].startswith("PROMPT>"))
        self.assertTrue(rows[last - 1].startswith("FINE 0"))
        self.assertTrue(rows[last - 2].startswith("^X fine"), "the last screen row just above")
        self.assertIn(" F_  ≡ ± ≥ ≤", rows[last - 7])
        self.assertTrue(any("Tasto 1: 24" in r for r in rows))

    def test_clear_screen_leaves_terminal_clean(self):
        self.start(args=["--clear"], wrapped=True)
        self.t.send_keys("C-x")
        self.assert_terminal_as_before()
        self.assertEqual(self.exit_status(), 0)
        text = self.t.screen_text()
        self.assertNotIn("Prova del terminale", text)
        self.assertNotIn("Tasto", text)

    def test_signals_restore_terminal(self):
        cases = [("TERM", 15, None), ("INT", 2, "C-c"), ("HUP", 1, None), ("SEGV", 11, None)]
        for name, number, key in cases:
            with self.subTest(signal=name):
                self.setUp()
                self.start(wrapped=True)
                if key:
                    self.t.send_keys(key)
                else:
                    self.t.signal(name, PROBE)
                self.assert_terminal_as_before()
                self.assertEqual(self.exit_status(), 128 + number)
                self.assertNotIn("Prova del terminale", self.t.screen_text())
                self.t.close()

    def test_exception_and_terminate_restore_terminal(self):
        for key, message, status in [("C-e", "error: eccezione di prova", 1),
                                     ("C-t", "terminate called", 128 + 6)]:
            with self.subTest(key=key):
                self.setUp()
                self.start(wrapped=True)
                self.t.send_keys(key)
                self.assert_terminal_as_before()
                self.t.wait_for(message)
                self.assertEqual(self.exit_status(), status)
                self.t.close()

    def test_stop_and_continue(self):
        # Under a shell with job control, as from an interactive shell: the
        # program is a job of its own that can stop, and `fg` brings it back.
        self.t.start([program(PROBE)],
                     shell_wrapper=f"set -m; stty -g > {self.dir}/before; {{command}}; s=$?; "
                                   f"stty -g > {self.dir}/stopped; echo \"STOPPED $s\"; "
                                   f"read line; fg; exec sleep 1000")
        t = self.t
        t.wait_for("Prova del terminale")
        self.assertFalse(process_group_orphaned(t.pid_of(PROBE)))
        t.send_keys("C-z")
        t.wait_for(f"STOPPED {128 + 20}")
        self.assertEqual(process_state(t.pid_of(PROBE)), "T")
        self.assertEqual((t.info("#{alternate_on}"), t.info("#{cursor_flag}")), ("0", "1"))
        t.wait_until(lambda: os.path.exists(f"{self.dir}/stopped"), what="stty when stopped")
        with open(f"{self.dir}/before") as f, open(f"{self.dir}/stopped") as g:
            self.assertEqual(f.read(), g.read(), "the terminal was not handed back as found")
        t.send_keys("Enter")
        t.wait_until(lambda: t.info("#{alternate_on}") == "1", what="the screen taken again")
        self.wait_whole()
        self.assertEqual(t.info("#{cursor_flag}"), "0")
        self.expect_key(lambda: t.send_keys("Down"), "0 80")

    def test_stop_in_an_orphaned_process_group(self):
        # The pane's first process: nothing can continue a stopped program
        # there, so the kernel discards the stop, and the program must keep
        # the terminal in its own mode.
        self.start()
        t = self.t
        pid = t.pid_of(PROBE)
        self.assertTrue(process_group_orphaned(pid))
        self.expect_key(lambda: t.send_keys("Up"), "0 72")
        for stop in [lambda: t.send_keys("C-z"), lambda: t.signal("TSTP", PROBE)]:
            stop()
            # Keys arrive one by one, unechoed, with no Enter: the terminal is
            # in the program's mode again. Meanwhile the probe gives the
            # screen up and draws it again, so the count the test keeps is the
            # one to go by, never the screen's.
            self.expect_key(lambda: t.send_keys("Down"), "0 80")
            self.wait_whole(lambda rows: self.assertTrue(rows[0].startswith("┌─")),
                            "the screen drawn again whole")
            self.assertEqual(t.info("#{alternate_on}"), "1")
            self.assertEqual(t.info("#{cursor_flag}"), "0")
            self.assertNotEqual(process_state(pid), "T")

    def test_padded_terminal_type_leaves_no_padding_text(self):
        # The vt100's sgr0 is "\E[m^O$<2>": its delay is for tputs, not text.
        self.start(wrapped=True, term="vt100")
        self.t.send_keys("C-x")
        self.assert_terminal_as_before()
        self.assertEqual(self.exit_status(), 0)
        history = self.t.tmux("capture-pane", "-p", "-S", "-", "-t", "main").rstrip("\n")
        self.assertNotIn("$<", history)
        rows = history.split("\n")
        # The 25 rows left behind, each on one line of its own: a row longer
        # than 80 columns would wrap and move every row above it.
        self.assertTrue(rows[-1].startswith("PROMPT>"))
        self.assertEqual(rows[-2], "FINE 0")
        self.assertTrue(rows[-3].startswith("^X fine"))
        self.assertIn(" F_  ≡ ± ≥ ≤", rows[-8])
        self.assertEqual(rows[-27], "┌" + "─" * 78 + "┐")
        self.assertTrue(rows[-26].startswith("│ Prova del terminale"))


class StartTest(ProbeCase):
    def refused(self, before="", after="", term=None, name=PROBE):
        """Starts the program where it must refuse; its standard error."""
        self.start(wrapped=True, before=before, after=f"{after} 2> {self.dir}/err",
                   term=term, name=name, shown=None)
        self.assert_terminal_as_before()
        with open(f"{self.dir}/err", encoding="utf-8") as f:
            return f.read()

    def test_terminals_that_cannot_be_used_are_refused(self):
        cases = [
            ("dumb", "", "", "Il terminale di tipo dumb (TERM) non sa posizionare il cursore"),
            ("suite-no-such-type", "", "", "Tipo di terminale sconosciuto: TERM=suite-no-such-type"),
            (None, "unset TERM; ", "", "Variabile TERM non impostata"),
            (None, "", " < /dev/null", "va avviato in un terminale"),
        ]
        for term, before, after, message in cases:
            with self.subTest(term=term, before=before, after=after):
                self.setUp()
                err = self.refused(before, after, term)
                self.assertIn(message, err)
                self.assertEqual(err.count("\n"), 1, "one line of message")
                self.assertEqual(self.exit_status(), 1)
                self.assertNotIn("Prova del terminale", self.t.screen_text())
                self.t.close()

    def test_dumb_terminal_refused_before_any_key(self):
        # Typed ahead of the program: a key taken would be gone from the
        # line the shell reads after it.
        for name in ["hourglass", "taperport", "aircoil", "tunedport"]:
            with self.subTest(program=name):
                self.setUp()
                go = os.path.join(self.dir, "go")
                self.start(wrapped=True, term="dumb", name=name, shown=None,
                           before=f"while [ ! -e {go} ]; do sleep 0.02; done; ",
                           after=f" 2> {self.dir}/err; echo \"STATUS $?\"; read line; "
                                 f"echo \"LINE $line\"")
                self.t.send_text("12")
                self.t.send_keys("Enter")
                # The line waits in the terminal ("12" and its newline) before
                # the program starts.
                self.t.wait_until(lambda: self.t.pending_input() == 3, what="the line typed ahead")
                open(go, "w").close()
                self.t.wait_for("LINE 12")
                self.t.wait_for("STATUS 1")
                with open(f"{self.dir}/err", encoding="utf-8") as f:
                    self.assertIn("dumb (TERM) non sa posizionare il cursore", f.read())
                self.t.close()


def process_state(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def process_group_orphaned(pid):
    """Whether no process of pid's group has a parent in another group of
    the same session (then the kernel lets nothing in it stop on SIGTSTP)."""
    def stat(p):
        with open(f"/proc/{p}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[1]), int(fields[2]), int(fields[3])  # ppid, pgrp, session
    _, group, session = stat(pid)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            ppid, pgrp, _ = stat(entry)
            if pgrp != group or ppid == 0:
                continue
            _, parent_group, parent_session = stat(ppid)
        except OSError:
            continue
        if parent_group != group and parent_session == session:
            return False
    return True


class SoundTest(ProbeCase):
    # A terminal bell has no length: the beep rings it once and the program
    # goes on at once. One probe per beep, as a second beep within the first
    # one's length is merged into it.
    def check_rings_and_goes_on(self, key, shown):
        bells = os.path.join(self.dir, "bells")
        self.start()
        t = self.t
        t.tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {bells}'")
        t.send_keys(key)
        pattern = re.escape(shown) + r"(\d+) ms"
        rows = t.wait_screen(lambda rows: self.assertRegex(rows.text(), pattern),
                             what=f"{shown!r} with its time")
        elapsed = int(re.search(pattern, rows.text()).group(1))
        self.assertLess(elapsed, 50, "waited for the tone's length")
        t.wait_until(lambda: os.path.exists(bells) and open(bells).read().count("bell") == 1,
                     what="one bell")

    def test_calculator_beep_rings_and_goes_on(self):
        self.check_rings_and_goes_on("C-b", "beep 800 Hz finito in ")

    def test_music_rings_once_and_goes_on(self):
        self.check_rings_and_goes_on("C-g", "beep o4l24ao4l24g finito in ")


if __name__ == "__main__":
    unittest.main()
