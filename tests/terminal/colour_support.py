# SPDX-License-Identifier: GPL-3.0-or-later
"""What each cell of a tmux pane shows, as a user sees it, whichever way the
bytes drew it: for comparing two ways of drawing one screen."""

import re

SGR = re.compile(r"\x1b\[[0-9;:]*m")
# A cell a clear left alone, or a blank on black: they look the same.
CLEARED = "cleared"


def seen_cells(t, leave_out=frozenset()):
    """{(row, column): what shows} for the pane of Tmux `t`, 0-based, but for
    the cells in `leave_out`. A blank shows only its background (curses
    erases runs of blanks, which tmux keeps without a foreground); the cells
    a clear left alone are not in tmux's capture at all and show the colour
    the terminal was cleared with, black."""
    screen = t.capture()
    lengths = [len(SGR.sub("", line)) for line in t.capture_colours().split("\n")]
    seen = {}
    for y, row in enumerate(screen.cells):
        for x, c in enumerate(row):
            if (y, x) in leave_out:
                continue
            if x >= (lengths[y] if y < len(lengths) else 0):
                seen[y, x] = CLEARED
            elif c.char == " " and not c.reverse:
                seen[y, x] = CLEARED if c.bg in (0, None) else ("blank", c.bg)
            else:
                seen[y, x] = (c.char, c.fg, c.bg, c.bold, c.dim, c.blink, c.reverse)
    return seen
