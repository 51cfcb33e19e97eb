#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Bytes the terminal console sends per update, for one build or two.

    python3 bench/terminal_bytes.py BIN_DIR [BIN_DIR ...] [--terms t1,t2] [--locale L]
                                    [--no-minute]

For each build (a directory holding tunedport and hourglass) and terminal
type (xterm-256color, screen, linux and vt100 by default), runs the programs
in tmux at 80 x 25 and records what they write (pipe-pane) around single
events:

  first menu    tunedport from its start to the main menu with its clock,
                past the title screen (3 runs)
  menu move     tunedport's main menu, Down: the bar leaves one entry and
                lights the next (10 moves)
  typed digit   a digit typed into tunedport's form field (6 digits) and
                into hourglass' first question (6 digits)
  clock minute  tunedport idle at the main menu across a change of minute
                (all builds and terminals at once, so one wait of up to a
                minute; --no-minute leaves it out)
  scenario      a whole session: tunedport started, the menu walked round,
                the multiple ducts' form typed, its result, back to the menu,
                "fine lavoro" and "si" (3 runs)

Each event's bytes are counted from just before the key until the screen
shows its effect and the recording has stopped growing; min / median / max
are printed. With two builds, the screens they show after the same keys are
compared cell by cell (character, colours, bold, dim, blink, reverse), the
clock aside: the bytes may differ, what is seen may not. --locale runs the
programs in another locale (C.UTF-8 by default; "C" draws frames from the
terminal's line-drawing set)."""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "terminal"))
from colour_support import seen_cells  # noqa: E402
from tmux_harness import Tmux  # noqa: E402

TERMS = ["xterm-256color", "screen", "linux", "vt100"]
QUIET = 0.15  # seconds without a byte after the effect shows: the update is whole
LOCALE = "C.UTF-8"  # --locale
CLOCK_ROW = 23  # 0-based row of the clock, right of column 70


class Run:
    """One program of one build in tmux, recording its output."""

    def __init__(self, bin_dir, name, term, from_start=False):
        """With `from_start`, the program waits to start until the recording
        runs, so that every byte it writes is counted."""
        self.work = tempfile.mkdtemp(prefix="terminal-bytes-")
        self.t = Tmux()
        self.log = os.path.join(self.work, "output")
        open(self.log, "wb").close()
        gate = "while [ ! -e go ]; do sleep 0.01; done; " if from_start else ""
        self.t.start([os.path.join(os.path.abspath(bin_dir), name)], term=term, locale=LOCALE,
                     shell_wrapper=f"cd {self.work} && {gate}{{command}}; exec sleep 1000")
        if from_start:
            self.record()
            open(os.path.join(self.work, "go"), "w").close()

    def close(self):
        self.t.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def size(self):
        return os.path.getsize(self.log)

    def settled(self):
        """The recording's size once it has stopped growing."""
        last, since = self.size(), time.monotonic()
        while time.monotonic() - since < QUIET:
            time.sleep(0.01)
            now = self.size()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def record(self):
        self.t.record_output(self.log)

    def event(self, send, shown):
        """Bytes written from `send` until `shown(screen)` holds and the
        output is quiet."""
        before = self.settled()
        send()
        self.t.wait_until(lambda: shown(self.t.capture()), what="the event's effect")
        return self.settled() - before


# The clock changes by itself.
CLOCK = frozenset((CLOCK_ROW, x) for x in range(70, 80))


def still(run):
    return seen_cells(run.t, CLOCK)


def start_tunedport(bin_dir, term):
    run = Run(bin_dir, "tunedport", term)
    run.t.wait_for("premere un tasto  per iniziare")
    run.t.send_keys("x")
    run.t.wait_until(lambda: menu_and_clock(run), what="the menu and clock")
    run.record()
    return run


def bar_row(screen):
    """The row of the main menu's bar: the entry in the bar's colours (the
    one whose background, or reverse video without colours, differs from
    the menu's)."""
    rows = [3 + n for n in range(10)]
    looks = [(screen.cells[r][10].bg, screen.cells[r][10].reverse) for r in rows]
    common = max(set(looks), key=looks.count)
    return next((r for r, b in zip(rows, looks) if b != common), None)


def menu_and_clock(run):
    screen = run.t.capture()
    return screen[CLOCK_ROW].rstrip().endswith("]") and "CONDOTTO DI ACCORDO" in screen.text()


def first_menus(bin_dir, term):
    counts = []
    for _ in range(3):
        run = Run(bin_dir, "tunedport", term, from_start=True)
        try:
            run.t.wait_for("premere un tasto  per iniziare")
            run.t.send_keys("x")
            run.t.wait_until(lambda: menu_and_clock(run), what="the menu and clock")
            counts.append(run.settled())
        finally:
            run.close()
    return counts


def scenarios(bin_dir, term):
    counts = []
    for _ in range(3):
        run = Run(bin_dir, "tunedport", term, from_start=True)
        try:
            run.t.wait_for("premere un tasto  per iniziare")
            run.t.send_keys("x")
            run.t.wait_until(lambda: menu_and_clock(run), what="the menu and clock")
            for _ in range(10):
                was = bar_row(run.t.capture())
                run.t.send_keys("Down")
                run.t.wait_until(lambda was=was: bar_row(run.t.capture()) not in (None, was),
                                 what="the bar moved")
            run.t.send_keys("m")
            run.t.wait_for("Diametro condotti multipli")
            for value, key in (("40", "Down"), ("40", "Down"), ("80", "Down"), ("30", "Enter")):
                run.t.send_keys("C-Home")
                run.t.send_text(value)
                run.t.send_keys(key)
            run.t.wait_for("Lunghezza dei condotti", "193.60")
            run.t.send_keys("Escape")
            run.t.wait_gone("Lunghezza dei condotti")
            run.t.wait_until(lambda: menu_and_clock(run), what="the menu again")
            run.t.send_keys("q")
            run.t.wait_for("OK ?")
            run.t.send_keys("s")
            run.t.wait_gone("CONDOTTO DI ACCORDO")
            counts.append(run.settled())
        finally:
            run.close()
    return counts


def menu_moves(bin_dir, term, screens):
    run = start_tunedport(bin_dir, term)
    try:
        counts = []
        for _ in range(10):
            was = bar_row(run.t.capture())
            counts.append(run.event(lambda: run.t.send_keys("Down"),
                                    lambda s, was=was: bar_row(s) not in (None, was)))
        screens.append(("tunedport menu", term, still(run)))
        return counts
    finally:
        run.close()


def typed_digits(run, label):
    """Bytes of each of six digits typed into the entry whose row holds
    `label`, each counted until the digits typed so far show after it."""
    counts = []
    typed = ""
    for digit in "123456":
        typed += digit
        counts.append(run.event(lambda d=digit: run.t.send_text(d),
                                lambda s, want=typed: any(
                                    label in r and want in r.split(label, 1)[1] for r in s)))
    return counts


def form_digits(bin_dir, term, screens):
    run = start_tunedport(bin_dir, term)
    try:
        run.t.send_keys("r")
        run.t.wait_for("Diametro condotto di accordo [mm] Dt :")
        run.t.send_keys("C-Home")
        counts = typed_digits(run, "Dt :")
        screens.append(("tunedport form", term, still(run)))
        return counts
    finally:
        run.close()


def line_digits(bin_dir, term, screens):
    run = Run(bin_dir, "hourglass", term)
    try:
        run.t.wait_for("Frequenza di accordo")
        run.record()
        counts = typed_digits(run, "Frequenza di accordo")
        screens.append(("hourglass entry", term, still(run)))
        return counts
    finally:
        run.close()


def clock_minutes(builds, terms):
    """Bytes over one change of minute, every build and terminal at once."""
    runs = {(b, term): start_tunedport(b, term) for b in builds for term in terms}
    try:
        while time.localtime().tm_sec < 58:
            time.sleep(0.05)
        shown = {key: run.t.capture()[CLOCK_ROW][70:] for key, run in runs.items()}
        sizes = {key: run.settled() for key, run in runs.items()}
        for key, run in runs.items():
            run.t.wait_until(lambda run=run, was=shown[key]: run.t.capture()[CLOCK_ROW][70:] != was,
                             timeout=30, what="the next minute")
        return {key: run.settled() - sizes[key] for key, run in runs.items()}
    finally:
        for run in runs.values():
            run.close()


def summary(counts):
    return (f"min {min(counts):6d}  median {statistics.median(counts):8.1f}  "
            f"max {max(counts):6d}  (n={len(counts)})")


def main():
    global LOCALE
    parser = argparse.ArgumentParser()
    parser.add_argument("bins", nargs="+")
    parser.add_argument("--terms", default=",".join(TERMS))
    parser.add_argument("--locale", default="C.UTF-8")
    parser.add_argument("--no-minute", action="store_true")
    args = parser.parse_args()
    LOCALE = args.locale
    terms = args.terms.split(",")

    screens = {b: [] for b in args.bins}
    for term in terms:
        for b in args.bins:
            print(f"{term:15s} {b}")
            print(f"  first menu     {summary(first_menus(b, term))}")
            print(f"  menu move      {summary(menu_moves(b, term, screens[b]))}")
            print(f"  form digit     {summary(form_digits(b, term, screens[b]))}")
            print(f"  entry digit    {summary(line_digits(b, term, screens[b]))}")
            print(f"  scenario       {summary(scenarios(b, term))}")
            sys.stdout.flush()
    if not args.no_minute:
        for key, count in sorted(clock_minutes(args.bins, terms).items(), key=lambda i: i[0][1]):
            print(f"clock minute   {key[1]:15s} {count:5d} bytes  {key[0]}")

    if len(args.bins) > 1:
        first = screens[args.bins[0]]
        for other in args.bins[1:]:
            for (what, term, a), (_, _, b) in zip(first, screens[other]):
                wrong = [(p, a[p], b.get(p)) for p in a if a[p] != b.get(p)]
                print(f"screen seen    {what:16s} {term:15s} "
                      f"{'same' if not wrong else 'DIFFERENT'} in {args.bins[0]} and {other}")
                for (y, x), ca, cb in wrong[:8]:
                    print(f"    row {y + 1} column {x + 1}: {ca} / {cb}")


if __name__ == "__main__":
    main()
