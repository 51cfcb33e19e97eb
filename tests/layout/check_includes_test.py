# SPDX-License-Identifier: GPL-3.0-or-later
"""The include checker on small trees of its own: what it lets through and
what it names."""

import os
import tempfile
import unittest

import check_includes

TABLE = """\
common:
platform: common
platform/terminal: common platform
toolkit: common platform
toolkit/demo.cpp: common platform platform/terminal toolkit
shell: common platform toolkit
tests/support/console: common platform
tests/support/program: common platform toolkit shell tests/support/console
tests: common platform toolkit shell tests/support/console tests/support/program
host-headers: unistd.h sys/ filesystem
host-headers-allowed: platform tests
"""


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.table = os.path.join(self.root, "layers.txt")
        with open(self.table, "w", encoding="utf-8") as table:
            table.write(TABLE)
        self.write("common/real.hpp")
        self.write("platform/disk.hpp", '#include "common/real.hpp"', "#include <unistd.h>")
        self.write("toolkit/menu.cpp", '#include "toolkit/menu.hpp"', '#include "platform/disk.hpp"')
        self.write("toolkit/menu.hpp", "#include <string>")
        self.write("shell/errors.hpp", '#include "toolkit/menu.hpp"')
        self.write("tests/support/console/scenario.hpp", '#include "platform/disk.hpp"')
        self.write("tests/support/program/state.hpp", '#include "shell/errors.hpp"')
        self.write("tests/whole_test.cpp", '#include "tests/support/program/state.hpp"')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, *lines):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write("\n".join(("// a file",) + lines) + "\n")

    def faults(self):
        faults, count = check_includes.check(self.root, self.table)
        self.assertGreater(count, 0)
        return faults

    def test_a_tree_that_keeps_the_layers_passes(self):
        self.write("toolkit/menu_test.cpp", '#include "tests/support/console/scenario.hpp"',
                   "#include <filesystem>")
        self.assertEqual(self.faults(), [])

    def test_each_include_against_the_table_is_named_with_its_line(self):
        cases = [
            ("toolkit/menu.cpp", '#include "shell/errors.hpp"',
             'toolkit/menu.cpp:2: includes "shell/errors.hpp" (shell), which a source of toolkit '
             "may not include: the include runs upwards"),
            ("toolkit/menu_test.cpp", '#include "tests/support/program/state.hpp"',
             'toolkit/menu_test.cpp:2: includes "tests/support/program/state.hpp" '
             "(tests/support/program), which a unit test of toolkit may not include: the include "
             "runs upwards"),
            ("toolkit/screen.cpp", '#include "tests/support/console/scenario.hpp"',
             'toolkit/screen.cpp:2: includes "tests/support/console/scenario.hpp" '
             "(tests/support/console), which a source of toolkit may not include: the include "
             "runs upwards"),
            ("tests/support/console/drive.cpp", '#include "toolkit/menu.hpp"',
             'tests/support/console/drive.cpp:2: includes "toolkit/menu.hpp" (toolkit), which a '
             "source of tests/support/console may not include: the include runs upwards"),
            ("toolkit/paths.cpp", "#include <sys/stat.h>",
             "toolkit/paths.cpp:2: includes the host header <sys/stat.h>, which only the "
             "platform may use"),
            ("docs/tool.cpp", "",
             "docs/tool.cpp:1: its folder is not in the table of the layers"),
        ]
        for path, line, fault in cases:
            with self.subTest(path=path):
                self.tearDown()
                self.setUp()
                self.write(path, line)
                self.assertEqual(self.faults(), [fault])

    def test_a_sub_folder_follows_its_own_row(self):
        """The terminal is a row of its own: what may include the platform
        may not include it, unless its row (here one file's) says so, and it
        may include what its own row names."""
        self.write("platform/terminal/console.hpp", '#include "platform/disk.hpp"')
        self.write("toolkit/demo.cpp", '#include "platform/terminal/console.hpp"')
        self.assertEqual(self.faults(), [])
        self.write("toolkit/menu.cpp", '#include "platform/terminal/console.hpp"')
        self.write("platform/terminal/console.cpp", '#include "toolkit/menu.hpp"')
        self.assertEqual(self.faults(), [
            'platform/terminal/console.cpp:2: includes "toolkit/menu.hpp" (toolkit), which a '
            "source of platform/terminal may not include: the include runs upwards",
            'toolkit/menu.cpp:2: includes "platform/terminal/console.hpp" (platform/terminal), '
            "which a source of toolkit may not include: the include runs upwards"])

    def test_an_include_cycle_is_named_once(self):
        self.write("toolkit/menu.hpp", '#include "toolkit/window.hpp"')
        self.write("toolkit/window.hpp", '#include "menu.hpp"')
        self.assertEqual(self.faults(), [
            "toolkit/menu.hpp:1: include cycle: toolkit/menu.hpp -> toolkit/window.hpp -> "
            "toolkit/menu.hpp"])

    def test_an_empty_tree_fails(self):
        empty = os.path.join(self.root, "empty")
        os.mkdir(empty)
        self.assertEqual(check_includes.main(["check_includes.py", empty, self.table]), 1)


if __name__ == "__main__":
    unittest.main()
