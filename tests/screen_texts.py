# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport's title screen and main menu as the terminal tests look for
them, in one place."""

# The title screen's last row.
TITLE_PROMPT = "premere un tasto  per iniziare"

# The main menu: its frame from row 3, column 9 to row 14, its entries from
# row 4, column 10, and the hints of the status line at columns 1 and 46.
MENU_TITLE = "CONDOTTO DI ACCORDO"
MENU_TOP = "┌──────" + MENU_TITLE + "───────┐"
MENU_BOTTOM = "└" + "─" * 32 + "┘"
MENU_TOP_AT, MENU_BOTTOM_AT = (3, 9), (14, 9)
MENU_HINTS = " ↑  precedente  ↓  successivo"
MENU_SELECT = " Enter  seleziona"
# The entries in a folder without projects: "√" where an entry can be
# chosen, with its hot key.
MENU_AT_START = [
    " √ carica...                    ",
    "   salva...                     ",
    "   visualizza               (v) ",
    "   nuovo nome...                ",
    " √ condotti multipli...     (m) ",
    " √ sezione rettangolare...  (r) ",
    " √ calcolo Fb...            (f) ",
    " √ calcolo lunghezza...     (l) ",
    " √ condotto esponenziale... (e) ",
    " √ fine lavoro              (q) ",
]
MENU_ROW, MENU_COL = 3, 10  # entry n on screen row 3 + n, its text from column 10
