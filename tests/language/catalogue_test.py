# SPDX-License-Identifier: GPL-3.0-or-later
"""The English catalogue: complete, valid for msgfmt, and every translation
inside the cells of its Italian text."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import catalogue

ROOT = pathlib.Path(__file__).resolve().parents[2]
ENGLISH = ROOT / "po" / "en.po"


class CatalogueTest(unittest.TestCase):
    def test_msgfmt_accepts_the_catalogue(self):
        done = subprocess.run(["msgfmt", "--check", "-o", os.devnull, str(ENGLISH)],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_every_marked_text_has_its_translation(self):
        with tempfile.TemporaryDirectory() as folder:
            template = pathlib.Path(folder) / "tunedport.pot"
            subprocess.run([sys.executable, str(ROOT / "po" / "extract.py"), str(template)],
                           check=True, capture_output=True)
            marked = {e.key() for e in catalogue.read(template)}
        translated = {e.key() for e in catalogue.read(ENGLISH) if e.msgstr}
        missing = sorted(marked - translated, key=lambda k: (k[0] or "", k[1]))
        self.assertEqual(missing, [], "texts marked in the code without an English one "
                         "(build the target pot, then translate po/en.po)")

    def test_every_translation_fits_its_cells(self):
        self.assertEqual(catalogue.faults(catalogue.read(ENGLISH)), [])

    def test_the_rules_catch_what_does_not_fit(self):
        fixture = (
            'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
            'msgid "velocità"\nmsgstr "airspeed"\n\n'          # 8 cells in 8: fits
            'msgid "fine lavoro"\nmsgstr "end of work!"\n\n'    # 12 cells in 11
            '#. TRANSLATORS: width 30\nmsgid "da %s a %s"\nmsgstr "allowed from %s to %s"\n\n'
            'msgid "OK ?"\nmsgstr "OK”"\n\n'                    # a typographic quote
            'msgid "valori %s"\nmsgstr "values"\n\n'            # the value lost
            'msgid "carica"\nmsgstr ""\n'                       # not translated
        )
        with tempfile.NamedTemporaryFile("w", suffix=".po", encoding="utf-8") as f:
            f.write(fixture)
            f.flush()
            found = catalogue.faults(catalogue.read(f.name))
        self.assertEqual(len(found), 4, "\n".join(found))
        self.assertIn("'end of work!' is 12 cells wide, the room is 11", found[0])
        self.assertIn("'OK ?': 'OK”' has '”', which code page 437 lacks", found[1])
        self.assertIn("'valori %s': 'values' does not keep the values", found[2])
        self.assertIn("'carica': not translated", found[3])


if __name__ == "__main__":
    unittest.main()
