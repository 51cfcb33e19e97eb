# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a folder at its main menu, the start that most terminal
tests share:

    t = start_at_menu(self, definitions=DEFINITIONS, height=24, term="vt100")

starts the built tunedport in tmux (80 columns) in a folder of its own, or
in `folder`, with `definitions` written there as its CANA10.DEF, passes the
title screen and waits for the main menu. The folder (when it made it) and
the terminal go when the test ends; the Tmux is returned and kept as
`test.t`, the folder as `test.dir` when it made it.
"""

import os
import shutil
import tempfile

from screen_texts import MENU_TITLE, TITLE_PROMPT
from tmux_harness import Tmux, in_folder, program


def start_at_menu(test, folder=None, definitions=None, height=25, term=None, locale="C.UTF-8",
                  command=None, end_mark=False, env=None, prefix="tunedport-"):
    """`command` is the program and its arguments, the built tunedport by
    default; `end_mark` has "FINE <status>" follow its last screen (see
    in_folder); `term`, `locale` and `env` go to Tmux.start."""
    if folder is None:
        folder = tempfile.mkdtemp(prefix=prefix)
        test.addCleanup(shutil.rmtree, folder, True)
        test.dir = folder
    if definitions is not None:
        with open(os.path.join(folder, "CANA10.DEF"), "w", newline="") as f:
            f.write(definitions)
    t = Tmux()
    test.addCleanup(t.close)
    test.t = t
    t.start(command or [program("tunedport")], width=80, height=height, locale=locale,
            term=term, env=env, shell_wrapper=in_folder(folder, end_mark=end_mark))
    t.wait_for(TITLE_PROMPT)
    t.send_keys("x")
    wait_menu(t, height)
    return t


def wait_menu(t, height=25):
    """Waits for the main menu: its title on row 3 and its hint to choose
    on the status line (the terminal's last row at either height); returns
    the screen."""
    def shown(rows):
        assert MENU_TITLE in rows[2], "no menu title on row 3"
        assert "seleziona" in rows[height - 1], "no menu hints on the status line"
    return t.wait_screen(shown, what="the main menu")
