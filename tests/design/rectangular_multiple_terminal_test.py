# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux) at 80 x 25: "condotti multipli..."
and "sezione rettangolare..." typed at as a user would, with the colours of
a definition file: the forms, the result windows, Esc in each form, the
diameter carried from one form to the other, and "visualizza"."""

import unittest

from procedure_case import RESULT, WINDOW, ProcedureCase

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


class MultipleDuctsTest(ProcedureCase):
    def result(self, numbers):
        rows = self.t.wait_for("Lunghezza dei condotti")
        self.expect_at(rows, TOP, LEFT, "┌" + "─" * 16 + "CONDOTTI MULTIPLI" + "─" * 16 + "┐")
        for i, number in enumerate(numbers):
            self.expect_at(rows, TOP + 2 + i, TEXT_COL, shown(MULTIPLE_LABELS[i], number))
        self.expect_at(rows, TOP + 11, LEFT, "└" + "─" * (WIDTH - 2) + "┘")
        self.expect_at(rows, 25, 46, " P  stampa             ESC  uscita")
        return rows

    def test_examples_esc_and_visualizza_80x25(self):
        self.t.send_keys("m")
        rows = self.t.wait_for("CONDOTTI MULTIPLI")
        self.expect_at(rows, 5, 10, "┌" + "─" * 16 + "CONDOTTI MULTIPLI" + "─" * 16 + "┐")
        self.expect_at(rows, 7, 12, "Volume mobile reflex          [dmc] Vb :0      ")
        self.expect_at(rows, 13, 12, "Diametro condotti multipli     [mm] Dm :   0.00")
        self.expect_at(rows, 25, 46, " ENTER  conferma       ESC  uscita")
        self.type_form(["40", "40", "80", "30"])
        computed = ["40.00", "40.00", "80.00", "30.00", "8.00", "50.27", "56.55", "7.07",
                    "193.60"]
        self.result(computed)
        self.expect_colours(TOP + 2, TEXT_COL, 47, WINDOW)
        self.expect_colours(TOP + 6, TEXT_COL, 47, RESULT)
        self.expect_colours(TOP + 10, TEXT_COL, 47, RESULT)
        self.leave_to_menu("Lunghezza dei condotti")

        # Esc in the form, after typing: the project stays as it was.
        self.t.send_keys("m")
        rows = self.t.wait_for("CONDOTTI MULTIPLI")
        self.expect_at(rows, 7, 12, "Volume mobile reflex          [dmc] Vb :40     ")
        self.expect_at(rows, 13, 12, "Diametro condotti multipli     [mm] Dm :  30.00")
        self.t.send_keys("C-Home")
        self.t.send_text("99")
        self.t.send_keys("Down")
        self.leave_to_menu("Diametro condotti multipli")
        self.t.send_keys("v")
        rows = self.result(computed)
        self.expect_at(rows, TOP + 1, TEXT_COL, "Progetto :C:\\DATI\\DEFAULT.CNX ")
        self.leave_to_menu("Lunghezza dei condotti")

        # A small box tuned high with a large duct: the length with its sign.
        self.t.send_keys("m")
        self.t.wait_for("CONDOTTI MULTIPLI")
        self.type_form(["10", "500", "100", "300"])
        self.result(["10.00", "500.00", "100.00", "300.00", "1.00", "78.54", "706.86",
                     "706.86", "-169.97"])


class RectangularSectionTest(ProcedureCase):
    def result(self, numbers):
        rows = self.t.wait_for("Area della sezione")
        self.expect_at(rows, TOP, LEFT, "┌" + "─" * 15 + "SEZIONE RETTANGOLARE" + "─" * 14 + "┐")
        for i, number in enumerate(numbers):
            self.expect_at(rows, TOP + 2 + i, TEXT_COL, shown(SECTION_LABELS[i], number))
        self.expect_at(rows, TOP + 6, LEFT, "└" + "─" * (WIDTH - 2) + "┘")
        return rows

    def test_examples_carried_diameter_esc_and_visualizza_80x25(self):
        # The multiple ducts leave Dt 120 for the rectangular form.
        self.t.send_keys("m")
        self.t.wait_for("CONDOTTI MULTIPLI")
        self.type_form(["50", "35", "120", "60"])
        self.t.wait_for("Lunghezza dei condotti")
        self.leave_to_menu("Lunghezza dei condotti")
        self.t.send_keys("r")
        rows = self.t.wait_for("SEZIONE RETTANGOLARE")
        self.expect_at(rows, 5, 10, "┌" + "─" * 13 + "SEZIONE RETTANGOLARE" + "─" * 14 + "┐")
        self.expect_at(rows, 7, 12, "Diametro condotto di accordo [mm] Dt :120    ")
        self.expect_at(rows, 9, 12, "Larghezza sezione condotto   [mm] Ls :   0.00")
        self.expect_at(rows, 11, 12, "Altezza   sezione condotto   [mm] As :   0.00")

        # A diameter and one side.
        self.type_form(["80", "100", "0"])
        self.result(["80.00", "100.00", "50.27", "50.27"])
        self.expect_colours(TOP + 2, TEXT_COL, 47, WINDOW)
        self.expect_colours(TOP + 3, TEXT_COL, 47, RESULT)
        self.expect_colours(TOP + 4, TEXT_COL, 47, RESULT)
        self.expect_colours(TOP + 5, TEXT_COL, 47, WINDOW)
        self.leave_to_menu("Area della sezione")

        # The rectangle: its diameter.
        self.t.send_keys("r")
        self.t.wait_for("Diametro condotto di accordo")
        self.type_form(["0", "100", "50"])
        computed = ["79.79", "100.00", "50.00", "50.00"]
        self.result(computed)
        self.leave_to_menu("Area della sezione")

        # Esc in the form after typing; "visualizza" shows the last result.
        self.t.send_keys("r")
        rows = self.t.wait_for("Diametro condotto di accordo")
        self.expect_at(rows, 7, 12, "Diametro condotto di accordo [mm] Dt :79.788 ")
        self.t.send_keys("C-Home")
        self.t.send_text("5")
        self.t.send_keys("Escape")
        self.t.wait_gone("Diametro condotto di accordo")
        self.wait_menu()
        self.t.send_keys("v")
        rows = self.result(computed)
        self.expect_at(rows, TOP + 1, TEXT_COL, "Progetto :C:\\DATI\\DEFAULT.CNX ")
        self.leave_to_menu("Area della sezione")


if __name__ == "__main__":
    unittest.main()
