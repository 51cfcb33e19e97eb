"""tunedport in a real terminal (tmux) at 80 x 25: "condotti multipli..."
and "sezione rettangolare..." typed at as a user would, with the colours of
a definition file: the forms, the result windows, Esc in each form, the
diameter carried from one form to the other, and "visualizza"."""

import os
import shutil
import tempfile
import unittest

from tmux_harness import Tmux, program

# CANA10.DEF: identification, DataDir, ColourDisplay, SoundOn, ClockOn,
# WinFg, WinBg, ResultColour, TitleFg, TitleBg.
DEFINITIONS = '"CANALIX 1.0","C:\\DATI\\",1,1,1,14,1,4,11,4\r\n'
# Colours as tmux reports them: DOS 14 (yellow) is ANSI 11, DOS 1 (blue)
# ANSI 4, DOS 4 (red) ANSI 1.
WINDOW = (11, 4)
RESULT = (1, 4)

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


class ProcedureCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tunedport-design-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        with open(os.path.join(self.dir, "CANA10.DEF"), "w", newline="") as f:
            f.write(DEFINITIONS)
        self.t = Tmux()
        self.addCleanup(self.t.close)
        wrapper = f"cd {self.dir} && {{command}}; echo \"FINE $?\"; exec sleep 1000"
        self.t.start([program("tunedport")], width=80, height=25, shell_wrapper=wrapper)
        self.t.wait_for("premere un tasto  per iniziare")
        self.t.send_keys("x")
        self.menu = self.wait_menu()

    def wait_menu(self):
        def menu():
            rows = self.t.capture()
            return rows if "CONDOTTO DI ACCORDO" in rows[2] else None
        return self.t.wait_until(menu, what="the main menu")

    def expect_at(self, rows, row, col, text):
        self.assertEqual(rows[row - 1][col - 1:col - 1 + len(text)], text,
                         f"row {row}, column {col}:\n" + "\n".join(rows))

    def type_form(self, values):
        """Each value typed into its field from empty, Down to the next,
        Enter on the last."""
        for i, value in enumerate(values):
            self.t.send_keys("C-Home")
            self.t.send_text(value)
            self.t.send_keys("Down" if i + 1 < len(values) else "Enter")

    def leave_to_menu(self, gone):
        self.t.send_keys("Escape")
        self.t.wait_gone(gone)
        rows = self.wait_menu()
        # Outside the menu (rows 3-15, columns 9-43) the screen is as the
        # menu first showed it, the window gone without a trace.
        for row in range(2, 24):
            start = 44 if 3 <= row <= 15 else 1
            self.assertEqual(rows[row - 1][start - 1:], self.menu[row - 1][start - 1:],
                             f"row {row}:\n" + "\n".join(rows))
        return rows

    def expect_colours(self, row, count, colours):
        cells = self.t.cells()[row - 1][TEXT_COL - 1:TEXT_COL - 1 + count]
        self.assertEqual({(c.fg, c.bg) for c in cells}, {colours}, f"row {row}")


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
        self.expect_colours(TOP + 2, 47, WINDOW)
        self.expect_colours(TOP + 6, 47, RESULT)
        self.expect_colours(TOP + 10, 47, RESULT)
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
        self.expect_colours(TOP + 2, 47, WINDOW)
        self.expect_colours(TOP + 3, 47, RESULT)
        self.expect_colours(TOP + 4, 47, RESULT)
        self.expect_colours(TOP + 5, 47, WINDOW)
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
