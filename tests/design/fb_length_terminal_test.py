# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux) at 80 x 25: "calcolo Fb..." and
"calcolo lunghezza..." typed at as a user would, with the colours of a
definition file: the forms, the section table and its keys, the messages
that lead back to the form, the result windows, Esc, and "visualizza"."""

import unittest

from procedure_support import RESULT, WINDOW, ProcedureCase
TEXT_COL = 12


def number(value):
    """A value as "####.##" shows it."""
    return f"{value:7.2f}"


def section_row(i, d, l):
    return f"Sezione N° {i:2d} diametro/lunghezza (Dt/Lt) [mm] :{number(d)}/{number(l)}"


def length_row(i, value):
    return f"Lunghezza tratto N° {i:2d}           [mm] Lv({i:2d}):{value}"


LENGTH_LABELS = [
    "Volume mobile reflex            [dmc] Vb    :",
    "Frequenza di risonanza cassa     [Hz] Fb    :",
    "Frequenza di risonanza calcolata [Hz] Fcal  :",
    "Numero totale sezioni condotto        Ns    :",
    "Lunghezza totale condotto        [mm] Lt    :",
    "Diametro minimo                  [mm] DMin  :",
    "Diametro massimo                 [mm] DMax  :",
]


class FbTest(ProcedureCase):
    # The table window at row 3; the result window at row 7, both from
    # column 10 and 66 columns wide.
    def result(self, vb, fcal, sections, path=""):
        return self.wait_at([
            (7, 35, "SEZIONI MULTIPLE"),
            (8, TEXT_COL, "Progetto :" + path),
            (9, TEXT_COL, "Volume mobile reflex                [dmc] Vb  :" + number(vb)),
            (10, TEXT_COL, "Frequenza di accordo reflex          [Hz] Fcal:" + fcal),
            *((10 + i, TEXT_COL, section_row(i, d, l)) for i, (d, l) in enumerate(sections, 1)),
            (11 + len(sections), 10, "└" + "─" * 64 + "┘"),
            (25, 46, " P  stampa             ESC  uscita")], "the result")

    def open_form(self, fields=()):
        """"f", and the form whole with the (row, text) of `fields` from
        column 12."""
        self.t.send_keys("f")
        return self.wait_form(fields)

    def wait_form(self, fields=()):
        return self.wait_at([(5, 31, "CALCOLO Fb"),
                             (9, 12, "Numero totale sezioni del condotto  Ns  :"),
                             *((row, 12, text) for row, text in fields)], "the form")

    def wait_table(self, cells=(), hints=" ←  precedente  →  successivo "):
        """The section table whole: its title, the (row, column, text) of
        `cells`, and the status line with `hints`."""
        return self.wait_at([(3, 28, "CALCOLO Fb: dimensioni condotto"), *cells,
                             (25, 1, hints),
                             (25, 43, " Enter  conferma " + " " * 8 + " ESC  uscita")],
                            "the section table")

    def test_two_sections_esc_and_visualizza(self):
        self.open_form([(7, "Volume mobile reflex          [dmc] Vb  :0      "),
                        (9, "Numero totale sezioni del condotto  Ns  :   1.00")])
        self.type_form(["50", "2"])
        self.wait_table([(5, TEXT_COL,
                          "Sezione N°  2  diametro/lunghezza (Dt/Lt) [mm]:   0.00/   0.00")])
        # Read through with Tab, Enter on the last length.
        for value, key in (("50", "Tab"), ("100", "Tab"), ("80", "Tab"), ("60", "Enter")):
            self.type_value(value, key)
        screen = self.result(50, "  26.68", [(50, 100), (80, 60)])
        self.expect_colours(screen, 9, TEXT_COL, 54, WINDOW)
        self.expect_colours(screen, 10, TEXT_COL, 54, RESULT)
        self.leave_to_menu("SEZIONI MULTIPLE")

        # "visualizza": the same window, the project's path now shown.
        self.t.send_keys("v")
        self.result(50, "  26.68", [(50, 100), (80, 60)], "C:\\DATI\\DEFAULT.CNX ")
        self.leave_to_menu("SEZIONI MULTIPLE")

        # Esc in a cell: the cells confirmed stay, the one edited does not.
        self.open_form()
        self.t.send_keys("Enter")
        self.wait_table()
        self.type_value("40", "Tab")
        self.type_value("99", "Escape")
        self.t.wait_gone("dimensioni condotto")
        self.wait_menu()
        self.t.send_keys("v")
        self.result(50, "  26.68", [(40, 100), (80, 60)])

    def test_table_moves_and_the_empty_row(self):
        self.open_form()
        self.type_form(["50", "3"])
        self.wait_table(hints=" ↑ █ ↓ █ Tab  nuova immissione ")
        # Up on the diameter of row 1 goes to row 3; Shift+Tab on the
        # diameter of row 2 goes to the length of row 1.
        self.type_value("40", "Up")
        self.type_value("70", "Up")
        self.type_value("60", "BTab")
        self.type_value("25", "Enter")
        screen = self.wait_at([(25, 1, "Dati immessi errati !")])
        self.assertTrue(screen.cells[24][0].blink)
        # A key: the form again, with what was typed; then the table shows it.
        self.t.send_keys("x")
        self.wait_form([(9, "Numero totale sezioni del condotto  Ns  :   3.00")])
        self.t.send_keys("Enter")
        self.wait_table([
            (4, TEXT_COL + 47, "40     /  25.00"),  # the first cell edited
            (5, TEXT_COL, "Sezione N°  2  diametro/lunghezza (Dt/Lt) [mm]:  60.00/   0.00"),
            (6, TEXT_COL, "Sezione N°  3  diametro/lunghezza (Dt/Lt) [mm]:  70.00/   0.00")],
            hints=" ↑ █ ↓ █ Tab  nuova immissione ")
        self.t.send_keys("Escape")
        self.t.wait_gone("dimensioni condotto")
        self.wait_menu()


class LengthTest(ProcedureCase):
    # The result window at row 7, column 10, 57 columns wide.
    def result(self, values, lengths, error, path=""):
        return self.wait_at([
            (7, 30, "LUNGHEZZA SEZIONI"),
            (8, TEXT_COL, "Progetto :" + path),
            *((9 + i, TEXT_COL, LENGTH_LABELS[i] + value) for i, value in enumerate(values)),
            *((15 + i, TEXT_COL, length_row(i, value)) for i, value in enumerate(lengths, 1)),
            (16 + len(lengths), TEXT_COL, "Errore massimo                    [%] EMax  :" + error),
            (17 + len(lengths), 10, "└" + "─" * 55 + "┘"),
            (25, 46, " P  stampa             ESC  uscita")], "the result")

    def open_form(self, fields=()):
        """"l", and the form whole with the (row, text) of `fields` from
        column 12."""
        self.t.send_keys("l")
        return self.wait_form(fields)

    def wait_form(self, fields=()):
        return self.wait_at([(5, 28, "CALCOLO LUNGHEZZA"),
                             (19, 12, "Errore massimo                  [%] EMax:"),
                             *((row, 12, text) for row, text in fields)], "the form")

    def test_two_sections_one_section_and_visualizza(self):
        self.open_form([(7, "Volume mobile reflex          [dmc] Vb  :0      "),
                        (11, "Numero totale sezioni del condotto  Ns  :   2.00"),
                        (19, "Errore massimo                  [%] EMax:   1.00")])
        self.type_form(["30", "30", "2", "300", "50", "100", "0.5"])
        seven = ["  30.00", "  30.00", "  30.01", "   2   ", " 300.00", "  50.00", " 100.00"]
        screen = self.result(seven, [" 134.94", " 165.06"], "   0.02")
        self.expect_colours(screen, 11, TEXT_COL, 52, RESULT)
        self.expect_colours(screen, 12, TEXT_COL, 52, WINDOW)
        self.expect_colours(screen, 16, TEXT_COL + 45, 7, RESULT)
        self.leave_to_menu("LUNGHEZZA SEZIONI")

        self.t.send_keys("v")
        self.result(seven, [" 134.94", " 165.06"], "   0.02", "C:\\DATI\\DEFAULT.CNX ")
        self.leave_to_menu("LUNGHEZZA SEZIONI")

        # One section: the closed form, no search.
        self.open_form()
        self.type_form(["50", "30", "1", "300", "50", "100", "1"])
        self.result(["  50.00", "  30.00", "  30.01", "   1   ", " 300.00", "  50.00",
                     " 100.00"], ["  88.72"], "   0.02")
        self.leave_to_menu("LUNGHEZZA SEZIONI")

    def test_messages_back_to_the_form_and_esc(self):
        self.open_form()
        self.type_form(["50", "30", "2", "200", "40", "80", "1"])
        screen = self.wait_at([(25, 1, "accordo impossibile: condotto troppo lungo")])
        self.assertTrue(screen.cells[24][0].blink)
        self.t.send_keys("x")
        self.wait_form([(9, "Frequenza di risonanza         [Hz] Fb  :  30.00"),
                        (13, "Lunghezza totale condotto      [mm] Lt  : 200.00")])

        # A duct shorter than 2 mm, the narrow one the wider: the search
        # gives up by itself.
        self.type_form(["50", "43", "2", "1.5", "50", "10", "1"])
        self.wait_at([(25, 1, "accordo impossibile: errore massimo non raggiungibile"),
                      (5, 16, "IN CORSO..."),
                      (6, TEXT_COL, "Passo .....:  26")], "the search given up")
        self.t.send_keys("x")
        self.t.wait_gone("IN CORSO...")
        self.wait_form()

        # Esc in the form: the project stays as it was (none yet).
        self.type_value("99", "Down")
        self.leave_to_menu("CALCOLO LUNGHEZZA")
        # "v" is dimmed and does nothing: the "l" after it opens the form (a
        # result screen would have taken it as its key).
        self.t.send_keys("v")
        self.open_form()
        self.assertNotIn("LUNGHEZZA SEZIONI", self.t.screen_text())


if __name__ == "__main__":
    unittest.main()
