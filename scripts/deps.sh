# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: makes sure the Debian packages a command
# needs are installed. As root it installs what is missing; otherwise it
# prints the line to run as root and stops.

# Building and running the programs: cmake, g++, ninja-build: the build;
# pkg-config, libncurses-dev: the terminal console (ncursesw); libcups2-dev:
# tunedport's printer on the system spooler; libcairo2-dev: the full-size
# drawings of the flared duct (PDF); fonts-dejavu-core: the font of their
# labels. Their run-time libraries come with them. libcli11-dev,
# nlohmann-json3-dev: tunedport's command line, its arguments and its JSON
# (header-only: nothing at run time). gettext: msgfmt compiles the English
# catalogue, xgettext extracts the texts (the C library reads the catalogue).
SUITE_BUILD_PACKAGES=(cmake g++ ninja-build pkg-config libncurses-dev libcups2-dev libcairo2-dev
  fonts-dejavu-core libcli11-dev nlohmann-json3-dev gettext)

# The Debian package (scripts/package): dpkg-dev: dpkg-shlibdeps, which finds
# the package's dependencies, and dpkg-buildflags; file: CPack's test for
# the programs it gives to dpkg-shlibdeps.
SUITE_PACKAGE_PACKAGES=(dpkg-dev file)

# The tests only: libgtest-dev, libgmock-dev: unit and scenario tests;
# libbenchmark-dev: the benchmark targets; tmux, python3: the real-terminal
# tests and their harness; cups, printer-driver-cups-pdf, poppler-utils: the
# printing test's own scheduler, its PDF queue and reading the PDF back
# (poppler-utils also reads the drawings back: pages, text, pixels);
# man-db: the installation test renders the installed man pages; the
# package's tools as well, for its test of the package.
SUITE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev tmux python3 cups
  printer-driver-cups-pdf poppler-utils man-db "${SUITE_PACKAGE_PACKAGES[@]}")

# suite_missing_packages <package>...: those of them not installed.
suite_missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      printf '%s\n' "$p"
  done
}

# suite_ensure_packages build|test|package: the packages to build and run
# the programs, and for "test" or "package" those of the tests or of the
# Debian package as well.
suite_ensure_packages() {
  local wanted=("${SUITE_BUILD_PACKAGES[@]}") missing
  case "${1:-build}" in
    test) wanted+=("${SUITE_TEST_PACKAGES[@]}") ;;
    package) wanted+=("${SUITE_PACKAGE_PACKAGES[@]}") ;;
  esac
  mapfile -t missing < <(suite_missing_packages "${wanted[@]}")
  [ "${#missing[@]}" -eq 0 ] && return 0
  local install="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $install -qq
  else
    echo "Missing Debian packages. Install them as root (for example with su -c, or" >&2
    echo "with sudo where it is set up) and start again:" >&2
    echo "  apt-get update && $install" >&2
    exit 1
  fi
}
