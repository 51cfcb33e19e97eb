# Sourced by the build scripts: makes sure the Debian packages the build and
# the tests need are installed. As root it installs what is missing; otherwise
# it prints the apt-get line to run and stops.

# cmake, g++, ninja: the build; gtest/gmock: unit and scenario tests;
# benchmark: the benchmark targets; ncurses: the terminal console;
# tmux, python3: the real-terminal tests and their harness; pkg-config: finding
# ncursesw; libcups2-dev: the printer on the system spooler; cups,
# printer-driver-cups-pdf, poppler-utils: the printing test's own scheduler,
# its PDF queue and reading the PDF back.
SUITE_PACKAGES=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev tmux python3 libcups2-dev cups printer-driver-cups-pdf poppler-utils)

suite_missing_packages() {
  local p
  for p in "${SUITE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      printf '%s\n' "$p"
  done
}

suite_ensure_packages() {
  local missing
  mapfile -t missing < <(suite_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
