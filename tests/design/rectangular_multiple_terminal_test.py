# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux) at 80 x 25: "condotti multipli..."
and "sezione rettangolare..." typed at as a user would, with the colours of
a definition file: the forms, the result windows, Esc in each form, the
diameter carried from one form to the other, and "visualizza"."""

import unittest

from procedure_support import RESULT, WINDOW, ProcedureCase, expected_screen

MULTIPLE_LABELS = [
    "Volume mobile reflex        [dmc] Vb :",
    "Frequenza di risonanza       [Hz] Fb :",
    "Diametro condotto unico      [mm] Dt :",
    "Diametro condotti multipli   [mm] Dm :",
    "Numero totale condotti            Nc :",
    "Area condotto originale     [cm²] St :",
    "Area totale risultante      [cm²] Sr :",
    "Area di un condotto         [cm²] Sc :",
    "Lunghezza dei condotti       [mm] Lv :",
]
SECTION_LABELS = [
    "Diametro condotto            [mm] Dt :",
    "Larghezza sezione condotto   [mm] Ls :",
    "Altezza   sezione condotto   [mm] As :",
    "Area della sezione          [cm²] St :",
]
# The result windows: row 7, column 10, 51 columns wide; window row r is
# screen row 7 + r, its texts from column 12.
TOP, LEFT, WIDTH, TEXT_COL = 7, 10, 51, 12


def shown(label, number):
    return label + number.rjust(9)


def shown_rows(labels, numbers, rows):
    """The rows of the result: `rows` as they are, else each label with its
    number."""
    return rows or [shown(labels[i], number) for i, number in enumerate(numbers)]


class MultipleDuctsTest(ProcedureCase):
    def open_form(self, fields=()):
        """"m", and the form whole with the (row, text) of `fields` from
        column 12."""
        self.t.send_keys("m")
        return self.wait_at([(5, 10, "┌" + "─" * 16 + "CONDOTTI MULTIPLI" + "─" * 16 + "┐"),
                             (13, 12, "Diametro condotti multipli     [mm] Dm :"),
                             (25, 46, " ENTER  conferma       ESC  uscita"),
                             *((row, 12, text) for row, text in fields)], "the form")

    def result(self, numbers=(), path="", rows=None):
        return self.wait_at([
            (TOP, LEFT, "┌" + "─" * 16 + "CONDOTTI MULTIPLI" + "─" * 16 + "┐"),
            (TOP + 1, TEXT_COL, "Progetto :" + path),
            *((TOP + 2 + i, TEXT_COL, text)
              for i, text in enumerate(shown_rows(MULTIPLE_LABELS, numbers, rows))),
            (TOP + 11, LEFT, "└" + "─" * (WIDTH - 2) + "┘"),
            (25, 46, " P  stampa             ESC  uscita")], "the result")

    def test_examples_esc_and_visualizza_80x25(self):
        self.open_form([(7, "Volume mobile reflex          [dmc] Vb :0      "),
                        (13, "Diametro condotti multipli     [mm] Dm :   0.00")])
        self.type_form(["40", "40", "80", "30"])
        screen = self.result(rows=expected_screen("multiple"))
        self.expect_colours(screen, TOP + 2, TEXT_COL, 47, WINDOW)
        self.expect_colours(screen, TOP + 6, TEXT_COL, 47, RESULT)
        self.expect_colours(screen, TOP + 10, TEXT_COL, 47, RESULT)
        self.leave_to_menu("Lunghezza dei condotti")

        # Esc in the form, after typing: the project stays as it was.
        self.open_form([(7, "Volume mobile reflex          [dmc] Vb :40     "),
                        (13, "Diametro condotti multipli     [mm] Dm :  30.00")])
        self.t.send_keys("C-Home")
        self.t.send_text("99")
        self.t.send_keys("Down")
        self.leave_to_menu("Diametro condotti multipli")
        self.t.send_keys("v")
        self.result(path="C:\\DATI\\DEFAULT.CNX ", rows=expected_screen("multiple"))
        self.leave_to_menu("Lunghezza dei condotti")

        # A small box tuned high with a large duct: the length with its sign.
        self.open_form()
        self.type_form(["10", "500", "100", "300"])
        self.result(["10.00", "500.00", "100.00", "300.00", "1.00", "78.54", "706.86",
                     "706.86", "-169.97"])


class RectangularSectionTest(ProcedureCase):
    def open_form(self, fields=()):
        """"r", and the form whole with the (row, text) of `fields` from
        column 12."""
        self.t.send_keys("r")
        return self.wait_at([(5, 10, "┌" + "─" * 13 + "SEZIONE RETTANGOLARE" + "─" * 14 + "┐"),
                             (11, 12, "Altezza   sezione condotto   [mm] As :"),
                             *((row, 12, text) for row, text in fields)], "the form")

    def result(self, numbers=(), path="", rows=None):
        return self.wait_at([
            (TOP, LEFT, "┌" + "─" * 15 + "SEZIONE RETTANGOLARE" + "─" * 14 + "┐"),
            (TOP + 1, TEXT_COL, "Progetto :" + path),
            *((TOP + 2 + i, TEXT_COL, text)
              for i, text in enumerate(shown_rows(SECTION_LABELS, numbers, rows))),
            (TOP + 6, LEFT, "└" + "─" * (WIDTH - 2) + "┘")], "the result")

    def test_examples_carried_diameter_esc_and_visualizza_80x25(self):
        # The multiple ducts leave Dt 120 for the rectangular form.
        self.t.send_keys("m")
        self.t.wait_for("CONDOTTI MULTIPLI")
        self.type_form(["50", "35", "120", "60"])
        self.t.wait_for("Lunghezza dei condotti")
        self.leave_to_menu("Lunghezza dei condotti")
        self.open_form([(7, "Diametro condotto di accordo [mm] Dt :120    "),
                        (9, "Larghezza sezione condotto   [mm] Ls :   0.00"),
                        (11, "Altezza   sezione condotto   [mm] As :   0.00")])

        # A diameter and one side.
        self.type_form(["80", "100", "0"])
        screen = self.result(rows=expected_screen("rectangular"))
        self.expect_colours(screen, TOP + 2, TEXT_COL, 47, WINDOW)
        self.expect_colours(screen, TOP + 3, TEXT_COL, 47, RESULT)
        self.expect_colours(screen, TOP + 4, TEXT_COL, 47, RESULT)
        self.expect_colours(screen, TOP + 5, TEXT_COL, 47, WINDOW)
        self.leave_to_menu("Area della sezione")

        # The rectangle: its diameter.
        self.open_form()
        self.type_form(["0", "100", "50"])
        computed = ["79.79", "100.00", "50.00", "50.00"]
        self.result(computed)
        self.leave_to_menu("Area della sezione")

        # Esc in the form after typing; "visualizza" shows the last result.
        self.open_form([(7, "Diametro condotto di accordo [mm] Dt :79.788 ")])
        self.t.send_keys("C-Home")
        self.t.send_text("5")
        self.t.send_keys("Escape")
        self.t.wait_gone("Diametro condotto di accordo")
        self.wait_menu()
        self.t.send_keys("v")
        self.result(computed, "C:\\DATI\\DEFAULT.CNX ")
        self.leave_to_menu("Area della sezione")


if __name__ == "__main__":
    unittest.main()
