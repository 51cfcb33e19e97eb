#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the terminal console at rest and the Esc key's delay.

    SUITE_BIN=build/release/bin python3 tests/terminal/measure_idle.py [seconds]

Starts screen_probe in tmux at its key wait (clock and a blinking field
cursor running, as the programs' key waits have them), reads the CPU time
the process used over the given time (10 s by default) from /proc, and
prints it as a share of one core. Then sends Esc alone 20 times and prints
how long each took until the probe showed it (this includes tmux and the
polling of its pane, so it is an upper bound)."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmux_harness import Tmux, program  # noqa: E402


def cpu_seconds(pid):
    # The scheduler's count in nanoseconds where the kernel keeps one; the
    # clock ticks of /proc/<pid>/stat (10 ms) are too coarse for an idle
    # program.
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    utime, stime = int(fields[11]), int(fields[12])
    return (utime + stime) / os.sysconf("SC_CLK_TCK")


def idle_cpu(pid, seconds):
    """The CPU time the process uses over `seconds` of wall time, from one
    second on (past start-up): CPU seconds, wall seconds, % of a core."""
    time.sleep(1)
    cpu0, wall0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    cpu1, wall1 = cpu_seconds(pid), time.monotonic()
    return cpu1 - cpu0, wall1 - wall0, 100 * (cpu1 - cpu0) / (wall1 - wall0)


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    with Tmux() as t:
        t.start([program("screen_probe")])
        t.wait_for("Prova del terminale")
        cpu, wall, share = idle_cpu(t.pid_of("screen_probe"), seconds)
        print(f"idle at a key wait: {cpu:.3f} s CPU in {wall:.1f} s = {share:.2f} % of a core")

        delays = []
        for n in range(20):
            count = next((int(r.split("Tasto ")[1].split(":")[0]) for r in t.capture()
                          if "Tasto " in r), 0)
            start = time.monotonic()
            t.send_keys("Escape")
            expected = f"Tasto {count + 1}: 27 "
            while not any(expected in r for r in t.capture_plain()):
                time.sleep(0.002)
            delays.append(1000 * (time.monotonic() - start))
        print(f"Esc alone, sent to shown: median {statistics.median(delays):.0f} ms, "
              f"max {max(delays):.0f} ms over {len(delays)} presses")


if __name__ == "__main__":
    main()
