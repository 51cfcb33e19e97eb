#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The catalogue's template: every text marked for translation in the
programs' sources, extracted with xgettext.

    po/extract.py OUTPUT.pot

The marks are the calls of platform/language.hpp (tr, trUtf8, trFixed,
trIn and toolkit::setHotkey with their context) and N_ and NC_ for the
texts of tables. A comment that
starts "TRANSLATORS:" on the lines before a mark goes with it into the
template: "TRANSLATORS: width N" gives a text a width of its own (see
tests/language/catalogue_test.py). Tests and benchmarks are not read."""

import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["common", "platform", "model", "drawing", "record", "design", "toolkit", "storage",
           "shell", "calculator", "tunedport", "hourglass", "taperport", "aircoil"]
KEYWORDS = ["tr", "trUtf8", "trFixed", "N_", "trIn:1c,2", "NC_:1c,2", "setHotkey:2c,3"]


def sources():
    found = []
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".hpp") or not path.is_file():
                continue
            name = path.name
            if name.endswith(("_test.cpp", "_test.hpp", "_testing.hpp")):
                continue
            found.append(path.relative_to(ROOT).as_posix())
    return found


def extract(output):
    command = ["xgettext", "--from-code=UTF-8", "--language=C++", "--keyword=",
               "--add-comments=TRANSLATORS:", "--sort-by-file", "--add-location=file", "--package-name=tunedport",
               "--package-version=1.0", "--msgid-bugs-address=README.md", "-o", str(output)]
    command += [f"--keyword={k}" for k in KEYWORDS]
    subprocess.run(command + sources(), cwd=ROOT, check=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: extract.py OUTPUT.pot")
    extract(pathlib.Path(sys.argv[1]).resolve())
