#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the eight man pages (Italian and English, one per program) as man,
# lexgrog and groff read them:
#   - man -l renders the page with no warning (LC_ALL=C.UTF-8, MANWIDTH=80)
#     and no rendered line is wider than the 80 columns;
#   - lexgrog finds the NAME line, and it names the page's own program;
#   - groff -man -ww -z has nothing to say about it;
#   - the source is plain ASCII (other characters as groff escapes), so
#     every reader sees the same text;
#   - the synopsis gives the program, --help and --version.
# Usage: check_pages.sh [directory holding it/ and en/]; without one, the
# directory of this script. Exits 1 on any complaint, 77 when man, lexgrog
# or groff is not installed (Debian: man-db).
set -u

dir=${1:-$(dirname "$0")}
programs=(tunedport hourglass taperport aircoil)
languages=(it en)

for tool in man lexgrog groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_pages: $tool is not installed (Debian package man-db)" >&2
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for language in "${languages[@]}"; do
  for program in "${programs[@]}"; do
    page=$dir/$language/$program.1
    name=$language/$program.1
    if [[ ! -f $page ]]; then
      fail "$name" "missing"
      continue
    fi

    if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page" >"$work/bytes"; then
      fail "$name" "characters outside ASCII: $(head -3 "$work/bytes")"
    fi

    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" \
      >"$work/out" 2>"$work/err"
    status=$?
    if [[ $status -ne 0 || -s $work/err ]]; then
      fail "$name" "man -l (status $status): $(cat "$work/err")"
    fi
    widest=$(LC_ALL=C.UTF-8 wc -L <"$work/out")
    if [[ $widest -gt 80 ]]; then
      fail "$name" "a rendered line is $widest columns wide"
    fi
    for option in --help --version; do
      if ! grep -q -- "^ *$program $option\$" "$work/out"; then
        fail "$name" "the synopsis lacks \"$program $option\""
      fi
    done

    if ! lexgrog "$page" >"$work/lex" 2>&1; then
      fail "$name" "lexgrog: $(cat "$work/lex")"
    elif [[ $(head -1 "$work/lex") != "$page: \"$program - "?* ]]; then
      fail "$name" "lexgrog finds no NAME line for $program: $(cat "$work/lex")"
    fi

    groff -man -Tutf8 -ww -z "$page" 2>"$work/err"
    status=$?
    if [[ $status -ne 0 || -s $work/err ]]; then
      fail "$name" "groff (status $status): $(cat "$work/err")"
    fi
  done
done

if [[ $failures -gt 0 ]]; then
  echo "check_pages: $failures complaint(s)" >&2
  exit 1
fi
echo "check_pages: ${#languages[@]} x ${#programs[@]} pages without warnings"
