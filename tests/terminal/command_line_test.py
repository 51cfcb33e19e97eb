# SPDX-License-Identifier: GPL-3.0-or-later
"""--help and --version of the four programs: answered on standard output
without a terminal, so without opening the screen; other arguments change
nothing for the calculators (tunedport refuses them: its command line has
tests of its own in tests/tunedport)."""

import subprocess
import unittest

from tmux_harness import program

PROGRAMS = {
    "hourglass": "dopo i risultati R ricomincia",
    "taperport": "dopo i risultati Q termina",
    "aircoil": "dopo i risultati il programma\ntermina da solo",
    "tunedport": "\"fine lavoro\" nel menu principale",
}


def run(name, *args):
    return subprocess.run([program(name), *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, encoding="utf-8", timeout=60)


class CommandLineTest(unittest.TestCase):
    def test_help_and_version(self):
        for name, leaving in PROGRAMS.items():
            with self.subTest(program=name):
                # Other arguments before it are ignored.
                for args in [("--help",), ("qualcosa", "--help")]:
                    shown = run(name, *args)
                    self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                    self.assertTrue(shown.stdout.startswith(f"Uso: {name} [--help | --version]\n"))
                    self.assertIn("Per uscire:", shown.stdout)
                    self.assertIn("Ctrl+C", shown.stdout)
                    self.assertIn(leaving, shown.stdout)
                    self.assertTrue(all(len(line) <= 80 for line in shown.stdout.splitlines()))
                version = run(name, "--version")
                self.assertEqual((version.returncode, version.stderr), (0, ""))
                self.assertRegex(version.stdout, rf"^{name} 1\.0( \(CANALIX v1\.0\))?\n$")

    def test_other_arguments_run_the_program(self):
        # Without a terminal the program that runs refuses at once: the proof
        # that the argument was ignored and the screen was to open.
        for name in PROGRAMS.keys() - {"tunedport"}:
            with self.subTest(program=name):
                ran = run(name, "qualcosa", "-x")
                self.assertEqual(ran.returncode, 1)
                self.assertEqual(ran.stdout, "")
                self.assertIn("va avviato in un terminale", ran.stderr)


if __name__ == "__main__":
    unittest.main()
