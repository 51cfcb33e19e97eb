# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport under an interactive shell in tmux, as a user stops and
continues it: Ctrl+Z, bg, fg; Ctrl+Z, kill -CONT, fg; a SIGSTOP from
outside, fg; and SIGSTOP and SIGCONT from outside where no shell takes the
terminal. Each time the screen comes back whole as soon as the program has
the terminal again, with no key pressed, and the next key typed reaches the
form, once; while it runs in the background it leaves the shell's screen
and the keys typed there alone."""

import os
import shutil
import signal
import tempfile
import unittest

from screen_texts import TITLE_PROMPT
from tmux_harness import Tmux, program
from tunedport_fixture import start_at_menu, wait_menu

PROMPT = "PROMPT$ "
FIELD = "Volume mobile reflex          [dmc] Vb  :"


class JobControlTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tunedport-jobs-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self, term="xterm-256color", locale="C.UTF-8", shell=True):
        """tunedport at the form of "calcolo Fb...", under an interactive
        bash, or as the pane's first process; the screen as it stands."""
        if shell:
            t = Tmux()
            self.addCleanup(t.close)
            self.t = t
            t.start(["bash", "--norc", "--noprofile", "-i"], term=term, locale=locale,
                    env={"PS1": PROMPT}, shell_wrapper=f"cd {self.dir} && {{command}}")
            t.wait_for(PROMPT)
            t.send_text(program("tunedport") + "\n")
            t.wait_for(TITLE_PROMPT)
            t.send_keys("x")
            wait_menu(t)
        else:
            t = start_at_menu(self, folder=self.dir, term=term, locale=locale)
        t.send_keys("f")
        self.pid = t.pid_of("tunedport")
        return self.wait_form()

    def wait_form(self):
        """The form drawn whole: its title, the field, the status line."""
        def drawn():
            rows = self.t.capture()
            text = "\n".join(rows)
            whole = ("CALCOLO Fb" in text and FIELD + "0 " in text
                     and rows[24].rstrip().endswith("ESC  uscita"))
            return rows if whole else None
        rows = self.t.wait_until(drawn, what="the form")
        self.assertEqual(self.t.info("#{alternate_on}"), "1")
        return rows

    def state(self):
        with open(f"/proc/{self.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def wait_prompt(self, line, handed_back=True):
        """The shell's prompt ready below `line` (a job message), on the
        normal screen when the program handed the terminal back."""
        def ready():
            rows = [r.rstrip() for r in self.t.capture()]
            shown = [r for r in rows if r]
            if handed_back and self.t.info("#{alternate_on}") != "0" or len(shown) < 2:
                return None
            return rows if shown[-1] == PROMPT.rstrip() and line in shown[-2] else None
        return self.t.wait_until(ready, what=f"{line!r} and the prompt")

    def back_whole(self, before):
        """Waits for the whole screen as it was before the stop (the clock
        may have moved on), on the alternate screen, without a key."""
        def whole():
            rows = self.t.capture()
            if self.t.info("#{alternate_on}") != "1":
                return None
            for row, (now, then) in enumerate(zip(rows, before)):
                if row == 23:
                    now, then = now[:73], then[:73]
                if now != then:
                    return None
            return rows
        self.t.wait_until(whole, what="the screen back whole")
        self.assertNotEqual(self.state(), "T")

    def next_key_reaches_the_form(self):
        self.t.send_text("7")
        self.t.wait_for(FIELD + "07 ")
        # The one key, once: nothing else reached the field.
        self.assertIn(FIELD + "07      ", "\n".join(self.t.capture()))

    def type_at_the_prompt(self, command):
        """A command typed at the prompt, seen there before Enter: a program
        drawing in the background would have moved the cursor away."""
        self.t.send_text(command)
        self.t.wait_until(lambda: any(r.rstrip() == PROMPT + command for r in self.t.capture()),
                          what=f"{command!r} at the prompt")
        self.t.send_keys("Enter")

    def test_ctrl_z_bg_fg(self):
        for term, locale in [("xterm-256color", "C.UTF-8"), ("screen", "C")]:
            with self.subTest(term=term, locale=locale):
                before = self.start(term, locale)
                self.t.send_keys("C-z")
                self.wait_prompt("Stopped")
                self.assertEqual(self.state(), "T")
                self.type_at_the_prompt("bg")
                self.wait_prompt("&")
                self.type_at_the_prompt("fg")
                self.back_whole(before)
                self.next_key_reaches_the_form()
                self.t.close()

    def test_ctrl_z_kill_cont_fg(self):
        before = self.start()
        self.t.send_keys("C-z")
        self.wait_prompt("Stopped")
        # Continued in the background: it stays away from the terminal.
        self.type_at_the_prompt("kill -CONT %1")
        self.t.wait_until(lambda: self.state() != "T", what="the job running")
        self.type_at_the_prompt("echo FATTO")
        self.wait_prompt("FATTO")
        self.type_at_the_prompt("fg")
        self.back_whole(before)
        self.next_key_reaches_the_form()

    def test_sigstop_from_outside_then_fg(self):
        # A stop the program cannot catch: the shell takes the terminal its
        # own way (and writes over the program's screen, which nobody took
        # away), and fg gives it back with SIGCONT.
        before = self.start()
        os.kill(self.pid, signal.SIGSTOP)
        self.wait_prompt("Stopped", handed_back=False)
        self.type_at_the_prompt("fg")
        self.back_whole(before)
        self.next_key_reaches_the_form()

    def test_sigstop_and_sigcont_without_a_shell(self):
        # The pane's first process: nothing takes the terminal meanwhile, and
        # SIGCONT finds the program in the foreground.
        before = self.start(shell=False)
        os.kill(self.pid, signal.SIGSTOP)
        self.t.wait_until(lambda: self.state() == "T", what="the program stopped")
        os.kill(self.pid, signal.SIGCONT)
        self.back_whole(before)
        self.next_key_reaches_the_form()


if __name__ == "__main__":
    unittest.main()
