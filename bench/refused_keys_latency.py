#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long a good key waits behind refused ones: hourglass runs in tmux at
80 x 25; at its first prompt ten Enter keys are typed at once (each an empty
answer, refused with a beep) followed by the digit 5, and the time runs from
typing them to the 5 on the screen after the prompt. The 5 is then rubbed out
and the next round starts.

    bench/refused_keys_latency.py --bin build/release/bin [--rounds 20]

Prints min, median and max over the rounds, in milliseconds. A console that
waits out each beep's quarter second holds the 5 for some 2.5 s.
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from tmux_harness import Tmux  # noqa: E402

PROMPT = "Frequenza di accordo      (Hz) "
REFUSAL = "Il valore deve essere maggiore di zero"


def prompt_row(t):
    for row in t.capture_plain():
        if PROMPT in row:
            return row.rstrip()
    return None


def wait(condition, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError("the screen did not come")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", required=True, help="folder of the hourglass program")
    ap.add_argument("--rounds", type=int, default=20)
    args = ap.parse_args()
    times = []
    with Tmux() as t:
        t.start([os.path.join(args.bin, "hourglass")])
        wait(lambda: prompt_row(t) is not None)
        for _ in range(args.rounds):
            start = time.monotonic()
            t.send_keys(*(["Enter"] * 10), "5")
            wait(lambda: (prompt_row(t) or "").endswith(PROMPT.rstrip() + " 5"))
            times.append((time.monotonic() - start) * 1000)
            if not any(REFUSAL in row for row in t.capture_plain()):
                raise RuntimeError("the empty answers were not refused")
            t.send_keys("BSpace")
            wait(lambda: (prompt_row(t) or "").endswith(PROMPT.rstrip()))
    print(f"good key after ten refused ones, {len(times)} rounds: "
          f"min {min(times):.1f} ms, median {statistics.median(times):.1f} ms, "
          f"max {max(times):.1f} ms")


if __name__ == "__main__":
    main()
