// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: the least a program on ncursesw
// does to show one full screen. It sets the locale, starts curses as the
// programs do (no echo, keys one by one, the keypad decoded), fills 80 x 25
// with text, shows "premere un tasto per iniziare" and waits for a key.
// With --version it prints one line and ends, as the programs' --version.

#include <clocale>
#include <cstdio>
#include <cstring>

#include <ncurses.h>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("minimal_screen 1.0");
    return 0;
  }
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  for (int row = 0; row < LINES && row < 25; ++row)
    for (int col = 0; col < COLS && col < 80; ++col) mvaddch(row, col, 'a' + (row + col) % 26);
  mvaddstr(12, 25, " premere un tasto per iniziare ");
  refresh();
  getch();
  endwin();
  return 0;
}
