# SPDX-License-Identifier: GPL-3.0-or-later
"""The message catalogues read as data, and the rules every translation
keeps: it fits the cells of its Italian text, it shows only characters the
screen has, and its values are the Italian's."""

import re

# "TRANSLATORS: width N": the cells a text may take where they are not its
# Italian text's own width.
WIDTH_NOTE = re.compile(r"TRANSLATORS:.*\bwidth (\d+)")
VALUE = re.compile(r"%[s%]")


class Entry:
    def __init__(self):
        self.context = None
        self.msgid = ""
        self.msgstr = ""
        self.notes = []
        self.flags = set()
        self.line = 0

    def key(self):
        return (self.context, self.msgid)


def unquote(text):
    return bytes(text[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def read(path):
    """The entries of a .po file, the header left out."""
    entries, entry, field = [], None, None
    with open(path, encoding="utf-8") as f:
        lines = list(f)
    def finish():
        if entry is not None and entry.msgid != "":
            entries.append(entry)
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line:
            finish()
            entry, field = None, None
            continue
        if entry is None:
            entry = Entry()
            entry.line = number
        if line.startswith("#."):
            entry.notes.append(line[2:].strip())
        elif line.startswith("#,"):
            entry.flags.update(flag.strip() for flag in line[2:].split(","))
        elif line.startswith("#"):
            continue
        elif line.startswith("msgctxt "):
            field, entry.context = "context", unquote(line[8:])
        elif line.startswith("msgid "):
            field, entry.msgid = "msgid", unquote(line[6:])
        elif line.startswith("msgstr "):
            field, entry.msgstr = "msgstr", unquote(line[7:])
        elif line.startswith('"'):
            if field == "context":
                entry.context += unquote(line)
            else:
                setattr(entry, field, getattr(entry, field) + unquote(line))
    finish()
    return entries


def width(text):
    """Cells on the screen: one a character, a value "%s" none."""
    return len(VALUE.sub("", text))


def budget(entry):
    widths = [int(m.group(1)) for note in entry.notes if (m := WIDTH_NOTE.search(note))]
    return min(widths) if widths else width(entry.msgid)


def faults(entries):
    """What is wrong with each translation, as lines to read."""
    found = []
    for e in entries:
        where = f"line {e.line}: {e.msgid!r}" + (f" ({e.context})" if e.context else "")
        if not e.msgstr or "fuzzy" in e.flags:
            found.append(f"{where}: not translated")
            continue
        if width(e.msgstr) > budget(e):
            found.append(f"{where}: {e.msgstr!r} is {width(e.msgstr)} cells wide, "
                         f"the room is {budget(e)}")
        try:
            e.msgstr.encode("cp437")
        except UnicodeEncodeError as error:
            found.append(f"{where}: {e.msgstr!r} has {e.msgstr[error.start]!r}, "
                         "which code page 437 lacks")
        if VALUE.findall(e.msgid) != VALUE.findall(e.msgstr):
            found.append(f"{where}: {e.msgstr!r} does not keep the values of the Italian")
    return found
