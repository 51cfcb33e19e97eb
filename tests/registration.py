# SPDX-License-Identifier: GPL-3.0-or-later
"""How the Python tests become ctest entries, found rather than listed by hand.

    registration.py methods FILE    one line per test method: Class.method
    registration.py classes FILE    one line per class with test methods
    registration.py parts FILE      one line per key of the file's PARTS
    registration.py unregistered SOURCE CTEST_JSON
                                    every test of SOURCE/**/*_test.py that no
                                    ctest entry runs; exit status 1 if any, or
                                    if no test or no entry is found at all

Each listed line is the case, then the labels its marks ask for ("slow").
The first three read the file's syntax only: nothing is imported, so
configuring the build runs no test code. The last one asks unittest itself
which tests each file holds, so it does not share the listing's blind spots.
"""

import ast
import glob
import importlib
import json
import os
import sys
import unittest


def slow(test):
    """Marks a test method or a whole test class that takes more than about
    ten seconds alone: its ctest entries carry the label "slow" as well, and
    a quick run leaves them out. Only the registration reads the mark."""
    return test


def _marked_slow(node):
    for decorator in node.decorator_list:
        name = decorator.attr if isinstance(decorator, ast.Attribute) else getattr(decorator, "id", "")
        if name == "slow":
            return True
    return False


def _base_name(base):
    """"TestCase" for unittest.TestCase, "ProcedureCase" for ProcedureCase."""
    if isinstance(base, ast.Attribute):
        return base.attr
    return getattr(base, "id", None)


class _Module:
    """The classes of one test file and of the files of its folder it
    imports classes from (a test class may take its tests from a base class
    defined there)."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.tree = ast.parse(f.read(), path)
        self.classes = {n.name: n for n in self.tree.body if isinstance(n, ast.ClassDef)}
        self.imported = {}
        folder = os.path.dirname(path)
        for node in self.tree.body:
            if isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                sibling = os.path.join(folder, node.module + ".py")
                if os.path.exists(sibling):
                    for alias in node.names:
                        self.imported[alias.asname or alias.name] = (sibling, alias.name)

    def resolve(self, name, seen):
        """The class called `name` here, with the module that defines it."""
        if name in self.classes:
            return self, self.classes[name]
        if name in self.imported and name not in seen:
            path, real = self.imported[name]
            return _Module(path).resolve(real, seen | {name})
        return None, None


def _is_test_case(module, node, seen=frozenset()):
    for base in node.bases:
        name = _base_name(base)
        if name == "TestCase":
            return True
        owner, cls = module.resolve(name, seen) if name else (None, None)
        if cls is not None and name not in seen and _is_test_case(owner, cls, seen | {name}):
            return True
    return False


def _methods(module, node, seen=frozenset()):
    """The test methods of a class, its bases' first (as unittest finds them:
    a method of the class itself hides one of the same name in a base)."""
    found = {}
    for base in node.bases:
        name = _base_name(base)
        owner, cls = module.resolve(name, seen) if name else (None, None)
        if cls is not None and name not in seen:
            found.update(_methods(owner, cls, seen | {name}))
    for item in node.body:
        if isinstance(item, (ast.FunctionDef, ast.AsyncFunctionDef)):
            if item.name.startswith("test"):
                found[item.name] = _marked_slow(item)
            else:
                found.pop(item.name, None)
    return found


def test_methods(path):
    """(Class.method, labels) for every test method of the file's test
    classes, in the file's order."""
    module = _Module(path)
    cases = []
    for node in module.classes.values():
        if not _is_test_case(module, node):
            continue
        class_slow = _marked_slow(node)
        for method, method_slow in _methods(module, node).items():
            cases.append((f"{node.name}.{method}", ["slow"] if class_slow or method_slow else []))
    return cases


def test_classes(path):
    """(Class, labels) for every test class of the file that has tests."""
    by_class = {}
    for case, labels in test_methods(path):
        name = case.split(".")[0]
        by_class.setdefault(name, set()).update(labels)
    return [(name, sorted(labels)) for name, labels in by_class.items()]


def parts(path):
    """(part, []) for every key of the file's PARTS table, a dictionary of
    string keys at the top of the file."""
    module = _Module(path)
    for node in module.tree.body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", None) == "PARTS"
                                                for t in node.targets):
            if not isinstance(node.value, ast.Dict):
                raise SystemExit(f"{path}: PARTS is no dictionary")
            return [(key.value, []) for key in node.value.keys
                    if isinstance(key, ast.Constant) and isinstance(key.value, str)]
    raise SystemExit(f"{path}: no PARTS table")


# -- the check ----------------------------------------------------------------

def _loaded_tests(path):
    """The ids unittest gives the tests of the classes a file defines
    ("module.Class.method"), imported from its own folder as ctest runs it;
    and its PARTS, if any."""
    folder, name = os.path.split(os.path.abspath(path))
    module_name = name[:-3]
    sys.path.insert(0, folder)
    try:
        module = importlib.import_module(module_name)
    finally:
        sys.path.remove(folder)

    def flatten(suite):
        for item in suite:
            if isinstance(item, unittest.TestSuite):
                yield from flatten(item)
            # A test class imported from another file is that file's.
            elif type(item).__module__ == module_name:
                yield item.id()
    ids = list(flatten(unittest.defaultTestLoader.loadTestsFromModule(module)))
    return ids, sorted(getattr(module, "PARTS", {}))


def _entries(ctest_json):
    """(command, working directory) of every entry of `ctest --show-only=json-v1`."""
    entries = []
    for test in ctest_json.get("tests", []):
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        entries.append((test.get("command") or [], properties.get("WORKING_DIRECTORY", "")))
    return entries


def _runs(entry, path, qualified, plain):
    """Whether the entry runs the file `path` with one of the names as an
    argument: through "python -m unittest" in the file's folder with a
    `qualified` one (module.Class.method, module.Class), or as the script
    itself with a `plain` one (Class, Class.method, a part)."""
    command, directory = entry
    folder = os.path.dirname(os.path.abspath(path))
    if "-m" in command and "unittest" in command and os.path.abspath(directory or ".") == folder:
        return bool(set(qualified) & set(command))
    as_script = any(os.path.abspath(arg) == os.path.abspath(path) for arg in command
                    if arg.endswith(".py"))
    return as_script and bool(set(plain) & set(command))


def unregistered(source, ctest_json):
    """Every test of source/**/*_test.py that no ctest entry runs, and every
    such file without a test, as "file: what" texts. Raises AssertionError
    when there is nothing to check: no test file, no test in any, or no
    ctest entry."""
    files = sorted(glob.glob(os.path.join(source, "**", "*_test.py"), recursive=True))
    assert files, f"no *_test.py file under {source}"
    entries = _entries(ctest_json)
    assert entries, "no ctest entry at all"
    missing, found = [], 0
    for path in files:
        module = os.path.basename(path)[:-3]
        ids, part_names = _loaded_tests(path)
        found += len(ids) + len(part_names)
        if not ids and not part_names:
            # Nothing ctest could run from it, found or not.
            missing.append(f"{os.path.relpath(path, source)}: no test in it")
        for test_id in ids:
            _, cls, method = test_id.rsplit(".", 2)
            qualified = [test_id, f"{module}.{cls}", module]
            if not any(_runs(e, path, qualified, [cls, f"{cls}.{method}"]) for e in entries):
                missing.append(f"{os.path.relpath(path, source)}: {cls}.{method}")
        for part in part_names:
            if not any(_runs(e, path, [], [part]) for e in entries):
                missing.append(f"{os.path.relpath(path, source)}: part {part}")
    assert found, f"no test found in {len(files)} test files"
    return missing


def main(argv):
    if len(argv) == 3 and argv[1] in ("methods", "classes", "parts"):
        listing = {"methods": test_methods, "classes": test_classes, "parts": parts}[argv[1]]
        for case, labels in listing(argv[2]):
            print(" ".join([case, *labels]))
        return 0
    if len(argv) == 4 and argv[1] == "unregistered":
        with open(argv[3], encoding="utf-8") as f:
            missing = unregistered(argv[2], json.load(f))
        for line in missing:
            print("not registered:", line)
        return 1 if missing else 0
    print(__doc__, file=sys.stderr)
    return 64


if __name__ == "__main__":
    sys.exit(main(sys.argv))
