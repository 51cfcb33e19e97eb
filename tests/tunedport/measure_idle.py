#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures tunedport at rest at its main menu.

    SUITE_BIN=build/release/bin python3 tests/tunedport/measure_idle.py [seconds]

Starts tunedport in tmux at 80 x 25 in an empty temporary directory (no
definition file: the clock is on), passes the title screen, waits until the
main menu and the clock show, then reads the CPU time the process used over
the given time (10 s by default) from /proc and prints it as a share of one
core. The clock's minute may change during the measurement, as it does for
a user."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from terminal.measure_idle import idle_cpu  # noqa: E402
from tmux_harness import Tmux, program  # noqa: E402


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    work = tempfile.mkdtemp(prefix="tunedport-idle-")
    try:
        with Tmux() as t:
            # SUITE_BIN may be relative to where the script was started.
            t.start([os.path.abspath(program("tunedport"))], shell_wrapper=f"cd {work} && {{command}}")
            t.wait_for("premere un tasto  per iniziare")
            t.send_keys("x")
            t.wait_for("CONDOTTO DI ACCORDO")
            t.wait_until(lambda: t.capture()[23].rstrip().endswith("]"), what="the clock")
            cpu, wall, share = idle_cpu(t.pid_of("tunedport"), seconds)
            print(f"tunedport idle at the main menu, clock on: {1000 * cpu:.2f} ms CPU "
                  f"in {wall:.1f} s = {share:.4f} % of a core")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
