#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One design on tunedport's command line from the start to the exit,
beside the same design's search alone.

    command_startup_bench.py [--runs N] TUNEDPORT COMMAND_BATCH_BENCH

TUNEDPORT is the program, COMMAND_BATCH_BENCH bench's command_batch_bench.
The worked example of the flared duct (Vb 50, Fb 30, Lt 300, As 100, AMax
200) is run N times (30 by default) as `tunedport --design exponential
...`, its output to /dev/null, in an empty directory; the table gives min,
median and max of the wall time from the fork to the exit. Then the
benchmark's BM_ExampleSearchAlone (designExponential alone) and
BM_ExampleCommandWork (the pairs, the search and the text, in process) are
run for the figures beside it. Use release builds: sanitizers change both.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

EXAMPLE = ["--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"]


def wall_times(program, runs):
    times = []
    with tempfile.TemporaryDirectory() as folder, open(os.devnull, "w") as null:
        for _ in range(runs):
            start = time.perf_counter()
            status = subprocess.call([program, *EXAMPLE], cwd=folder, stdout=null)
            times.append(time.perf_counter() - start)
            if status != 0:
                sys.exit(f"{program} ended with status {status}")
    return times


def in_process(bench):
    ran = subprocess.run([bench, "--benchmark_filter=BM_Example", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True)
    return {b["name"]: (b["real_time"], b["time_unit"]) for b in json.loads(ran.stdout)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("tunedport")
    parser.add_argument("bench")
    args = parser.parse_args()
    times = wall_times(os.path.abspath(args.tunedport), args.runs)
    print(f"{'what':<44} {'min':>9} {'median':>9} {'max':>9}")
    print(f"{'tunedport --design exponential, start to exit':<44} "
          f"{min(times) * 1e3:7.2f}ms {statistics.median(times) * 1e3:7.2f}ms "
          f"{max(times) * 1e3:7.2f}ms")
    for name, (value, unit) in in_process(args.bench).items():
        print(f"{name:<44} {'':>9} {value:7.2f}{unit:<2}")


if __name__ == "__main__":
    main()
