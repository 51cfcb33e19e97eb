# SPDX-License-Identifier: GPL-3.0-or-later
"""What `cmake --install` and the Debian package put on a system.

    install_test.py prefix|package <build directory> <source directory>

prefix: installs the build into a temporary prefix and checks every file
there, its mode, the four programs started from it with --version away from
the build tree, and each man page rendered by man and read by lexgrog
without a warning. package: makes the .deb of the same build with CPack and
checks its files, their owners and modes, its Depends and its Recommends.
Exits 77 (skipped) only when a tool the part needs is not installed."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = ("tunedport", "hourglass", "taperport", "aircoil")
PACKAGE = "tunedport"
VERSION = "1.0"
SKIP = 77
# The colour definition file to copy into tunedport's start-up directory.
EXAMPLE = "examples/CANA10.DEF"


def expected_files(source, with_licence):
    """The files under the prefix, each with its mode."""
    files = {f"bin/{p}": 0o755 for p in PROGRAMS}
    doc = f"share/doc/{PACKAGE}"
    for name in ("README", "copyright", "changelog.gz") + (("COPYING",) if with_licence else ()):
        files[f"{doc}/{name}"] = 0o644
    files[f"{doc}/{EXAMPLE}"] = 0o644
    files.update({page: 0o644 for page in man_pages(source)})
    files["share/locale/en/LC_MESSAGES/tunedport.mo"] = 0o644
    return files


def man_pages(source):
    """Every program's page in both languages once the manual is written."""
    if not os.path.isdir(os.path.join(source, "docs", "man")):
        print("docs/man does not exist yet: no man pages expected")
        return []
    return [f"share/man/{sub}man1/{p}.1.gz" for sub in ("it/", "") for p in PROGRAMS]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)


def check_prefix(build, source):
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        prefix = os.path.join(temp, "prefix")
        result = run(["cmake", "--install", build, "--prefix", prefix])
        if result.returncode != 0:
            return [f"cmake --install failed:\n{result.stdout}{result.stderr}"]
        found = {}
        for folder, dirs, names in os.walk(prefix):
            for d in dirs:
                mode = os.stat(os.path.join(folder, d)).st_mode & 0o7777
                if mode != 0o755:
                    failures.append(f"directory {os.path.relpath(os.path.join(folder, d), prefix)}: mode {mode:o}")
            for n in names:
                path = os.path.join(folder, n)
                found[os.path.relpath(path, prefix)] = os.lstat(path).st_mode & 0o7777
        wanted = expected_files(source, with_licence=True)
        for name in sorted(set(wanted) - set(found)):
            failures.append(f"not installed: {name}")
        for name in sorted(set(found) - set(wanted)):
            failures.append(f"installed but not expected: {name}")
        for name in sorted(set(found) & set(wanted)):
            if found[name] != wanted[name]:
                failures.append(f"{name}: mode {found[name]:o}, expected {wanted[name]:o}")
        if failures:
            return failures

        # The programs from the prefix only: another directory, no variable
        # of the tests, the build tree out of reach by name.
        env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TERM": "xterm"}
        for p in PROGRAMS:
            program = os.path.join(prefix, "bin", p)
            result = run([program, "--version"], cwd=temp, env=env)
            if result.returncode != 0 or not result.stdout.startswith(f"{p} {VERSION}"):
                failures.append(f"{p} --version: status {result.returncode}, "
                                f"output {result.stdout!r} {result.stderr!r}")
            # The program finds the installed catalogue beside its bin/:
            # its usage in English where the environment names English.
            result = run([program, "--help"], cwd=temp, env=dict(env, LANGUAGE="en"))
            if result.returncode != 0 or not result.stdout.startswith(f"Usage: {p}"):
                failures.append(f"{p} --help in English: status {result.returncode}, "
                                f"output {result.stdout[:60]!r} {result.stderr!r}")
            if shutil.which("readelf"):
                dynamic = run(["readelf", "-d", program]).stdout
                if re.search(r"R(UN)?PATH", dynamic):
                    failures.append(f"{p} keeps a run path: {dynamic}")

        # The English catalogue is the one the build compiled, and it reads
        # back through gettext from the prefix's locale folder.
        result = run(["gettext", "-d", "tunedport", "fine lavoro             "],
                     env=dict(env, TEXTDOMAINDIR=os.path.join(prefix, "share", "locale"),
                              LANGUAGE="en"))
        if result.stdout.strip() != "quit":
            failures.append(f"the installed catalogue gives {result.stdout!r} {result.stderr!r}")

        with open(os.path.join(source, "packaging", "copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        if "/usr/share/common-licenses/GPL-3" not in copyright_text or \
                not copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
            failures.append("copyright is no machine-readable file pointing to the system's GPL")

        with open(os.path.join(prefix, "share", "doc", PACKAGE, EXAMPLE), "rb") as f, \
                open(os.path.join(source, "packaging", EXAMPLE), "rb") as g:
            if f.read() != g.read():
                failures.append(f"{EXAMPLE} is not the repository's")

        for page in man_pages(source):
            failures += check_page(os.path.join(prefix, page), env)
    return failures


def check_page(page, env):
    """The page is gzip -9n (no name, no time stamp), man renders it without
    a warning, and lexgrog finds its NAME line."""
    failures = []
    with open(page, "rb") as f:
        header = f.read(10)
    if header[:2] != b"\x1f\x8b" or header[4:8] != b"\0\0\0\0" or header[3] & 0x08:
        failures.append(f"{page}: not compressed by gzip -n")
    if not shutil.which("man"):
        return failures + ["man is not installed (man-db)"]
    program = os.path.basename(page).split(".")[0]
    result = run(["man", "--warnings", "-l", page],
                 env=dict(env, MANWIDTH="80", MANPAGER="cat", PAGER="cat"))
    if result.returncode != 0 or result.stderr or program not in result.stdout:
        failures.append(f"man -l {page}: status {result.returncode}, "
                        f"warnings {result.stderr!r}, {len(result.stdout)} characters")
    result = run(["lexgrog", page], env=env)
    if result.returncode != 0 or f"{program} -" not in result.stdout:
        failures.append(f"lexgrog {page}: {result.stdout!r} {result.stderr!r}")
    return failures


def check_package(build, source):
    missing = [tool for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "file") if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (dpkg-dev, file)")
        sys.exit(SKIP)
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        result = run(["cpack", "-G", "DEB", "-B", temp, "--config",
                      os.path.join(build, "CPackConfig.cmake")], cwd=temp)
        debs = [n for n in os.listdir(temp) if n.endswith(".deb")]
        if result.returncode != 0 or len(debs) != 1:
            return [f"cpack failed ({debs}):\n{result.stdout}{result.stderr}"]
        deb = os.path.join(temp, debs[0])

        fields = {f: run(["dpkg-deb", "-f", deb, f]).stdout.strip()
                  for f in ("Package", "Version", "Section", "Priority", "Maintainer", "Depends",
                            "Recommends")}
        if (fields["Package"], fields["Version"]) != (PACKAGE, VERSION) or not all(fields.values()):
            failures.append(f"control fields: {fields}")
        depends = {re.match(r"[\w.+-]+", d.strip()).group(0): d.strip()
                   for d in fields["Depends"].split(",") if d.strip()}
        for needed in ("libc6", "libncursesw6"):
            if needed not in depends:
                failures.append(f"Depends lacks {needed}: {fields['Depends']}")
        # The print library is loaded at the first print, cairo at the first
        # drawing: a system without them still runs the programs, so they are
        # recommended, never depended on.
        for library, name in (("libcups", "print library"), ("libcairo", "drawing library")):
            if re.search(rf"\b{library}", fields["Depends"]):
                failures.append(f"Depends names the {name}: {fields['Depends']}")
        recommends = [r.strip() for r in fields["Recommends"].split(",")]
        for library in ("libcups2", "libcairo2"):
            if not any(re.match(rf"{library}( \(>= [\d.]+\))?$", r) for r in recommends):
                failures.append(f"Recommends lacks {library}: {fields['Recommends']}")
        # The drawings' labels are set in DejaVu Sans; without it fontconfig
        # takes another font.
        if "fonts-dejavu-core" not in recommends:
            failures.append(f"Recommends lacks fonts-dejavu-core: {fields['Recommends']}")
        allowed = re.compile(r"(libc6|libncursesw6|libtinfo6|libstdc\+\+6|libgcc-s1"
                             r"|libasan\d+|libubsan\d+)$")
        for name in depends:
            if not allowed.match(name):
                failures.append(f"Depends names {depends[name]}, which the programs do not need")

        listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
        files = {}
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            path = path[len("./"):]
            if owner != "root/root":
                failures.append(f"{path}: owner {owner}")
            if mode.startswith("d"):
                if mode != "drwxr-xr-x":
                    failures.append(f"{path}: mode {mode}")
                continue
            files[path] = mode
        wanted = {f"usr/{name}": ("-rwxr-xr-x" if mode == 0o755 else "-rw-r--r--")
                  for name, mode in expected_files(source, with_licence=False).items()}
        if files != wanted:
            failures.append("package files differ:\n  missing: "
                            f"{sorted(set(wanted) - set(files))}\n  extra: {sorted(set(files) - set(wanted))}\n"
                            f"  modes: {sorted((p, files[p]) for p in set(files) & set(wanted) if files[p] != wanted[p])}")
    return failures


# The parts, each a ctest entry of its own (found here by the registration).
PARTS = {"prefix": check_prefix, "package": check_package}


def main():
    part, build, source = sys.argv[1:4]
    failures = PARTS[part](build, source)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"install.{part}: every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
