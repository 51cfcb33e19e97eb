# SPDX-License-Identifier: GPL-3.0-or-later
"""-h of the four programs: the same usage text as --help, answered without
a terminal, and the text names both spellings."""

import subprocess
import unittest

from tmux_harness import program

PROGRAMS = ("tunedport", "hourglass", "taperport", "aircoil")


def run(name, *args):
    return subprocess.run([program(name), *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, encoding="utf-8", timeout=60)


class ShortHelpTest(unittest.TestCase):
    def test_dash_h_is_help(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                helped = run(name, "--help")
                for args in [("-h",), ("qualcosa", "-h"), ("-h", "--version")]:
                    shown = run(name, *args)
                    self.assertEqual((shown.returncode, shown.stderr), (0, ""), args)
                    self.assertEqual(shown.stdout, helped.stdout, args)
                self.assertIn("  -h, --help  ", helped.stdout)


if __name__ == "__main__":
    unittest.main()
