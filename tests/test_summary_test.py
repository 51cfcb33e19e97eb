# SPDX-License-Identifier: GPL-3.0-or-later
"""The test command's summary on a small ctest project of its own: a pass,
a failure, a program ctest cannot start, and a skip in each of the suite's
ways (a GoogleTest skip, a unittest case that skips itself, under the skip
expression the suite's Python entries carry, and the exit status 77), each
told with its reason, and the counts line."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE = os.path.dirname(os.path.abspath(__file__))
SUMMARY = os.path.join(SOURCE, "..", "scripts", "test_summary.py")


def python_skip_expression():
    """The skip expression of the suite's Python entries, as CMake text."""
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        found = re.search(r'SKIP_REGULAR_EXPRESSION ("(?:[^"\\]|\\.)*")', f.read())
    assert found, "no SKIP_REGULAR_EXPRESSION in tests/CMakeLists.txt"
    return found.group(1)


CASE = '''\
import unittest


class Case(unittest.TestCase):
    def test_skips(self):
        self.skipTest("needs root, to mount a file system")

    def test_passes(self):
        self.assertTrue(True)
'''

GTEST_SKIP = ("x_test.cpp:3: Skipped\nneeds root, to be other users\n\n"
              "[  SKIPPED ] A.B (0 ms)\n")


class SummaryTest(unittest.TestCase):
    def test_each_outcome_counted_and_each_skip_with_its_reason(self):
        root = tempfile.mkdtemp(prefix="summary-")
        self.addCleanup(shutil.rmtree, root, True)
        with open(os.path.join(root, "case.py"), "w") as f:
            f.write(CASE)
        with open(os.path.join(root, "gtest_skip.txt"), "w") as f:
            f.write(GTEST_SKIP)
        python = sys.executable
        with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
            f.write(textwrap.dedent(f"""\
                cmake_minimum_required(VERSION 3.16)
                project(summary NONE)
                enable_testing()
                add_test(NAME passes COMMAND sh -c "exit 0")
                add_test(NAME fails COMMAND sh -c "exit 1")
                add_test(NAME missing COMMAND {root}/no-such-program)
                add_test(NAME gtest_skip COMMAND cat {root}/gtest_skip.txt)
                set_tests_properties(gtest_skip PROPERTIES
                                     SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
                foreach(case skips passes)
                  add_test(NAME python_${{case}} COMMAND {python} -m unittest -v case.Case.test_${{case}}
                           WORKING_DIRECTORY {root})
                  set_tests_properties(python_${{case}} PROPERTIES
                                       SKIP_REGULAR_EXPRESSION {python_skip_expression()})
                endforeach()
                add_test(NAME status_77 COMMAND sh -c "echo \\"x ... skipped 'cupsd cannot start'\\"; exit 77")
                set_tests_properties(status_77 PROPERTIES SKIP_RETURN_CODE 77)
                """))
        build = os.path.join(root, "build")
        subprocess.run(["cmake", "-S", root, "-B", build], capture_output=True, check=True)
        results = os.path.join(build, "results.xml")
        subprocess.run(["ctest", "--test-dir", build, "--output-junit", results],
                       capture_output=True)
        shown = subprocess.run([python, SUMMARY, results], capture_output=True, text=True)
        self.assertEqual(shown.returncode, 1, shown.stdout + shown.stderr)
        lines = shown.stdout.splitlines()
        self.assertEqual(lines[0], "Skipped tests and their reasons:")
        self.assertEqual([" ".join(line.split()) for line in lines[1:-1]], [
            "gtest_skip needs root, to be other users",
            "python_skips needs root, to mount a file system",
            "status_77 cupsd cannot start",
        ])
        self.assertEqual(lines[-1], "2 passed, 2 failed, 3 skipped")


if __name__ == "__main__":
    unittest.main()
