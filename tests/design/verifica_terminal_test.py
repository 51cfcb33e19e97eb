# SPDX-License-Identifier: GPL-3.0-or-later
"""The verifica in a real terminal (tmux), at 80 x 25 and at 80 x 24, typed
at as a user would with a woofer of 170 mm and 5 mm: V on the results of
"calcolo Fb...", "calcolo lunghezza...", "condotti multipli..." and
"condotto esponenziale...", every line of the VERIFICA window over the
result and back, its keys on the status line, the woofer kept for the run;
then the flared duct corrected with C, saved with "salva..." and loaded
back with "carica...", its stack still within its error."""

import os
import unittest

from procedure_support import DEFINITIONS, RESULT, WINDOW
from screen_texts import MENU_TOP, MENU_TOP_AT
from tunedport_fixture import start_at_menu

# The VERIFICA window at row 4, column 12; its lines from column 14.
TOP, TEXT_COL = 4, 14
FD = "Accordo del condotto              [Hz] Fd  :"
SV = "Sezione minima del condotto      [cm²] Sv  :"
VA = "Velocità massima dell'aria       [m/s] Va  :"
VA_C = "Velocità rispetto al suono         [%] Va/c:"
F1 = "Prima risonanza del condotto      [Hz] F1  :"
FC = "Accordo del condotto costruito    [Hz] Fc  :"
EC = "Errore del condotto costruito      [%] Ec  :"
VD = "Volume occupato dal condotto     [dmc] Vd  :"
FN = "Accordo se Vb include il condotto [Hz] Fn  :"
AMIN = "Larghezza minima corretta         [mm] AMin:"
PANELS = "Numero dei pannelli                    NPan:"
ACCEPTABLE = "velocità accettabile"
RESULT_HINTS = " V  verifica                                  P  stampa             ESC  uscita"
# The VERIFICA's own keys in columns 1 to 45: C where there is a
# correction, T, M, W.
KEYS = " C corregge T condizioni M misura W potenza".ljust(45)
NO_CORRECTION = (" " * 11 + " T condizioni M misura W potenza").ljust(45)


def verifica(fd, sv, va, va_c, f1, fc, ec=None):
    lines = [FD + fd, SV + sv, VA + va, VA_C + va_c, ACCEPTABLE, F1 + f1, FC + fc]
    return lines + ([EC + ec] if ec else [])


# Each procedure: its key, the values typed into its form, the section
# table of "calcolo Fb..." (cells in order, Tab between them), a text of its
# result window, the verifica's lines and its keys.
PROCEDURES = [
    ("f", ["50", "2"], ["50", "100", "80", "60"], "SEZIONI MULTIPLE",
     verifica("  26.68", "  19.63", "   9.69", "   2.81", " 800.46", "  27.35"), NO_CORRECTION),
    ("l", ["30", "30", "2", "300", "50", "100", "0.5"], [], "LUNGHEZZA SEZIONI",
     verifica("  30.01", "  19.63", "  10.90", "   3.16", " 473.68", "  30.76", "   2.54"), KEYS),
    ("m", ["50", "35", "100", "50"], [], "CONDOTTI MULTIPLI",
     verifica("  35.00", "  78.54", "   3.18", "   0.92", " 502.14", "  37.11", "   6.03"), KEYS),
]
FLARED = ["50", "30", "300", "1", "100", "200", "10", "1"]
FLARED_LINES = verifica("  30.00", "  41.50", "   5.15", "   1.50", " 395.51", "  33.71",
                        "  12.36") + [VD + "   6.00", FN + "  35.93"]
CORRECTED = [AMIN + "  28.98", PANELS + "  18", FC + "  30.05", EC + "   0.15", VA + "   7.39",
             VA_C + "   2.15", ACCEPTABLE]


class VerificaTerminalTest(unittest.TestCase):
    def start(self, height):
        start_at_menu(self, definitions=DEFINITIONS, height=height, end_mark=True,
                      prefix="tunedport-verifica-")
        self.height = height
        self.wait_at([(*MENU_TOP_AT, MENU_TOP)], "the main menu")

    def row(self, rows, row):
        """Screen row `row` of a capture: row 25 is the terminal's last."""
        return rows[self.height - 1] if row == 25 else rows[row - 1]

    def wait_at(self, expected, what):
        """Waits until every (screen row, column, text) shows, in one capture."""
        def there(rows):
            for row, col, text in expected:
                line = self.row(rows, row)
                self.assertEqual(line[col - 1:col - 1 + len(text)], text,
                                 f"row {row}, column {col}:\n" + "\n".join(rows))
        return self.t.wait_screen(there, what=what)

    def type_fields(self, values, last="Enter", between="Down"):
        for i, value in enumerate(values):
            self.t.send_keys("C-Home")
            self.t.send_text(value)
            self.t.send_keys(between if i + 1 < len(values) else last)

    def open_verifica(self, lines, typed=True):
        """V, the woofer's form (typed, or Enter on the values kept), and
        the VERIFICA window with `lines`; returns its screen."""
        self.t.send_text("v")
        self.wait_at([(9, 14, "┌" + "─" * 17 + "DATI DEL WOOFER")], "the woofer's form")
        if typed:
            self.type_fields(["170", "5"])
        else:
            self.wait_at([(11, 16, "Diametro effettivo del cono   [mm] Dd  :170"),
                          (13, 16, "Escursione lineare massima    [mm] Xmax:   5.00")],
                         "the woofer kept")
            self.t.send_keys("Enter")
        return self.wait_at([(TOP, 12, "┌" + "─" * 23 + "VERIFICA"),
                             (TOP + 1, TEXT_COL, "Progetto :"),
                             *((TOP + 2 + i, TEXT_COL, text) for i, text in enumerate(lines)),
                             (TOP + 2 + len(lines), 12, "└" + "─" * 54 + "┘")], "the verifica")

    def check_procedures(self, height):
        self.start(height)
        for n, (key, form, table, title, lines, keys) in enumerate(PROCEDURES):
            with self.subTest(procedure=title):
                self.t.send_text(key)
                self.t.wait_for("ESC  uscita")
                self.type_fields(form)
                if table:
                    self.t.wait_for("CALCOLO Fb: dimensioni condotto")
                    self.type_fields(table, between="Tab")
                result = self.wait_at([(25, 1, RESULT_HINTS)], "the result")
                self.assertIn(title, "\n".join(result))
                screen = self.open_verifica(lines, typed=n == 0)
                # Labels in the window's colours, values in the result's.
                cells = screen.cells[TOP + 1][TEXT_COL - 1:TEXT_COL + 50]
                self.assertEqual({(c.fg, c.bg) for c in cells[:44]}, {WINDOW})
                self.assertEqual({(c.fg, c.bg) for c in cells[45:]}, {RESULT})
                self.wait_at([(25, 1, keys + " P  stampa             ESC  uscita")],
                             "the verifica's status line")
                # A key closes it: the result as it was, its loop going on.
                self.t.send_keys("Escape")
                back = self.wait_at([(25, 1, RESULT_HINTS)], "the result again")
                self.assertEqual(list(back)[:23], list(result)[:23])
                self.t.send_keys("Escape")
                self.t.wait_gone(title)
                self.wait_at([(*MENU_TOP_AT, MENU_TOP)], "the menu")

    def test_procedures_80x25(self):
        self.check_procedures(25)

    def test_procedures_80x24(self):
        self.check_procedures(24)

    def check_correction(self, height):
        self.start(height)
        self.t.send_text("e")
        self.t.wait_for("Spessore dei pannelli")
        self.type_fields(FLARED)
        self.wait_at([(9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:  30.00"),
                      (25, 1, RESULT_HINTS)], "the first result")
        self.open_verifica(FLARED_LINES)
        self.wait_at([(25, 1, KEYS + " P  stampa")], "C on the status line")

        self.t.send_text("c")
        self.wait_at([(5, 12, "┌" + "─" * 23 + "VERIFICA"),
                      *((7 + i, TEXT_COL, text) for i, text in enumerate(CORRECTED)),
                      (25, 1, "sostituire il progetto ?")], "the correction and its question")
        # The question right below the window, its verdict the line above.
        self.wait_at([(15, 31, "┌──────OK ?──────┐")], "the question")
        self.t.send_text("s")
        self.wait_at([(9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:  30.05"),
                      (13, 12, "Larghezza minima  del condotto   [mm] AMin:  28.98"),
                      (25, 1, RESULT_HINTS)], "the corrected first result")
        self.t.send_keys("Escape")
        self.t.wait_for("Altezza pannelli [mm]: 100")
        self.t.send_keys("Escape")
        self.t.wait_gone("Altezza pannelli")

        # Saved under a name of its own, then loaded back.
        self.t.send_keys("Home", "Down", "Enter")  # "salva..."
        # The definition file's DataDir is no folder here: the test's own
        # folder typed in full.
        typed = "C:" + self.dir.replace("/", "\\") + "\\corretto"
        self.wait_at([(25, 1, "Nome file |")], "the name line")
        self.type_fields([typed])
        self.t.wait_until(lambda: "CORRETTO.CNX" in os.listdir(self.dir), what="CORRETTO.CNX")
        self.wait_at([(*MENU_TOP_AT, MENU_TOP)], "the menu")
        self.t.send_keys("Home", "Enter")  # "carica..."
        self.t.wait_for("CARICA PROGETTO |")
        self.wait_at([(25, 1, "Nome file |")], "the name line")
        self.type_fields([typed])
        loaded = self.wait_at([(6, 12, "Progetto :"),
                               (9, 12, "Frequenza di risonanza calcolata [Hz] Fcal:  30.05"),
                               (13, 12, "Larghezza minima  del condotto   [mm] AMin:  28.98"),
                               # After a load the program shows no Esc hint.
                               (25, 1, RESULT_HINTS[:56])], "the loaded first result")
        self.assertIn("CORRETTO.CNX", loaded[5])
        # The loaded panels build the stack the correction tuned.
        self.open_verifica([FD + "  30.05", SV + "  28.98", VA, VA_C, ACCEPTABLE, F1,
                            FC + "  30.05", EC + "   0.15", VD + "   6.00", FN],
                           typed=False)

    def test_correction_saved_and_loaded_80x25(self):
        self.check_correction(25)

    def test_correction_saved_and_loaded_80x24(self):
        self.check_correction(24)


if __name__ == "__main__":
    unittest.main()
