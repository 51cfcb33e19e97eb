#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the direction of the includes against the table of the layers.

Usage: check_includes.py <source root> [<table>]

Every quoted include of every C++ file must name a file of its own folder or
of a folder the table allows; a unit test may also include the console test
support. Host headers are the platform's, and no two files include each
other, directly or round a longer cycle. Each fault is printed as
file:line: what is wrong; the exit status is 1 when there is any.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
TEST_SUFFIXES = ("_test.cpp", "_test.hpp", "_testing.hpp")
CONSOLE_SUPPORT = "tests/support/console"
SKIPPED_DIRS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table(path):
    """The table as {folder: allowed folders}, and the host-header rule."""
    allowed, host_headers, host_allowed = {}, [], set()
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            key, _, rest = line.partition(":")
            key, names = key.strip(), rest.split()
            if key == "host-headers":
                host_headers = names
            elif key == "host-headers-allowed":
                host_allowed = set(names)
            else:
                allowed[key] = set(names)
    return allowed, host_headers, host_allowed


def folder_of(path, folders):
    """The table's folder a root-relative path lies in (the longest that
    holds it), or None."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def is_test(path):
    return path.endswith(TEST_SUFFIXES)


def sources(root):
    for directory, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == "<", match.group(2)


def find_cycles(graph):
    """Each include cycle once, as the list of its files."""
    cycles, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(graph.get(node, ())):
            if state.get(target) == "open":
                cycles.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def check(root, table_path):
    """The faults found, and how many files were read."""
    allowed, host_headers, host_allowed = read_table(table_path)
    faults, graph, count = [], {}, 0
    for path in sources(root):
        count += 1
        folder = folder_of(path, allowed)
        if folder is None:
            faults.append(f"{path}:1: its folder is not in the table of the layers")
            continue
        may = set(allowed[folder]) | {folder}
        if is_test(path) and not folder.startswith("tests"):
            may.add(CONSOLE_SUPPORT)
        for number, system, name in includes(root, path):
            where = f"{path}:{number}"
            if system:
                hosted = folder_of(path, host_allowed) is not None or is_test(path)
                if not hosted and any(name == h or name.startswith(h) for h in host_headers):
                    faults.append(f"{where}: includes the host header <{name}>, which only "
                                  f"the platform may use")
                continue
            if "/" not in name:
                target = os.path.dirname(path) + "/" + name if "/" in path else name
            else:
                target = name
            if os.path.exists(os.path.join(root, target)):
                graph.setdefault(path, set()).add(target)
            target_folder = folder_of(target, allowed)
            if target_folder is None:
                faults.append(f'{where}: includes "{name}", of no folder in the table')
            elif target_folder not in may:
                kind = "a unit test" if is_test(path) else "a source"
                faults.append(f'{where}: includes "{name}" ({target_folder}), which {kind} '
                              f"of {folder} may not include: the include runs upwards")
    for cycle in find_cycles(graph):
        faults.append(f"{cycle[0]}:1: include cycle: " + " -> ".join(cycle))
    return faults, count


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    table = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(__file__), "layers.txt")
    faults, count = check(root, table)
    if count == 0:
        print(f"no C++ source found under {root}", file=sys.stderr)
        return 1
    for fault in faults:
        print(fault)
    print(f"{count} files read, {len(faults)} faults", file=sys.stderr if faults else sys.stdout)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
