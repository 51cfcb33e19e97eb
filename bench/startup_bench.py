#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a program pays at every start, against a minimal ncursesw program.

    startup_bench.py [--pairs N] [--files N] MINIMAL NAME=PROGRAM [NAME=PROGRAM ...]

MINIMAL is bench's minimal_screen; each PROGRAM a tunedport executable, named
for the table (for example before=... after=... for two builds). In one run,
for N rounds (at least 20, 30 by default), every program and the minimal one
are started in turn, twice each round:

- "--version": from the start to the exit of `PROGRAM --version`;
- "first screen": from the start, on a pseudo-terminal of 80 x 25 in an empty
  directory, to the moment the text "iniziare" of the first screen has
  reached the terminal; the program is then killed. The title screen's beep
  is part of it, as on a user's first start;
- "quiet screen": the same in a directory whose CANA10.DEF turns the sound
  off, so that the start-up itself is measured without the beep;
- "crowded screen", with --files N: the first screen in a directory of N
  empty files (none of them a file the program reads), side by side with
  the empty one: the table's last lines give, round by round, the ratio of
  each program's crowded screen to its first screen in the same round.

Each program's sample is paired with the minimal program's of the same
round, taken just before or after it (the order alternates). The table gives
min, median and max of the wall time and of the ratio to the minimal
program within the pairs, and the peak resident memory of each (VmHWM, the
high-water mark of the process's own memory: the kernel's ru_maxrss would
count the benchmark's Python too, which the child is forked from). Memory is
read in runs of its own, as --version is stopped at its exit for it (with
ptrace), which the timed runs are not. Use release builds: sanitizers change
both figures.
"""

import argparse
import ctypes
import fcntl
import os
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

MARKER = b"iniziare"
DEADLINE = 10.0  # a first screen that takes longer is a failure, not a sample
# Monochrome, sound off, the clock on: the built-in settings but the sound.
QUIET_DEFINITION = '"1.0","",0,0,1,0,3,4,7,1\r\n'

LIBC = ctypes.CDLL(None, use_errno=True)
LIBC.ptrace.argtypes = (ctypes.c_long, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
LIBC.ptrace.restype = ctypes.c_long
PTRACE_TRACEME, PTRACE_CONT, PTRACE_SETOPTIONS = 0, 7, 0x4200
PTRACE_O_TRACEEXIT = 0x40
PTRACE_EVENT_EXIT = 6


def high_water_kib(pid):
    """The peak resident memory of the process's present image, in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    sys.exit(f"no VmHWM for process {pid}")


def version_high_water(program):
    """The peak resident memory of `program --version`, read at its exit."""
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        LIBC.ptrace(PTRACE_TRACEME, 0, None, None)
        os.execv(program, [program, "--version"])
    _, status = os.waitpid(pid, 0)  # stopped at the exec
    LIBC.ptrace(PTRACE_SETOPTIONS, pid, None, ctypes.c_void_p(PTRACE_O_TRACEEXIT))
    LIBC.ptrace(PTRACE_CONT, pid, None, None)
    peak = None
    while True:
        _, status = os.waitpid(pid, 0)
        if os.WIFEXITED(status) or os.WIFSIGNALED(status):
            break
        if os.WIFSTOPPED(status) and status >> 16 == PTRACE_EVENT_EXIT:
            peak = high_water_kib(pid)
            signal_ = 0
        else:
            signal_ = os.WSTOPSIG(status) if os.WIFSTOPPED(status) else 0
            signal_ = 0 if signal_ == signal.SIGTRAP else signal_
        LIBC.ptrace(PTRACE_CONT, pid, None, ctypes.c_void_p(signal_))
    if peak is None:
        sys.exit(f"{program} --version: its exit was not seen")
    return peak


def run_version(program):
    """Seconds to run `program --version`."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execv(program, [program, "--version"])
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} --version: status {status}")
    return seconds


def run_first_screen(program, directory):
    """Seconds from the start of `program` on a fresh 80 x 25 pseudo-terminal
    to the first screen's text on it, and its peak resident memory in KiB by
    then."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": directory,
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.close(master)
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.chdir(directory)
        os.execve(program, [program], env)
    os.close(slave)
    seen = b""
    seconds = None
    while seconds is None:
        if time.perf_counter() - start > DEADLINE:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        seen = seen[-len(MARKER):] + chunk
        if MARKER in seen:
            seconds = time.perf_counter() - start
    peak = high_water_kib(pid) if seconds is not None else 0
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(master)
    if seconds is None:
        sys.exit(f"{program}: no first screen within {DEADLINE} s")
    return seconds, peak


def spread(values, scale=1.0, digits=2):
    values = [v * scale for v in values]
    return (f"{min(values):.{digits}f} / {statistics.median(values):.{digits}f} / "
            f"{max(values):.{digits}f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pairs", type=int, default=30)
    parser.add_argument("--files", type=int, default=0)
    parser.add_argument("minimal")
    parser.add_argument("programs", nargs="+", metavar="NAME=PROGRAM")
    args = parser.parse_args()
    if args.pairs < 20:
        parser.error("at least 20 pairs")
    programs = []
    for item in args.programs:
        name, _, path = item.partition("=")
        if not path or not os.access(path, os.X_OK):
            parser.error(f"not NAME=PROGRAM with an executable: {item}")
        programs.append((name, os.path.abspath(path)))
    minimal = os.path.abspath(args.minimal)

    plain = tempfile.mkdtemp(prefix="startup-bench-")
    quiet = tempfile.mkdtemp(prefix="startup-bench-quiet-")
    crowded = tempfile.mkdtemp(prefix="startup-bench-crowded-")
    with open(os.path.join(quiet, "CANA10.DEF"), "w", newline="") as f:
        f.write(QUIET_DEFINITION)
    # Names of the kind a measuring folder holds: long, lower case, so that
    # each shows under an alias.
    for number in range(args.files):
        open(os.path.join(crowded, f"rilievo_{number:05d}.txt"), "w").close()
    # Each kind: the seconds of one run, and the peak memory of one run.
    kinds = {
        "--version": (run_version, version_high_water),
        "first screen": (lambda p: run_first_screen(p, plain)[0],
                         lambda p: run_first_screen(p, plain)[1]),
        "quiet screen": (lambda p: run_first_screen(p, quiet)[0],
                         lambda p: run_first_screen(p, quiet)[1]),
    }
    if args.files > 0:
        kinds["crowded screen"] = (lambda p: run_first_screen(p, crowded)[0],
                                   lambda p: run_first_screen(p, crowded)[1])
    try:
        # times[kind][name] = [(program seconds, minimal seconds)], one a round
        times = {kind: {name: [] for name, _ in programs} for kind in kinds}
        peaks = {kind: {name: 0 for name, _ in programs + [("minimal", minimal)]}
                 for kind in kinds}
        for kind, (timed, _) in kinds.items():
            timed(minimal)  # the files the loader reads, into the page cache
            for _, path in programs:
                timed(path)
        for round_ in range(args.pairs):
            for kind, (timed, _) in kinds.items():
                for name, path in programs:
                    if round_ % 2 == 0:
                        own, base = timed(path), timed(minimal)
                    else:
                        base, own = timed(minimal), timed(path)
                    times[kind][name].append((own, base))
        for kind, (_, peak) in kinds.items():
            for name, path in programs + [("minimal", minimal)]:
                for _ in range(3):
                    peaks[kind][name] = max(peaks[kind][name], peak(path))
    finally:
        shutil.rmtree(plain, True)
        shutil.rmtree(quiet, True)
        shutil.rmtree(crowded, True)

    print(f"{args.pairs} pairs; times in ms as min / median / max; peak memory in MiB")
    print(f"{'':13} {'program':8} {'program ms':>24} {'minimal ms':>20} "
          f"{'ratio':>20} {'peak':>6} {'minimal':>7}")
    for kind in kinds:
        for name, _ in programs:
            pairs = times[kind][name]
            own = [p[0] for p in pairs]
            base = [p[1] for p in pairs]
            ratio = [p[0] / p[1] for p in pairs]
            print(f"{kind:13} {name:8} {spread(own, 1000):>24} {spread(base, 1000):>20} "
                  f"{spread(ratio):>20} {peaks[kind][name] / 1024:6.2f} "
                  f"{peaks[kind]['minimal'] / 1024:7.2f}")
    if args.files > 0:
        print(f"crowded screen ({args.files} files) / first screen, round by round:")
        for name, _ in programs:
            ratio = [c[0] / f[0] for c, f in zip(times["crowded screen"][name],
                                                  times["first screen"][name])]
            print(f"{'':13} {name:8} {spread(ratio):>24}")


if __name__ == "__main__":
    main()
