#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The end of the test command's report, from ctest's JUnit file: every
skipped test with its reason, then one line "N passed, F failed, M skipped".

    test_summary.py RESULTS.xml

A test is skipped when ctest says so (its skip status or its skip
expression); the reason is the one the test gave: GoogleTest's text after
"Skipped", unittest's "skipped '...'". A test that ctest did not run for any
other reason (its program missing, or disabled) counts as failed. Exits 1 when a
test failed or none ran.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reasons(output):
    """The reasons a test's output gives for its skip, each once, in order."""
    reasons = []
    lines = output.splitlines()
    for i, line in enumerate(lines):
        # GoogleTest: "file:line: Skipped", then the message on the lines
        # after it, up to its own "[  SKIPPED ]".
        if re.search(r": Skipped$", line):
            message = []
            for after in lines[i + 1:]:
                if after.startswith("[  SKIPPED ]"):
                    break
                message.append(after.strip())
            reasons.append(" ".join(m for m in message if m) or "skipped")
        # unittest: "name (module.Class.name) ... skipped 'why'".
        for found in re.finditer(r"\.\.\. skipped (['\"])(.*)\1$", line):
            reasons.append(found.group(2))
    unique = []
    for reason in reasons:
        if reason not in unique:
            unique.append(reason)
    return unique


def summarize(path):
    """(passed, failed, skipped) where skipped is a list of (name, reason)."""
    passed, failed, skipped = 0, [], []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status")
        # ctest marks its own skips (the skip expression matched, the skip
        # status) and a program it could not start alike: only the first
        # are skips.
        skip = case.find("skipped")
        why = skip.get("message", "") if skip is not None else ""
        if status == "run":
            passed += 1
        elif status == "notrun" and (why == "SKIP_REGULAR_EXPRESSION_MATCHED" or
                                     why.startswith("SKIP_RETURN_CODE")):
            output = case.findtext("system-out") or ""
            skipped.append((name, "; ".join(skip_reasons(output)) or "no reason given"))
        else:
            failed.append(name)
    return passed, failed, skipped


def main(argv):
    if len(argv) != 2:
        print("usage: test_summary.py RESULTS.xml", file=sys.stderr)
        return 2
    passed, failed, skipped = summarize(argv[1])
    if skipped:
        print("Skipped tests and their reasons:")
        width = max(len(name) for name, _ in skipped)
        for name, reason in skipped:
            print(f"  {name.ljust(width)}  {reason}")
    print(f"{passed} passed, {len(failed)} failed, {len(skipped)} skipped")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
