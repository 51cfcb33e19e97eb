#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wall time of the calculators' searches as the user sees it: each program
runs in tmux at 80 x 25, the answers are typed one by one (each after its
prompt is on the screen), and the time runs from the Enter of the last answer
to the closing key hint on the screen. The result line (the values or the
reason for none) is printed with the time, so that two builds can be compared
value for value.

    bench/search_wall_time.py --bin build/release/bin [--timeout 60] [--only NAME]

A search still running after --timeout seconds is stopped (Esc) and shown as
"> timeout". Cases:
- the worked examples of hourglass and taperport;
- an hourglass search of 500 passes and the 2000 mm climb (some 2300 passes);
- ten long inputs. They were found by sampling accepted inputs at random
  (each value log-uniform: Fb 0.1 to 1e5 Hz, Vb 1e-3 to 1e8 L, Dw 1 to 1e5
  mm, Xw 0.01 to 1000 mm, Lmax 2 to 2000 mm, Lc and the angle uniform in
  their range), running the pure search functions on each with the pass
  bound of a million, and keeping the inputs whose searches took longest
  (bench/long_search_hunt.cpp, 3000 samples a program): small
  ducts swinging over a band narrower than their step, diameters climbing or
  descending for metres, and angles widening to 90 degrees. One more (long
  2) is a variant of long 6 that spends the whole work limit of a search.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from tmux_harness import Tmux  # noqa: E402

HOURGLASS_PROMPTS = ["Frequenza di accordo", "Volume da accordare", "Diametro Woofer",
                     "Escursione woofer", "Lunghezza max del condotto", "Lunghezza sez. costante",
                     "Altezza costante rettang"]
TAPERPORT_PROMPTS = ["Frequenza di accordo", "Volume da accordare", "Diametro woofer",
                     "X max woofer", "Angolo di apertura", "Lunghezza massima",
                     "Altezza rettangolare"]

# name, program, answers (Fb Vb Dw Xw Lmax Lc Hr for hourglass; Fb Vb Dw Xw
# Angle Lmax Hr for taperport)
CASES = [
    ("hourglass worked example", "hourglass", "35 60 250 6 500 200 60"),
    ("hourglass 500 passes", "hourglass", "12.0714216 24.5929775 25.1521988 2.23695326 1225 610 60"),
    ("hourglass 2000 mm climb", "hourglass", "40 50 200 5 2000 100 60"),
    ("taperport worked example 1", "taperport", "40 50 200 5 0 300 50"),
    ("taperport worked example 2", "taperport", "30 40 200 4 2 250 50"),
    ("long 1 swing 93 mm", "hourglass", "13.5464535 1.03647077 29.6290989 12.6884232 93 45 60"),
    ("long 2 spends the limit", "hourglass", "4 4114767 36570 6 2000 0 60"),
    ("long 3 swing 98 mm", "hourglass", "12.0360537 0.992607176 238.817566 24.8033218 98 77 60"),
    ("long 4 descent to 90 deg", "hourglass", "1 36761 63103 563 1243 513 60"),
    ("long 5 angle to 90", "hourglass", "2.30372715 23854520 93411.5547 4.50736046 740 429 60"),
    ("long 6 angles to 89 deg", "hourglass", "4 4114767 36570 6 1484 606 60"),
    ("long 7 climb 1944 mm", "hourglass", "254.115051 1198.91321 72.3127594 11.4313202 1944 1186 60"),
    ("long 8 taper to 85 deg", "taperport",
     "469.599854 182.097076 42236.5547 992.437622 3.44580317 1611 50"),
    ("long 9 taper swing", "taperport", "3.54611444 178.876587 88883.9844 292.051941 1.50873268 994 50"),
    ("long 10 taper to 89.6 deg", "taperport", "1.84371698 5154380.5 17589.3516 587.213318 5.6478548 1201 50"),
]

END_TEXT = {"hourglass": "[Premi un tasto", "taperport": "[Q] for exit"}


def wait_text(t, text, timeout):
    deadline = time.monotonic() + timeout
    while True:
        rows = t.capture_plain()
        if any(text in r for r in rows):
            return rows
        if time.monotonic() > deadline:
            return None


def wait_row(t, prompt, value, timeout):
    deadline = time.monotonic() + timeout
    while True:
        rows = t.capture_plain()
        if any(prompt in r and r.rstrip().endswith(value) for r in rows):
            return rows
        if time.monotonic() > deadline:
            return None


def run_case(bin_dir, program, answers, timeout):
    prompts = HOURGLASS_PROMPTS if program == "hourglass" else TAPERPORT_PROMPTS
    values = answers.split()
    with Tmux() as t:
        t.start([os.path.join(bin_dir, program)])
        for i, (prompt, value) in enumerate(zip(prompts, values)):
            if wait_text(t, prompt, 10) is None:
                raise RuntimeError(f"{program}: no prompt {prompt!r}")
            t.send_text(value)
            # The typed value echoed before Enter, so that the clock starts at
            # the last Enter and not while the answer is still being drawn.
            if wait_row(t, prompt, value, 10) is None:
                raise RuntimeError(f"{program}: {value!r} not echoed after {prompt!r}")
            if i == len(values) - 1:
                start = time.monotonic()
            t.send_keys("Enter")
        rows = wait_text(t, END_TEXT[program], timeout)
        elapsed = time.monotonic() - start
        if rows is None:
            t.send_keys("Escape")
            rows = wait_text(t, END_TEXT[program], 30) or t.capture_plain()
            return None, rows
        return elapsed, rows


def outcome(program, rows):
    if program == "hourglass":  # the results right of the prompts, then rows 19 and 20
        lines = [r[39:] for r in rows[4:11]] + rows[18:20]
    else:  # rows 13 to 17
        lines = rows[12:17]
    return " | ".join(" ".join(line.split()) for line in lines if line.strip())


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", required=True, help="folder of the hourglass and taperport programs")
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--only", help="run only the cases whose name holds this text")
    args = ap.parse_args()
    for name, program, answers in CASES:
        if args.only and args.only not in name:
            continue
        elapsed, rows = run_case(args.bin, program, answers, args.timeout)
        shown = f"{elapsed:8.3f} s" if elapsed is not None else f"> {args.timeout:.0f} s  "
        print(f"{name:28} {shown}  {outcome(program, rows)}", flush=True)


if __name__ == "__main__":
    main()
