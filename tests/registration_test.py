# SPDX-License-Identifier: GPL-3.0-or-later
"""No Python test is left out of ctest: the suite's own registration checked
against what ctest lists for this build, and the check itself shown to catch
a test method nobody registered, and to refuse to pass on nothing."""

import json
import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

import registration

SOURCE = os.path.dirname(os.path.abspath(__file__))


def unittest_entry(folder, *args):
    """A ctest entry as `ctest --show-only=json-v1` gives it: unittest run in
    `folder`."""
    return {"name": "x", "command": ["python3", "-m", "unittest", "-v", *args],
            "properties": [{"name": "WORKING_DIRECTORY", "value": folder}]}


def script_entry(script, *args):
    return {"name": "x", "command": ["python3", script, *args], "properties": []}


class RegistrationTest(unittest.TestCase):
    def test_every_test_of_the_suite_is_an_entry_of_this_build(self):
        listed = subprocess.run([os.environ["SUITE_CTEST"], "--test-dir", os.environ["SUITE_BUILD"],
                                 "--show-only=json-v1"], capture_output=True, text=True, check=True)
        missing = registration.unregistered(SOURCE, json.loads(listed.stdout))
        self.assertFalse(missing, "no ctest entry runs these (a build configures again after a "
                                  "test file changes):\n" + "\n".join(missing))

    def make_tree(self, files):
        """A source tree of its own: {relative path: text}."""
        root = tempfile.mkdtemp(prefix="registration-")
        self.addCleanup(shutil.rmtree, root, True)
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(textwrap.dedent(text))
        return root

    def test_a_method_nobody_registered_is_named(self):
        root = self.make_tree({
            "a/base_case.py": """
                import unittest
                class BaseCase(unittest.TestCase):
                    def test_from_the_base(self): pass
                """,
            "a/one_test.py": """
                from base_case import BaseCase
                class OneTest(BaseCase):
                    def test_registered(self): pass
                    def test_added_later(self): pass
                    def helper(self): pass
                """,
            "b/by_class_test.py": """
                import unittest
                class ByClass(unittest.TestCase):
                    def test_any(self): pass
                class Forgotten(unittest.TestCase):
                    def test_other(self): pass
                PARTS = {"first": None, "second": None}
                """,
            # Named as a test, but nothing in it a runner would find.
            "b/helpers_test.py": "def test_alone(): pass\n",
        })
        a, b = os.path.join(root, "a"), os.path.join(root, "b")
        script = os.path.join(b, "by_class_test.py")
        entries = {"tests": [
            unittest_entry(a, "one_test.OneTest.test_registered"),
            # The right name in the wrong folder runs nothing.
            unittest_entry(b, "one_test.OneTest.test_added_later"),
            unittest_entry(a, "one_test.OneTest.test_from_the_base"),
            script_entry(script, "ByClass"),
            script_entry(script, "first"),
        ]}
        self.assertEqual(registration.unregistered(root, entries), [
            "a/one_test.py: OneTest.test_added_later",
            "b/by_class_test.py: Forgotten.test_other",
            "b/by_class_test.py: part second",
            "b/helpers_test.py: no test in it",
        ])
        # And the listing that registers them finds every one.
        self.assertEqual([c for c, _ in registration.test_methods(os.path.join(a, "one_test.py"))],
                         ["OneTest.test_from_the_base", "OneTest.test_registered",
                          "OneTest.test_added_later"])
        self.assertEqual([c for c, _ in registration.test_classes(script)], ["ByClass", "Forgotten"])
        self.assertEqual([c for c, _ in registration.parts(script)], ["first", "second"])

    def test_slow_marks_become_a_label(self):
        root = self.make_tree({"marked_test.py": """
            import unittest
            from registration import slow
            class Quick(unittest.TestCase):
                def test_quick(self): pass
                @slow
                def test_long(self): pass
            @slow
            class Long(unittest.TestCase):
                def test_one(self): pass
            """})
        path = os.path.join(root, "marked_test.py")
        self.assertEqual(registration.test_methods(path), [
            ("Quick.test_quick", []), ("Quick.test_long", ["slow"]), ("Long.test_one", ["slow"])])
        self.assertEqual(registration.test_classes(path), [("Quick", ["slow"]), ("Long", ["slow"])])

    def test_nothing_to_check_is_a_failure(self):
        entries = {"tests": [unittest_entry("/", "x")]}
        with self.assertRaisesRegex(AssertionError, "no \\*_test.py file"):
            registration.unregistered(self.make_tree({"a/helper.py": "X = 1\n"}), entries)
        empty = self.make_tree({"a/empty_test.py": "import unittest\n"})
        with self.assertRaisesRegex(AssertionError, "no test found"):
            registration.unregistered(empty, entries)
        with self.assertRaisesRegex(AssertionError, "no ctest entry"):
            registration.unregistered(empty, {"tests": []})


if __name__ == "__main__":
    unittest.main()
