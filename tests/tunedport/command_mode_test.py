# SPDX-License-Identifier: GPL-3.0-or-later
"""tunedport on the command line, the built program run as a script runs
it: every worked example of the five design procedures through --design in
text and in JSON with the values the result windows show; --save, then
--report and the program's own "carica..." showing the same project, and a
project saved by the screens read by --report; a batch; the bad
invocations, with their messages and statuses."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from other_user import OtherUser, running_as_root
from screen_texts import MENU_TITLE
from tmux_harness import program
from tunedport_fixture import start_at_menu

# Each worked example: the kind, its pairs, and the values the screens give
# (JSON's keys); None for a design that cannot be made, with its message.
EXAMPLES = [
    ("fb", ["Vb=50", "sections=50:100"], {"fcal": "28.79"}),
    ("fb", ["Vb=50", "sections=50:100,80:60"], {"fcal": "26.68"}),
    ("fb", ["Vb=50", "sections=80:60,50:100"], {"fcal": "28.07"}),
    ("length", ["Vb=30", "Fb=30", "Lt=300", "DMin=50", "DMax=100", "EMax=0.5"],
     {"fcal": "30.01", "lv1": "134.94", "lv2": "165.06", "ecal": "0.02"}),
    ("length", ["Vb=50", "Fb=25", "Lt=200", "DMin=40", "DMax=80", "EMax=1"],
     {"fcal": "25.02", "lv1": "49.00", "lv2": "151.00", "ecal": "0.10"}),
    ("length", ["Vb=30", "Fb=30", "Lt=300", "DMin=50", "DMax=100", "EMax=100"],
     {"lv1": "299.00", "lv2": "1.00"}),
    ("length", ["Vb=50", "Fb=30", "Ns=1", "DMin=50"], {"lv1": "88.72"}),
    ("exponential", ["Vb=50", "Fb=30", "Lt=300", "Lc=1", "As=100", "AMax=200", "SPan=10", "EMax=1"],
     {"fcal": "30.00", "a_min": "41.50", "a_max": "200.00"}),
    ("exponential", ["Vb=50", "Fb=30", "Lt=300", "Lc=100", "As=100", "AMax=200"],
     {"a_min": "45.56"}),
    ("rectangular", ["Dt=80"], {"dt": "80.00", "ls": "70.90", "as": "70.90", "st": "50.27"}),
    ("rectangular", ["Dt=80", "Ls=100"], {"ls": "100.00", "as": "50.27", "st": "50.27"}),
    ("rectangular", ["Dt=80", "As=40"], {"ls": "125.66", "as": "40.00"}),
    ("rectangular", ["Ls=100", "As=50"], {"st": "50.00", "dt": "79.79"}),
    ("rectangular", ["As=50"], {"ls": "50.00", "as": "50.00", "dt": "56.42"}),
    ("rectangular", ["Dt=80", "Ls=100", "As=100"], {"ls": "100.00", "as": "100.00", "st": "50.27"}),
    ("multiple", ["Vb=50", "Fb=35", "Dt=100", "Dm=50"],
     {"nc": "4.00", "st": "78.54", "sr": "78.54", "sc": "19.63", "lv": "300.63"}),
    ("multiple", ["Vb=50", "Fb=35", "Dt=100", "Dm=60"], {"nc": "3.00", "sr": "84.82", "lv": "328.15"}),
    ("multiple", ["Vb=40", "Fb=40", "Dt=80", "Dm=30"], {"nc": "8.00", "sr": "56.55", "lv": "193.60"}),
]

# The designs that cannot be made: their message on standard error.
IMPOSSIBLE = [
    ("length", ["Vb=50", "Fb=30", "Lt=200", "DMin=40", "DMax=80"],
     "accordo impossibile: condotto troppo lungo"),
    ("exponential", ["Vb=50", "Fb=52.5", "Lt=300", "As=100", "AMax=200", "EMax=0.1"],
     "accordo impossibile"),
]

# Where the text output shows each value: the end of its label.
LABELS = {
    "fb": {"fcal": "] Fcal:"},
    "length": {"fcal": "] Fcal  :", "lv1": "Lv( 1):", "lv2": "Lv( 2):", "ecal": "] EMax  :"},
    "exponential": {"fcal": "] Fcal:", "a_min": "] AMin:", "a_max": "] AMax:"},
    "rectangular": {"dt": "] Dt :", "ls": "] Ls :", "as": "] As :", "st": "] St :"},
    "multiple": {"nc": "Nc :", "st": "] St :", "sr": "] Sr :", "sc": "] Sc :", "lv": "] Lv :"},
}

EXPONENTIAL = ["Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"]


def run(*args, stdin=None, cwd=None, user=None, language=None):
    """tunedport with `args`; with `user` (an OtherUser), its copy run as
    that user; with `language`, the variables that name the language
    ({"LANGUAGE": "en"}) over the test's own."""
    command = user.program("tunedport") if user else program("tunedport")
    env = {**os.environ, **language} if language else None
    return subprocess.run([command, *args], input=stdin or "", cwd=cwd,
                          capture_output=True, text=True, encoding="utf-8", timeout=60,
                          preexec_fn=user.become if user else None, env=env)


def text_value(text, label):
    """The value on the line whose label ends in `label`."""
    lines = [line for line in text.splitlines() if label in line]
    if len(lines) != 1:
        raise AssertionError(f"{label!r} on {len(lines)} lines of:\n{text}")
    return lines[0].split(label, 1)[1].strip()


class CommandModeCase(unittest.TestCase):
    def setUp(self):
        # A name that is an 8.3 name already: the folder shows without an
        # alias in the DOS paths.
        self.dir = tempfile.mkdtemp(prefix="")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.dos = "C:" + self.dir.upper().replace("/", "\\") + "\\"

    def tunedport(self, *args, **kw):
        return run(*args, cwd=self.dir, **kw)


class WorkedExamplesTest(CommandModeCase):
    def test_every_worked_example_in_text_and_json(self):
        for kind, pairs, expected in EXAMPLES:
            with self.subTest(kind=kind, pairs=pairs):
                text = self.tunedport("--design", kind, *pairs)
                self.assertEqual((text.returncode, text.stderr), (0, ""))
                for key, value in expected.items():
                    self.assertEqual(text_value(text.stdout, LABELS[kind][key]), value, key)
                shown = self.tunedport("--design", kind, *pairs, "--json")
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                j = json.loads(shown.stdout)
                self.assertEqual(j["type"], kind)
                for key, value in expected.items():
                    # AMax is one of the form's values that the window shows.
                    part = "results" if key in j["results"] else "inputs"
                    self.assertEqual(j[part][key], value, key)
                    # The exact value is the 32-bit real the screen rounds.
                    self.assertEqual(f"{j['exact'][part][key]:.2f}", value, key)

    def test_the_panels_of_the_exponential_examples(self):
        for pairs, panels, first, last in [
                (EXPONENTIAL, 16, ("296", "10.0"), ("1", "8.5")),
                # SPan 5 would make 40 panels: it is raised to 10.
                (EXPONENTIAL + ["SPan=5"], 16, ("296", "10.0"), ("1", "8.5")),
                (EXPONENTIAL + ["Lc=100"], 16, None, ("100", "4.4"))]:
            with self.subTest(pairs=pairs):
                j = json.loads(self.tunedport("--design", "exponential", *pairs, "--json").stdout)
                self.assertEqual(len(j["panels"]), panels)
                ends = [(p["length"], p["thickness"]) for p in (j["panels"][0], j["panels"][-1])]
                if first:
                    self.assertEqual(ends[0], first)
                self.assertEqual(ends[1], last)
                if "Lc=100" in pairs:
                    self.assertTrue(all(int(p["length"]) >= 100 for p in j["panels"]))
                text = self.tunedport("--design", "exponential", *pairs).stdout
                self.assertIn(f"Pannello  n.{panels:2d}         [mm] : {int(last[0]):3d}"
                              f"  {float(last[1]):6.1f}", text)
                self.assertIn("Sezione   minima  del condotto  [cm²] SMin:", text)

    def test_designs_that_cannot_be_made(self):
        for kind, pairs, message in IMPOSSIBLE:
            with self.subTest(kind=kind):
                ran = self.tunedport("--design", kind, *pairs)
                self.assertEqual((ran.returncode, ran.stdout, ran.stderr),
                                 (1, "", f"tunedport: {message}\n"))
                ran = self.tunedport("--design", kind, *pairs, "--json")
                self.assertEqual(ran.returncode, 1)
                self.assertEqual(json.loads(ran.stdout)["error"], message)


class SavedProjectsTest(CommandModeCase):
    def screen(self):
        return start_at_menu(self, folder=self.dir)

    def name_line(self, t, typed):
        t.wait_for("Nome file |")
        t.send_keys("C-Home")
        t.send_text(typed)
        t.send_keys("Enter")

    def expect_window(self, t, lines):
        """Every line of the text shows inside a window of the screen."""
        def shown(screen):
            for line in lines:
                self.assertTrue(any(line in row for row in screen), line)
        t.wait_screen(shown, what="\n".join(lines))

    def test_save_then_report_and_carica_show_the_same_project(self):
        saved = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save", "box.cnx")
        self.assertEqual((saved.returncode, saved.stderr), (0, "scritto: box.cnx\n"))
        # The command line names the file as the user gave it; the file holds
        # the DOS path the screens show.
        self.assertIn("Progetto :box.cnx\n", saved.stdout)
        with open(os.path.join(self.dir, "box.cnx"), newline="") as f:
            self.assertTrue(f.read().startswith(f'"1.0",5\r\n"{self.dos}BOX.CNX",50,30,'))
        whole = os.path.join(self.dir, "box.cnx")
        report = self.tunedport("--report", whole)
        self.assertEqual((report.returncode, report.stderr), (0, ""))
        self.assertEqual(report.stdout, saved.stdout.replace("Progetto :box.cnx", f"Progetto :{whole}"))
        self.assertEqual(json.loads(self.tunedport("--report", "box.cnx", "--json").stdout)["panels"],
                         json.loads(self.tunedport("--design", "exponential", *EXPONENTIAL,
                                                   "--json").stdout)["panels"])

        # "carica..." shows both windows with the lines --report wrote.
        first, panels = report.stdout.split("\n\n")
        t = self.screen()
        t.send_keys("Home", "Enter")
        t.wait_for("CARICA PROGETTO |")
        self.name_line(t, "box")
        # The screens show the DOS path the file holds, the command line the
        # host's: every line but "Progetto :" alike.
        self.expect_window(t, [f"Progetto :{self.dos}BOX.CNX"] + first.splitlines()[2:])
        t.send_keys("x")
        self.expect_window(t, panels.splitlines()[1:])
        t.send_keys("Escape")
        t.wait_for(MENU_TITLE)

        # "salva..." from the screens under another name: --report reads
        # the same project there.
        t.send_keys("Home", "Down", "Enter")
        self.name_line(t, "altro")
        t.wait_gone("Registrazione")
        t.wait_for(MENU_TITLE)
        other = self.tunedport("--report", "ALTRO.CNX")
        self.assertEqual((other.returncode, other.stderr), (0, ""))
        self.assertEqual(other.stdout, report.stdout.replace(whole, "ALTRO.CNX"))

    def test_drawings_beside_the_project(self):
        os.mkdir(os.path.join(self.dir, "disegni"))
        made = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save", "box.cnx",
                              "--drawing", "disegni", "--json")
        files = ["box.cnx", "disegni/box.pdf", "disegni/box.svg", "disegni/box.csv"]
        self.assertEqual((made.returncode, made.stderr),
                         (0, "".join(f"scritto: {f}\n" for f in files)))
        self.assertEqual(json.loads(made.stdout)["drawing"], "disegni/box.pdf")
        self.assertEqual(json.loads(made.stdout)["files"], files)
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "disegni"))),
                         ["box.csv", "box.pdf", "box.svg"])
        with open(os.path.join(self.dir, "disegni", "box.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        # The same drawings from the project file, in the working folder,
        # named after the project's file in its case.
        shown = self.tunedport("--report", "box.cnx", "--drawing", ".")
        self.assertEqual((shown.returncode, shown.stderr),
                         (0, "scritto: ./box.pdf\nscritto: ./box.svg\nscritto: ./box.csv\n"))
        with open(os.path.join(self.dir, "box.csv")) as a, \
                open(os.path.join(self.dir, "disegni", "box.csv")) as b:
            self.assertEqual(a.read(), b.read())
        # The panels at 1:1 when asked, and the SVG as one drawing as long
        # as the template (300 mm and 5 at each end) and its border.
        asked = self.tunedport("--report", "box.cnx", "--drawing", ".", "--drawing-panels",
                               "--svg-whole")
        self.assertEqual(asked.returncode, 0, asked.stderr)
        with open(os.path.join(self.dir, "box.pdf"), "rb") as f:
            self.assertIn(b"/Count 17\n", f.read())
        with open(os.path.join(self.dir, "box.svg")) as f:
            svg = f.read()
        self.assertIn('width="330.000mm"', svg)
        self.assertIn('id="pannello-16"', svg)

    def test_the_sheets_name_the_project_by_its_file_as_given(self):
        # A name that is no DOS name (the disk knows it by an alias, WO~...).
        made = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save",
                              "woofer-left.cnx", "--drawing", ".")
        self.assertEqual(made.returncode, 0, made.stderr)
        plan = subprocess.run(["pdftotext", os.path.join(self.dir, "woofer-left.pdf"), "-"],
                              capture_output=True, text=True, check=True).stdout
        with open(os.path.join(self.dir, "woofer-left.svg"), encoding="utf-8") as f:
            svg = f.read()
        for text in (plan, svg):
            self.assertIn("woofer-left.cnx", text)
            self.assertNotIn("~", text)

    def test_drawings_as_one_set(self):
        # A folder where the SVG goes: none of the three is replaced, the
        # design is written and the failure named with its reason.
        folder = os.path.join(self.dir, "disegni")
        os.makedirs(os.path.join(folder, "DEFAULT.SVG"))
        for name in ("DEFAULT.PDF", "DEFAULT.CSV"):
            with open(os.path.join(folder, name), "w") as f:
                f.write("old " + name)
        ran = self.tunedport("--design", "exponential", *EXPONENTIAL, "--drawing", "disegni")
        self.assertEqual((ran.returncode, ran.stderr),
                         (3, "tunedport: disegni/DEFAULT.SVG è una cartella\n"))
        self.assertIn("CONDOTTO ESPONENZIALE", ran.stdout)
        self.assertEqual(sorted(os.listdir(folder)), ["DEFAULT.CSV", "DEFAULT.PDF", "DEFAULT.SVG"])
        for name in ("DEFAULT.PDF", "DEFAULT.CSV"):
            with open(os.path.join(folder, name)) as f:
                self.assertEqual(f.read(), "old " + name)

    def test_drawings_as_one_set_where_permissions_and_links_stop_them(self):
        if not running_as_root():
            self.skipTest("needs root, to be another user and to own another user's link")
        os.chmod(self.dir, 0o755)
        nobody = OtherUser(65534)
        self.addCleanup(nobody.close)
        # A folder the user may not write into, the old drawings in it; and
        # in a shared sticky folder another user's link where the SVG goes.
        closed = os.path.join(self.dir, "chiusa")
        shared = os.path.join(self.dir, "comune")
        for folder in (closed, shared):
            os.mkdir(folder)
            for name in ("DEFAULT.PDF", "DEFAULT.CSV"):
                with open(os.path.join(folder, name), "w") as f:
                    f.write("old " + name)
        os.chmod(closed, 0o755)
        aimed = os.path.join(self.dir, "altrove.svg")
        os.symlink(aimed, os.path.join(shared, "DEFAULT.SVG"))
        os.lchown(os.path.join(shared, "DEFAULT.SVG"), 1001, 1001)
        os.chmod(shared, 0o1777)
        for folder, message, user in [
                ("chiusa", "chiusa/DEFAULT.PDF: permesso negato", nobody),
                ("comune", "comune/DEFAULT.SVG: collegamento di un altro utente: non seguito",
                 None)]:
            with self.subTest(folder=folder):
                ran = self.tunedport("--design", "exponential", *EXPONENTIAL, "--drawing", folder,
                                     user=user)
                self.assertEqual((ran.returncode, ran.stderr), (3, f"tunedport: {message}\n"))
                where = os.path.join(self.dir, folder)
                for name in ("DEFAULT.PDF", "DEFAULT.CSV"):
                    with open(os.path.join(where, name)) as f:
                        self.assertEqual(f.read(), "old " + name)
        self.assertFalse(os.path.lexists(aimed))

    def test_a_project_of_the_screens_through_report(self):
        # A rectangular section as "salva..." writes it.
        with open(os.path.join(self.dir, "A.CNX"), "w", newline="") as f:
            f.write('"1.0",2\r\n"C:\\PROG\\BOX.CNX",0,0,0\r\n80,1,5026.548,0,0\r\n'
                    "100,50.26548,1,2\r\n0,0\r\n0,0,0,0,1,0\r\n1,0,0\r\n0\r\n0,0\r\n")
        report = self.tunedport("--report", "A.CNX")
        self.assertEqual((report.returncode, report.stderr), (0, ""))
        self.assertEqual(report.stdout,
                         "SEZIONE RETTANGOLARE\n"
                         "Progetto :A.CNX\n"
                         "Diametro condotto            [mm] Dt :    80.00\n"
                         "Larghezza sezione condotto   [mm] Ls :   100.00\n"
                         "Altezza   sezione condotto   [mm] As :    50.27\n"
                         "Area della sezione          [cm²] St :    50.27\n")

    def test_a_loaded_multiple_duct_leaves_blank_what_the_file_does_not_hold(self):
        self.tunedport("--design", "multiple", "Vb=50", "Fb=35", "Dt=100", "Dm=50", "--save", "m")
        j = json.loads(self.tunedport("--report", "m.cnx", "--json").stdout)
        self.assertEqual(j["results"]["nc"], "4.00")
        self.assertIsNone(j["results"]["lv"])
        self.assertIsNone(j["inputs"]["dm"])


class VerificaTest(CommandModeCase):
    """--woofer and --correct on the worked example of the flared duct."""

    def verifica(self, *args):
        ran = self.tunedport("--design", "exponential", *EXPONENTIAL, "--woofer", "170:5", *args)
        saved = args[args.index("--save") + 1] if "--save" in args else None
        self.assertEqual((ran.returncode, ran.stderr), (0, f"scritto: {saved}\n" if saved else ""))
        return ran.stdout

    def test_the_verifica_beside_the_design(self):
        text = self.verifica()
        shown = json.loads(self.verifica("--json"))
        v = shown["verifica"]
        self.assertEqual(v["fd"], shown["results"]["fcal"])
        self.assertEqual(v["sv"], shown["results"]["s_min"])
        # The stack of panels as built tunes high; the duct's envelope.
        self.assertEqual((v["va"], v["va_c"], v["f1"], v["fc"], v["ec"], v["vd"], v["fn"]),
                         ("5.15", "1.50", "395.51", "33.71", "12.36", "6.00", "35.93"))
        verifica = text.split("\nVERIFICA\n", 1)[1]
        for key, label in [("va", "[m/s] Va  :"), ("va_c", "Va/c:"), ("f1", "F1  :"),
                           ("fc", "Fc  :"), ("ec", "Ec  :"), ("vd", "Vd  :"), ("fn", "Fn  :")]:
            self.assertEqual(text_value(verifica, label), v[key], key)
        self.assertIn(v["verdict"] + "\n", verifica)

    def test_the_correction_as_built(self):
        j = json.loads(self.verifica("--json", "--correct", "--save", "c.cnx"))
        # The corrected duct tunes as its stack of panels.
        self.assertEqual(j["results"]["fcal"], j["verifica"]["fc"])
        self.assertEqual((j["results"]["a_min"], j["verifica"]["fc"], j["verifica"]["ec"]),
                         ("28.98", "30.05", "0.15"))
        report = json.loads(self.tunedport("--report", "c.cnx", "--json").stdout)
        self.assertEqual(report["results"], j["results"])


class BatchTest(CommandModeCase):
    LINES = ("# Fb e AMax\n"
             "Fb=30 AMax=200\n"
             "\n"
             "Fb=52.5 AMax=200 EMax=0.1\n"
             "Fb=30 AMax=600\n"
             "fb=35 amax=180   # a comment\n")

    def test_a_table_and_json_lines(self):
        table = self.tunedport("--design", "exponential", "--batch", "Vb=50", "Lt=300", "As=100",
                               stdin=self.LINES)
        self.assertEqual(table.returncode, 2)
        self.assertEqual(table.stderr, "riga 5: AMax: valori ammessi da 1 a 500\n")
        rows = [r.split("\t") for r in table.stdout.splitlines()]
        self.assertEqual(rows[0], ["line", "vb", "fb", "lt", "lc", "as", "a_max", "s_pan", "e_max",
                                   "fcal", "a_min", "s_min", "s_max", "ecal", "error"])
        self.assertEqual(len(rows), 4)
        self.assertEqual([r[0] for r in rows[1:]], ["2", "4", "6"])
        self.assertEqual(rows[1][9:11] + rows[1][-1:], ["30.00", "41.50", ""])
        self.assertEqual(rows[2][9:], ["", "", "", "", "", "accordo impossibile"])
        self.assertEqual(rows[3][2], "35.00")

        lines = self.tunedport("--design", "exponential", "--batch", "--json", "Vb=50", "Lt=300",
                               "As=100", stdin=self.LINES)
        self.assertEqual(lines.returncode, 2)
        objects = [json.loads(line) for line in lines.stdout.splitlines()]
        self.assertEqual(len(objects), 3)
        self.assertEqual([o["line"] for o in objects], [2, 4, 6])
        self.assertEqual(objects[0]["results"]["a_min"], "41.50")
        self.assertEqual(objects[1]["error"], "accordo impossibile")
        self.assertEqual(objects[2]["inputs"]["fb"], "35.00")

    def test_the_status_is_the_highest_of_the_lines(self):
        for stdin, status in [("Fb=30 AMax=200\n", 0), ("Fb=30 AMax=200\nFb=52.5 EMax=0.1\n", 1),
                              ("", 0)]:
            with self.subTest(stdin=stdin):
                ran = self.tunedport("--design", "exponential", "--batch", "Vb=50", "Lt=300",
                                     "As=100", "AMax=200", stdin=stdin)
                self.assertEqual((ran.returncode, ran.stderr), (status, ""))


class BadInvocationsTest(CommandModeCase):
    def test_each_with_its_message_and_status(self):
        with open(os.path.join(self.dir, "CUT.CNX"), "w", newline="") as f:
            f.write('"1.0",5\r\n"C:\\X.CNX",50,30\r\n')  # ends in line 2
        with open(os.path.join(self.dir, "NOTE.TXT"), "w") as f:
            f.write("una nota\n")
        os.mkdir(os.path.join(self.dir, "ro"), 0o555)
        os.chmod(self.dir, 0o755)  # the user nobody below reaches "ro" itself
        # Permissions do not stop root: the read-only folder is tried as
        # the user nobody.
        nobody = OtherUser(65534) if running_as_root() else None
        if nobody:
            self.addCleanup(nobody.close)
        cases = [
            # A missing value.
            (["--design"], 2, "tunedport: manca il valore di --design\n"
                              "(tunedport --help per l'uso)\n"),
            (["--design", "rectangular", "Dt="], 2, "tunedport: Dt: manca il valore\n"),
            (["--design", "rectangular", "--design", "fb"], 2,
             "tunedport: --design va dato una volta sola\n(tunedport --help per l'uso)\n"),
            # A value out of range, also against a minimum of 0.
            (["--design", "exponential", "Vb=2000"], 2,
             "tunedport: Vb: valori ammessi da 0.1 a 1000\n"),
            (["--design", "rectangular", "Dt=-5"], 2, "tunedport: Dt: valori ammessi da 0 a 1000\n"),
            # A field not given takes the form's opening value, 0 here.
            (["--design", "multiple", "Vb=50", "Fb=35", "Dt=100"], 2,
             "tunedport: Dm: valori ammessi da 1 a 1000\n"),
            # An unknown field, an unknown option, an unknown kind.
            (["--design", "multiple", "Lt=300"], 2,
             "tunedport: campo sconosciuto per multiple: Lt (campi: Vb, Fb, Dt, Dm)\n"),
            (["--design", "rectangular", "--colore"], 2,
             "tunedport: opzione sconosciuta: --colore\n(tunedport --help per l'uso)\n"),
            (["qualcosa"], 2, "tunedport: manca --design o --report\n"
                              "(tunedport --help per l'uso)\n"),
            (["--design", "spline"], 2, "tunedport: tipo di progetto sconosciuto: spline "
                                        "(fb, length, exponential, rectangular, multiple)\n"
                                        "(tunedport --help per l'uso)\n"),
            # Letters for a number, a comma for the point.
            (["--design", "rectangular", "Dt=ottanta"], 2,
             "tunedport: Dt: \"ottanta\" non è un numero\n"),
            (["--design", "rectangular", "Dt=80,5"], 2, "tunedport: Dt: \"80,5\" non è un numero\n"),
            # The procedure's own checks.
            (["--design", "fb", "Vb=50", "Ns=2", "sections=50:100"], 2,
             "tunedport: Ns: 2 sezioni, ma sections ne dà 1\n"),
            (["--design", "fb", "Vb=50", "Ns=2"], 2, "tunedport: Dati immessi errati !\n"),
            (["--design", "exponential", *EXPONENTIAL, "Lc=299"], 2,
             "tunedport: Dati immessi errati: Lt - Lc minore di 2 mm\n"),
            # A missing file, a truncated file, a file of another type.
            (["--report", "manca.cnx"], 3, "tunedport: file manca.cnx non trovato\n"),
            (["--report", "nocartella/box.cnx"], 3,
             "tunedport: percorso nocartella/box.cnx non esistente\n"),
            (["--report", "CUT.CNX"], 3, "tunedport: file CUT.CNX incompatibile con Canalix\n"),
            (["--report", "NOTE.TXT"], 3, "tunedport: file NOTE.TXT incompatibile con Canalix\n"),
            # A --save target that cannot be written.
            (["--design", "rectangular", "Dt=80", "--save", "ro/box.cnx"], 3,
             "tunedport: ro/box.cnx: permesso negato\n"),
            (["--design", "rectangular", "Dt=80", "--save", "manca/box.cnx"], 3,
             "tunedport: percorso manca/box.cnx non esistente\n"),
            (["--design", "rectangular", "Dt=80", "--drawing", "."], 2,
             "tunedport: --drawing vale solo per il condotto esponenziale\n"
             "(tunedport --help per l'uso)\n"),
            (["--design", "exponential", *EXPONENTIAL, "--batch", "--drawing", "."], 2,
             "tunedport: --drawing non va con --batch\n(tunedport --help per l'uso)\n"),
            (["--design", "exponential", *EXPONENTIAL, "--drawing-panels"], 2,
             "tunedport: --drawing-panels vale solo con --drawing\n(tunedport --help per l'uso)\n"),
            (["--report", "box.cnx", "--svg-whole"], 2,
             "tunedport: --svg-whole vale solo con --drawing\n(tunedport --help per l'uso)\n"),
            (["--report", "box.cnx", "--save", "b.cnx"], 2,
             "tunedport: --report vuole solo il file (con --json, --woofer, --ends, --temperature, "
             "--measured, --correct, --driver, --power, --curves, --drawing)\n"
             "(tunedport --help per l'uso)\n"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                ran = self.tunedport(*args, user=nobody if "ro/box.cnx" in args else None)
                self.assertEqual((ran.returncode, ran.stderr), (status, message))
                self.assertEqual(ran.stdout, "")
        self.assertEqual(os.listdir(os.path.join(self.dir, "ro")), [])

    def test_help_lists_the_command_line(self):
        shown = self.tunedport("--help")
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        for option in ("--design TIPO", "--report FILE", "--save FILE", "--batch", "--json",
                       "--drawing DIR", "--drawing-panels", "--svg-whole", "sections=D:L",
                       "Stato di uscita"):
            self.assertIn(option, shown.stdout)
        self.assertTrue(all(len(line) <= 80 for line in shown.stdout.splitlines()))


class EnglishTest(CommandModeCase):
    """Where the environment names English the help and the messages are
    English; what programs read (the JSON, the table, the files' names and
    the cut list) stays as it is."""

    # Both ways a user names English: LANGUAGE over an Italian C locale, and
    # a locale this machine need not have.
    ENGLISH = ({"LANGUAGE": "en"}, {"LANG": "en_US.UTF-8", "LC_ALL": ""})

    def test_help_and_messages(self):
        italian = self.tunedport("--help").stdout
        errors = [
            (["--frobnicate"], 2,
             "tunedport: unknown option: --frobnicate\n(tunedport --help for usage)\n"),
            (["--design", "exponential", "Vb=5000"], 2,
             "tunedport: Vb: values allowed from 0.1 to 1000\n"),
            (["--report", "assente.cnx"], 3, "tunedport: file assente.cnx not found\n"),
            (["--design", "exponential", *EXPONENTIAL, "--drawing", "nessuna"], 3,
             "tunedport: path nessuna does not exist\n"),
            # A design the search cannot make and values the procedure
            # refuses: said as the screens say them.
            (["--design", "exponential", "Vb=5", "Fb=30", "Lt=900", "As=1", "AMax=100"], 1,
             "tunedport: tuning impossible: duct too long\n"),
            (["--design", "exponential", *EXPONENTIAL, "Lc=299"], 2,
             "tunedport: Wrong input data: Lt - Lc under 2 mm\n"),
        ]
        for language in self.ENGLISH:
            with self.subTest(language=language):
                shown = self.tunedport("--help", language=language)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertTrue(shown.stdout.startswith("Usage: tunedport [--help | --version]\n"))
                self.assertIn("Exit status: 0 done", shown.stdout)
                self.assertTrue(all(len(line) <= 80 for line in shown.stdout.splitlines()))
                # The same options, each as the Italian names it.
                options = lambda text: sorted(set(re.findall(r"--[a-z-]+", text)))
                self.assertEqual(options(shown.stdout), options(italian))
                for args, status, message in errors:
                    ran = self.tunedport(*args, language=language)
                    self.assertEqual((ran.returncode, ran.stderr), (status, message), args)

    def test_what_programs_read_stays_as_it_is(self):
        os.mkdir(os.path.join(self.dir, "it"))
        os.mkdir(os.path.join(self.dir, "en"))
        args = ["--design", "exponential", *EXPONENTIAL, "--woofer", "170:5", "--json"]
        italian = self.tunedport(*args, "--drawing", "it")
        english = self.tunedport(*args, "--drawing", "en", language={"LANGUAGE": "en"})
        self.assertEqual(english.stderr, "".join(
            f"written: en/DEFAULT.{ext}\n" for ext in ("PDF", "SVG", "CSV")))
        self.assertEqual(italian.stdout.replace('"it/', '"en/'), english.stdout)
        # A design that cannot be made, and a batch with a refused line.
        for args, stdin in ((["--design", IMPOSSIBLE[0][0], *IMPOSSIBLE[0][1], "--json"], None),
                            (["--design", "exponential", "--batch"], "Vb=50 Fb=30\nVb=abc\n"),
                            (["--design", "exponential", "--batch", "--json"],
                             "Vb=50 Fb=30\nVb=abc\n")):
            with self.subTest(args=args):
                self.assertEqual(self.tunedport(*args, stdin=stdin).stdout,
                                 self.tunedport(*args, stdin=stdin,
                                                language={"LANGUAGE": "en"}).stdout)
        refused = self.tunedport("--design", "exponential", "--batch", stdin="Vb=abc\n",
                                 language={"LANGUAGE": "en"})
        self.assertEqual(refused.stderr, 'line 1: Vb: "abc" is not a number\n')
        # The drawings: the same names, the same cut list and SVG ids, the
        # labels in English.
        for name in ("DEFAULT.CSV", "DEFAULT.SVG"):
            with open(os.path.join(self.dir, "it", name)) as a, \
                    open(os.path.join(self.dir, "en", name)) as b:
                it, en = a.read(), b.read()
            ids = lambda text: re.findall(r' id="([^"]+)"', text)
            self.assertEqual(ids(it), ids(en))
            if name.endswith(".CSV"):
                self.assertEqual(it, en)
            else:
                self.assertIn("100 mm: check the print scale", en)
                self.assertNotIn("verificare", en)
        plan = subprocess.run(["pdftotext", "-layout", os.path.join(self.dir, "en", "DEFAULT.PDF"),
                               "-"], capture_output=True, text=True, check=True).stdout
        for label in ("FLARED DUCT", "Project: DEFAULT.CNX", "side view at 1:2.5",
                      "Panel height As = 100 mm", "middle section (panels cut through)",
                      "duct template at 1:1", "tuning of the exponential curve", "sheet 1/3"):
            self.assertIn(label, plan)
        for italian_word in ("CONDOTTO", "Progetto", "pannello", "sagoma", "foglio", "bocca"):
            self.assertNotIn(italian_word, plan)


if __name__ == "__main__":
    unittest.main()


class HostPathsTest(CommandModeCase):
    """Every path the command line names is the host path the user gave, and
    every file error its real reason, on real folders."""

    def mount(self, folder, options):
        if not running_as_root():
            self.skipTest("needs root, to mount a file system")
        os.mkdir(folder)
        made = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder],
                              capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, "a tmpfs cannot be mounted here: " + made.stderr)
        self.addCleanup(subprocess.run, ["umount", "-l", folder])

    def test_each_file_error_with_its_path_and_reason(self):
        os.mkdir(os.path.join(self.dir, "cartella"))
        os.mkdir(os.path.join(self.dir, "box.cnx"))
        with open(os.path.join(self.dir, "nota.txt"), "w") as f:
            f.write("una nota\n")
        os.mkdir(os.path.join(self.dir, "chiusa"), 0o555)
        os.chmod(self.dir, 0o755)
        nobody = OtherUser(65534) if running_as_root() else None
        if nobody:
            self.addCleanup(nobody.close)
        exp = ["--design", "exponential", *EXPONENTIAL]
        cases = [
            (["--report", "manca.cnx"], "file manca.cnx non trovato"),
            (["--report", "cartella"], "cartella è una cartella"),
            (["--report", "manca/box.cnx"], "percorso manca/box.cnx non esistente"),
            (["--report", "nota.txt/box.cnx"], "nota.txt non è una cartella"),
            (exp + ["--save", "box.cnx"], "box.cnx è una cartella"),
            (exp + ["--save", "cartella/"], "cartella/: manca il nome del file"),
            (exp + ["--save", "manca/box"], "percorso manca/box.cnx non esistente"),
            (exp + ["--drawing", "nota.txt"], "nota.txt non è una cartella"),
            (exp + ["--drawing", "manca"], "percorso manca non esistente"),
            (exp + ["--save", "chiusa/box.cnx"], "chiusa/box.cnx: permesso negato"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                as_nobody = nobody if any(a.startswith("chiusa") for a in args) else None
                if "chiusa/box.cnx" in args and not as_nobody and os.access(
                        os.path.join(self.dir, "chiusa"), os.W_OK):
                    continue  # root without another user to be: permissions do not stop it
                ran = self.tunedport(*args, user=as_nobody)
                self.assertEqual(ran.returncode, 3)
                self.assertEqual(ran.stderr.splitlines()[-1], "tunedport: " + message)
                self.assertNotIn("C:", ran.stdout + ran.stderr)
                self.assertNotIn("\\", ran.stdout + ran.stderr)

    def test_a_full_and_a_read_only_file_system(self):
        full = os.path.join(self.dir, "piena")
        self.mount(full, "size=8k")
        with open(os.path.join(full, "zavorra"), "wb") as f:
            try:
                f.write(b"x" * 16384)
            except OSError:
                pass
        ro = os.path.join(self.dir, "sola")
        self.mount(ro, "ro,size=64k")
        exp = ["--design", "exponential", *EXPONENTIAL]
        for args, message in [(exp + ["--save", "piena/box.cnx"],
                               "piena/box.cnx: spazio su disco insufficiente"),
                              (exp + ["--save", "sola/box.cnx"],
                               "sola/box.cnx: disco protetto dalla scrittura")]:
            with self.subTest(args=args):
                ran = self.tunedport(*args)
                self.assertEqual((ran.returncode, ran.stderr), (3, f"tunedport: {message}\n"))

    def test_names_as_given_with_blanks_and_capitals(self):
        os.mkdir(os.path.join(self.dir, "Le Mie Casse"))
        made = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save",
                              "Le Mie Casse/Woofer Sinistro", "--drawing", "Le Mie Casse", "--json")
        folder = "Le Mie Casse"
        files = [f"{folder}/Woofer Sinistro.cnx"] + [f"{folder}/Woofer Sinistro.{e}"
                                                     for e in ("pdf", "svg", "csv")]
        self.assertEqual((made.returncode, made.stderr),
                         (0, "".join(f"scritto: {f}\n" for f in files)))
        j = json.loads(made.stdout)
        self.assertEqual((j["project"], j["files"]), (files[0], files))
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, folder))),
                         sorted(os.path.basename(f) for f in files))
        shown = self.tunedport("--report", files[0])
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn(f"Progetto :{files[0]}\n", shown.stdout)
        # Capitals in the extension give capitals to the drawings'.
        upper = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save", "BOX.CNX",
                               "--drawing", ".")
        self.assertEqual(upper.stderr, "scritto: BOX.CNX\nscritto: ./BOX.PDF\nscritto: ./BOX.SVG\n"
                                       "scritto: ./BOX.CSV\n")

    def test_a_name_in_other_capitals_does_not_write_over_the_file_there(self):
        first = self.tunedport("--design", "rectangular", "Dt=80", "--save", "box.cnx")
        self.assertEqual(first.returncode, 0)
        with open(os.path.join(self.dir, "box.cnx"), "rb") as f:
            kept = f.read()
        other = self.tunedport("--design", "rectangular", "Dt=90", "--save", "BOX")
        self.assertEqual((other.returncode, other.stderr),
                         (3, "tunedport: BOX.cnx: c'è già box.cnx (maiuscole a parte): non scritto\n"))
        with open(os.path.join(self.dir, "box.cnx"), "rb") as f:
            self.assertEqual(f.read(), kept)
        self.assertEqual(sorted(os.listdir(self.dir)), ["box.cnx"])

    def test_another_users_link_in_a_shared_folder_is_not_followed(self):
        if not running_as_root():
            self.skipTest("needs root, to make another user's link")
        shared = os.path.join(self.dir, "comune")
        os.mkdir(shared)
        aimed = os.path.join(self.dir, "altrove.cnx")
        os.symlink(aimed, os.path.join(shared, "box.cnx"))
        os.lchown(os.path.join(shared, "box.cnx"), 1001, 1001)
        os.chmod(shared, 0o1777)
        ran = self.tunedport("--design", "exponential", *EXPONENTIAL, "--save", "comune/box.cnx")
        self.assertEqual((ran.returncode, ran.stdout, ran.stderr),
                         (3, "", "tunedport: comune/box.cnx: collegamento di un altro utente: "
                                 "non seguito\n"))
        self.assertFalse(os.path.lexists(aimed))
