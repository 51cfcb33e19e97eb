# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport in a real terminal (tmux) at 80 x 25: "condotto esponenziale..."
typed at as a user would, with the colours of a definition file: the form
with the height the rectangular form left, the first result and the panel
table, "accordo impossibile" at the ninth step and back to the form, Esc in
the form, and "visualizza" showing both windows again."""

import unittest

from procedure_support import RESULT, WINDOW, ProcedureCase, expected_screen

TITLE = "CONDOTTO ESPONENZIALE"
FORM_LABELS = [
    "Volume mobile reflex          [dmc] Vb  :",
    "Frequenza di risonanza cassa   [Hz] Fb  :",
    "Lunghezza totale condotto      [mm] Lt  :",
    "Lunghezza sezione centrale     [mm] Lc  :",
    "Altezza del condotto           [mm] Ac  :",
    "Larghezza massima condotto     [mm] AMax:",
    "Spessore dei pannelli          [mm] SPan:",
    "Errore massimo                  [%] EMax:",
]
STANDARD = ["50", "30", "300", "1", "100", "200", "10", "1"]
# The first result: row 5, column 10, 55 columns wide; window row r is
# screen row 5 + r, its texts from column 12.
TOP, LEFT, WIDTH, TEXT_COL = 5, 10, 55, 12
STANDARD_RESULT = expected_screen("exponential")
# 16 panels: the table's window at row 2, 46 columns wide.
PANEL_TOP, PANEL_WIDTH = 2, 46


def panel_line(i, length, thickness):
    return f"Pannello  n.{i:2d}         [mm] :{length:>4}  {thickness:>6}"


class ExponentialDuctTest(ProcedureCase):
    def open_form(self, fields=(), key="e"):
        """Opens the form with `key` and waits for it whole: its frame, the
        last field, the status line, and the (row, text) of `fields` from
        column 12."""
        if key:
            self.t.send_keys(key)
        return self.wait_at([(3, 10, "┌" + "─" * 15 + TITLE + "─" * 14 + "┐"),
                             (19, 12, FORM_LABELS[7]),
                             (25, 46, " ENTER  conferma       ESC  uscita"),
                             *((row, 12, text) for row, text in fields)], "the form")

    def first_result(self, path=""):
        return self.wait_at([(TOP, LEFT, "┌" + "─" * 16 + TITLE + "─" * 16 + "┐"),
                             (TOP + 1, TEXT_COL, "Progetto :" + path),
                             *((TOP + 2 + i, TEXT_COL, text)
                               for i, text in enumerate(STANDARD_RESULT)),
                             (TOP + 13, LEFT, "└" + "─" * (WIDTH - 2) + "┘"),
                             (25, 46, " P  stampa             ESC  uscita")], "the first result")

    def panels(self):
        return self.wait_at([
            (PANEL_TOP, LEFT, "┌" + "─" * 11 + TITLE + "─" * 12 + "┐"),
            (PANEL_TOP + 1, TEXT_COL, "Altezza pannelli [mm]: 100    Lung. Spess."),
            (PANEL_TOP + 2, TEXT_COL, panel_line(1, "296", "10.0")),
            (PANEL_TOP + 16, TEXT_COL, panel_line(15, "134", "10.0")),
            (PANEL_TOP + 17, TEXT_COL, panel_line(16, "1", "8.5")),
            (PANEL_TOP + 18, LEFT, "└" + "─" * (PANEL_WIDTH - 2) + "┘")], "the panels")

    def test_design_panels_and_visualizza_80x25(self):
        self.open_form([(5, FORM_LABELS[0] + "0      "), (11, FORM_LABELS[3] + "   1.00"),
                        (17, FORM_LABELS[6] + "  10.00"), (19, FORM_LABELS[7] + "   1.00")])
        self.type_form(STANDARD)

        screen = self.first_result()
        self.expect_colours(screen, TOP + 2, TEXT_COL, 49, WINDOW)
        self.expect_colours(screen, TOP + 4, TEXT_COL, 49, RESULT)
        self.expect_colours(screen, TOP + 8, TEXT_COL, 49, RESULT)
        self.expect_colours(screen, TOP + 9, TEXT_COL, 49, WINDOW)
        # Esc on the first result goes on to the panels, like any key.
        self.t.send_keys("Escape")
        self.t.wait_gone("Frequenza di risonanza calcolata")
        screen = self.panels()
        self.expect_colours(screen, PANEL_TOP + 2, TEXT_COL, 29, WINDOW)
        self.expect_colours(screen, PANEL_TOP + 2, TEXT_COL + 29, 12, RESULT)
        self.leave_to_menu("Altezza pannelli")

        # "visualizza": both windows again from the record.
        self.t.send_keys("v")
        self.first_result("C:\\DATI\\DEFAULT.CNX")
        self.t.send_keys("x")
        self.t.wait_gone("Frequenza di risonanza calcolata")
        self.panels()
        self.t.send_keys("x")
        self.t.wait_gone("Altezza pannelli")
        self.wait_menu_again()

    def test_impossible_at_the_ninth_step_then_esc_in_the_form_80x25(self):
        self.open_form()
        self.type_form(["50", "52.5", "300", "1", "100", "200", "10", "0.1"])
        # The message, and the progress window as the ninth step left it.
        screen = self.wait_at([(25, 1, "accordo impossibile "),
                               (5, 10, "┌" + "─" * 5 + "IN CORSO..." + "─" * 5 + "┐"),
                               (6, 12, "Passo .....:   9"),
                               (9, 12, "Larg. min..: 197.11")], "accordo impossibile")
        self.assertTrue(all(c.blink for c in screen.cells[24][0:19]))
        self.expect_colours(screen, 7, 12, 19, RESULT)

        # The key: the form again with the values as typed.
        self.t.send_keys("x")
        self.t.wait_gone("IN CORSO...")
        self.open_form([(7, FORM_LABELS[1] + "  52.50"), (19, FORM_LABELS[7] + "   0.10")],
                       key=None)

        # Esc in the form: the menu, and nothing to show yet.
        self.t.send_keys("C-Home")
        self.t.send_text("40")
        self.t.send_keys("Escape")
        self.t.wait_gone(FORM_LABELS[7])
        self.wait_menu_again()
        # "v" is dimmed and does nothing: the "e" after it opens the form
        # (a result screen would have taken it as its key).
        self.t.send_keys("v", "e")
        self.open_form(key=None)
        self.t.send_keys("Escape")
        self.wait_menu()

    def test_the_form_shows_the_height_left_by_the_rectangular_section_80x25(self):
        self.t.send_keys("r")
        self.t.wait_for("Diametro condotto di accordo")
        self.type_form(["0", "120", "55"])
        self.t.wait_for("Area della sezione")
        self.t.send_keys("Escape")
        self.t.wait_gone("Area della sezione")
        self.wait_menu()
        # The rectangle's width stands for the mouths while none was given.
        self.open_form([(13, FORM_LABELS[4] + "  55.00"), (15, FORM_LABELS[5] + " 120.00")])


if __name__ == "__main__":
    unittest.main()
