# SPDX-License-Identifier: GPL-3.0-or-later
"""The drawings of a flared duct read back as the programs that print, cut
or plot them read them: the SVG parsed as XML, the PDF through poppler's
pdfinfo, pdftotext (its text, and its words' boxes) and pdftoppm (rendered
at 10 pixels per millimetre and measured), the CSV as text. drawing_probe
designs the duct as "condotto esponenziale..." does and writes the files as
the D key writes them; it prints the values they were made of."""

import csv
import datetime
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

from tmux_harness import program

# Vb, Fb, Lt, Lc, As, AMax, SPan, EMax.
WORKED = ["50", "30", "300", "1", "100", "200", "10", "1"]
# Twenty panels on a duct of 1000 mm.
LONGEST = ["50", "12", "1000", "100", "100", "400", "10", "1"]
# The worked example tuned to 15 Hz: twenty panels, the last 1 mm long.
FB15 = ["50", "15", "300", "1", "100", "200", "10", "1"]
# A metre long and 500 mm wide: the template lies down 3 x 4 tiles.
BIG = ["200", "25", "1000", "100", "500", "500", "10", "1"]
# A duct lower than the panels' label: each panel's label beside it.
LOW = ["50", "20", "300", "1", "12", "500", "25", "1"]
# Small enough for one sheet of template, at the plan's scale 1:1.
SMALL = ["10", "60", "150", "10", "50", "100", "10", "1"]
DATE = "07/03/2027"
PX_PER_MM = 10
DPI = str(round(25.4 * PX_PER_MM))  # 254
SVG = "{http://www.w3.org/2000/svg}"
CALIBRATION = "100 mm: verificare la scala di stampa"


def width_law(values, u):
    """The duct's width u mm from its first mouth, from the record's values."""
    lt, lc, amin, amax = values["Lt"], values["Lc"], values["AMin"], values["AMax"]
    lf = (lt - lc) / 2
    x = max(0.0, lf - u, u - (lf + lc))
    return (amin - 1) + (amax - amin + 1) ** (x / lf)


def tiles_along(extent, window, overlap=10):
    """Tiles of `window` mm sharing `overlap` mm that cover `extent` mm."""
    return 1 if extent <= window else math.ceil((extent - overlap) / (window - overlap))


def fewest_tiles(length, width, across=190, down=262):
    """An A4 sheet's printable area less its 15 mm foot: 190 x 262 mm, the
    drawing either way round."""
    return min(tiles_along(length, across) * tiles_along(width, down),
               tiles_along(width, across) * tiles_along(length, down))


def read_pgm(path):
    """A binary greyscale PGM as (width, height, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, data[match.end():]


def dark_runs(pixels):
    """(start, end) of each run of dark pixels, end excluded."""
    runs, start = [], None
    for i, p in enumerate(pixels):
        if p < 128 and start is None:
            start = i
        elif p >= 128 and start is not None:
            runs.append((start, i))
            start = None
    if start is not None:
        runs.append((start, len(pixels)))
    return runs


def centre(pixels, start, end):
    """The middle of a line across a run of dark pixels, each pixel (and one
    on either side, half covered by the line's edge) weighed by its
    darkness: a fraction of a pixel where a threshold gives a whole one."""
    lo, hi = max(start - 1, 0), min(end + 1, len(pixels))
    weights = [(255 - pixels[i], i + 0.5) for i in range(lo, hi)]
    return sum(w * y for w, y in weights) / sum(w for w, _ in weights)


def bezier(p0, p1, p2, p3, t):
    """A point of a cubic Bezier segment."""
    return tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b + 3 * (1 - t) * t * t * c + t ** 3 * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def path_segments(d):
    """The cubic segments of an SVG path of "M x y" and "C ..." only."""
    numbers = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
    self_check = re.sub(r"[-\d.\s]", "", d)
    assert set(self_check) <= {"M", "C"} and self_check.startswith("M"), d[:40]
    start, rest = tuple(numbers[:2]), numbers[2:]
    segments = []
    for i in range(0, len(rest), 6):
        c1, c2, end = tuple(rest[i:i + 2]), tuple(rest[i + 2:i + 4]), tuple(rest[i + 4:i + 6])
        segments.append((start, c1, c2, end))
        start = end
    return segments


def words(pdf, page):
    """The words of a page with their boxes in mm: (x0, y0, x1, y1, text)."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         capture_output=True, text=True, check=True).stdout
    mm = 25.4 / 72
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">([^<]*)</word>', out):
        x0, y0, x1, y1 = (float(m.group(i)) * mm for i in range(1, 5))
        found.append((x0, y0, x1, y1, m.group(5)))
    return found


class Drawings:
    """The three files of one design in a folder of their own; `flags` are
    the probe's (--panels, --whole, --correct)."""

    def __init__(self, test, inputs, *flags):
        self.dir = tempfile.mkdtemp(prefix="tunedport-drawing-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        run = subprocess.run([program("drawing_probe"), *flags, self.dir, *inputs, DATE],
                             capture_output=True, text=True, timeout=120)
        test.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.values = json.loads(run.stdout)
        self.pdf = os.path.join(self.dir, "DEFAULT.PDF")
        self.svg = os.path.join(self.dir, "DEFAULT.SVG")
        self.csv = os.path.join(self.dir, "DEFAULT.CSV")

    def pages(self):
        out = subprocess.run(["pdfinfo", self.pdf], capture_output=True, text=True,
                             check=True).stdout
        return int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))

    def page_text(self, page):
        return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page),
                               self.pdf, "-"], capture_output=True, text=True,
                              check=True).stdout

    def render(self, first, last, crop=None):
        """Pages first..last at 10 px/mm in grey, each as (width, height,
        bytes); crop is (x, y, w, h) in pixels."""
        prefix = os.path.join(self.dir, f"page{first}")
        args = ["pdftoppm", "-gray", "-r", DPI, "-f", str(first), "-l", str(last)]
        if crop:
            x, y, w, h = crop
            args += ["-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h)]
        subprocess.run(args + [self.pdf, prefix], check=True)
        names = sorted(n for n in os.listdir(self.dir) if n.startswith(f"page{first}-"))
        return [read_pgm(os.path.join(self.dir, n)) for n in names]


def overlapping(boxes, gap=0.05):
    """The pairs of boxes that overlap by more than `gap` mm either way."""
    found = []
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if (a[0] < b[2] - gap and b[0] < a[2] - gap and a[1] < b[3] - gap
                    and b[1] < a[3] - gap):
                found.append((a[4], b[4]))
    return found


class SvgTest(unittest.TestCase):
    def test_the_plotters_drawing_outline_on_the_law_and_one_rectangle_per_panel(self):
        for inputs in (WORKED, LONGEST):
            with self.subTest(Lt=inputs[2]):
                d = Drawings(self, inputs, "--panels", "--whole")
                root = ET.parse(d.svg).getroot()
                self.assertEqual(root.tag, SVG + "svg")
                width, height = root.get("width"), root.get("height")
                self.assertRegex(width, r"^\d+(\.\d+)?mm$")
                self.assertRegex(height, r"^\d+(\.\d+)?mm$")
                box = [float(v) for v in root.get("viewBox").split()]
                self.assertEqual(box, [0, 0, float(width[:-2]), float(height[:-2])])
                # No longer than the template, the duct and 5 mm at each
                # end, with its border of 10 mm.
                self.assertAlmostEqual(box[2], d.values["Lt"] + 10 + 20, delta=0.001)

                elements = {e.get("id"): e for e in root.iter() if e.get("id")}
                wall = elements["parete-dritta"]
                x1, y1, x2, y2 = (float(wall.get(k)) for k in ("x1", "y1", "x2", "y2"))
                self.assertEqual(y1, y2)
                self.assertAlmostEqual(x2 - x1, d.values["Lt"], delta=0.001)
                # The curved wall: a few cubic pieces from mouth to mouth,
                # each point of them within 0.05 mm of the law.
                segments = path_segments(elements["parete-curva"].get("d"))
                self.assertLessEqual(len(segments), 80)
                self.assertAlmostEqual(segments[0][0][0], x1, delta=0.001)
                self.assertAlmostEqual(segments[-1][3][0], x2, delta=0.001)
                worst = 0
                for segment in segments:
                    for k in range(21):
                        x, y = bezier(*segment, k / 20)
                        worst = max(worst, abs((y1 - y) - width_law(d.values, x - x1)))
                        self.assertTrue(0 <= x <= box[2] and 0 <= y <= box[3])
                self.assertLessEqual(worst, 0.05)

                rects = [e for e in root.iter(SVG + "rect")]
                self.assertEqual(len(rects), len(d.values["panels"]))
                bottom = 0
                for i, (length, _) in enumerate(d.values["panels"], 1):
                    r = elements[f"pannello-{i}"]
                    self.assertAlmostEqual(float(r.get("width")), float(length), delta=0.001)
                    self.assertAlmostEqual(float(r.get("height")), d.values["As"], delta=0.001)
                    self.assertLessEqual(float(r.get("x")) + float(r.get("width")), box[2])
                    bottom = max(bottom, float(r.get("y")) + float(r.get("height")))
                # The lowest panel's box (its 2 mm of room) and the border.
                self.assertAlmostEqual(box[3], bottom + 2 + 10, delta=0.001)

    def test_the_plotters_drawing_without_panels_is_the_template_and_its_border(self):
        d = Drawings(self, WORKED, "--whole")
        root = ET.parse(d.svg).getroot()
        self.assertEqual(root.get("width"), f"{300 + 10 + 20:.3f}mm")
        self.assertEqual(root.get("height"), f"{200 + 17 + 20:.3f}mm")
        self.assertEqual(list(root.iter(SVG + "rect")), [])

    def test_a_panel_lower_than_its_label_has_it_beside(self):
        d = Drawings(self, LOW, "--panels", "--whole")
        root = ET.parse(d.svg).getroot()
        first = next(e for e in root.iter(SVG + "rect") if e.get("id") == "pannello-1")
        x, y = float(first.get("x")), float(first.get("y"))
        # Under the template (AMax 500 and its 17 mm of room) and 10 mm
        # more, in its box's 2 mm of room, inside the border.
        self.assertAlmostEqual(x, 10 + 2, delta=0.001)
        self.assertAlmostEqual(y, 10 + 500 + 17 + 10 + 2, delta=0.001)
        label = next(e for e in root.iter(SVG + "text") if e.text == "pannello 1")
        self.assertAlmostEqual(float(label.get("x")), x + float(first.get("width")) + 3,
                               delta=0.001)
        self.assertAlmostEqual(float(label.get("y")), y + 3, delta=0.001)

    def test_sheets_side_by_side_as_the_pdf_has_them(self):
        d = Drawings(self, BIG)
        pages = d.pages()
        root = ET.parse(d.svg).getroot()
        self.assertEqual(root.get("height"), "297.000mm")
        self.assertEqual(root.get("width"), f"{(pages - 1) * 220 - 10:.3f}mm")
        sheets = [g for g in root.iter(SVG + "g") if (g.get("id") or "").startswith("foglio-")]
        self.assertEqual([g.get("id") for g in sheets],
                         [f"foglio-{n}" for n in range(2, pages + 1)])
        # Each sheet shows the one drawing of the template through its
        # tile's window, and names its place as the PDF does.
        uses = [u for g in sheets for u in g.iter(SVG + "use")]
        self.assertEqual(len(uses), pages - 1)
        self.assertEqual({u.get("{http://www.w3.org/1999/xlink}href") for u in uses}, {"#figura-0"})
        for n, g in enumerate(sheets, 2):
            texts = [t.text for t in g.iter(SVG + "text")]
            self.assertIn(f"foglio {n}/{pages}", texts)
            pdf_label = re.search(r"pagina \d+/\d+ - riga \d+/\d+, colonna \d+/\d+",
                                  d.page_text(n)).group(0)
            self.assertIn(pdf_label, texts)


class CsvTest(unittest.TestCase):
    def test_one_line_per_panel_as_the_window_shows_it(self):
        d = Drawings(self, WORKED)
        with open(d.csv, encoding="utf-8", newline="") as f:
            text = f.read()
        lines = text.splitlines()
        self.assertEqual(lines[0], "pannello,lunghezza_mm,spessore_mm,altezza_mm,pezzi")
        rows = list(csv.reader(lines[1:]))
        expected = [[str(i), length, thickness, "100", "1"]
                    for i, (length, thickness) in enumerate(d.values["panels"], 1)]
        self.assertEqual(rows, expected)
        # The worked example's table: 296 mm down to 134 mm, then 1 mm of 8.5.
        self.assertEqual(rows[0][1:3], ["296", "10.0"])
        self.assertEqual(rows[14][1:3], ["134", "10.0"])
        self.assertEqual(rows[15][1:3], ["1", "8.5"])


class PdfTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.worked = None

    def drawings(self):
        """The worked example with its panels at 1:1: every kind of sheet."""
        if PdfTest.worked is None or not os.path.exists(PdfTest.worked.pdf):
            PdfTest.worked = Drawings(self, WORKED, "--panels")
        return PdfTest.worked

    def info(self, d):
        out = subprocess.run(["pdfinfo", "-f", "1", "-l", "999", d.pdf], capture_output=True,
                             text=True, check=True).stdout
        sizes = re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", out)
        pages = int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))
        return pages, [(round(float(w)), round(float(h))) for w, h in sizes]

    def test_a4_pages_as_many_as_the_tiling_takes(self):
        # The plan and the template, 310 x 217 mm with its room, on 2 tiles
        # side by side; the panels only when asked.
        template = fewest_tiles(300 + 10, 200 + 17)
        self.assertEqual(template, 2)
        self.assertEqual(self.info(Drawings(self, WORKED))[0], 1 + template)
        d = self.drawings()
        pages, sizes = self.info(d)
        self.assertEqual(set(sizes), {(595, 842)})
        # Panels of 259 mm and more (boxes of 263 mm and more with their
        # 2 mm of room) fit no tile: two of them on each pair of tiles side
        # by side, 104 mm high on 262. Panels 9 to 13 (201 to 251 mm) stand
        # one to a tile down the sheet, panel 16 (1 mm, its label beside
        # it) beside one of them; panels 14 and 15 share one.
        long_ones = sum(1 for length, _ in d.values["panels"] if int(length) + 4 > 262)
        self.assertEqual(long_ones, 8)
        self.assertEqual(pages, 1 + template + long_ones // 2 * 2 + 5 + 1)

    def test_sheets_of_the_three_cases_with_and_without_panels(self):
        cases = [(WORKED, 3, 17), (FB15, 3, 21), (BIG, 9, None), (LONGEST, None, None)]
        for inputs, lean, full in cases:
            with self.subTest(Fb=inputs[1], Lt=inputs[2]):
                plain = Drawings(self, inputs)
                drawn = Drawings(self, inputs, "--panels")
                if lean:
                    self.assertEqual(plain.pages(), lean)
                if full:
                    self.assertEqual(drawn.pages(), full)
                # The panels' sheets are at least their boxes' area over a
                # sheet's and no more than one a panel, or a panel's tiles.
                panels = [int(length) for length, _ in drawn.values["panels"]]
                width = drawn.values["As"] + 4
                area = sum((length + 8) * (width + 4) for length in panels) / (194 * 266)
                most = sum(fewest_tiles(length + 4, width) for length in panels)
                added = drawn.pages() - plain.pages()
                self.assertGreaterEqual(added, math.ceil(area))
                self.assertLessEqual(added, most)

    def test_calibration_bar_is_100_mm_with_11_ticks_on_every_page(self):
        d = self.drawings()
        pages, _ = self.info(d)
        # The foot of the sheets, 272 to 290 mm from the top.
        feet = d.render(1, pages, crop=(0, 2720, 2100, 180))
        self.assertEqual(len(feet), pages)
        for page, (width, height, pixels) in enumerate(feet, 1):
            rows = [pixels[row * width:(row + 1) * width] for row in range(height)]
            longest = max((end - start for row in rows for start, end in dark_runs(row)),
                          default=0)
            self.assertLessEqual(abs(longest - 100 * PX_PER_MM), 2, f"page {page}")
            # Just below the bar (283 to 284.5 mm): a tick each centimetre,
            # 0 to 100 mm from the margin.
            ticks = dark_runs(rows[round(283.8 * PX_PER_MM) - 2720])
            centres = [(s + e) / 2 / PX_PER_MM for s, e in ticks if s < 115 * PX_PER_MM]
            self.assertEqual(len(centres), 11, f"page {page}")
            for k, x in enumerate(centres):
                self.assertAlmostEqual(x, 10 + 10 * k, delta=0.2, msg=f"page {page}")
        for page in range(1, pages + 1):
            self.assertIn(CALIBRATION, d.page_text(page), f"page {page}")

    def test_template_width_at_three_points(self):
        d = self.drawings()
        width, height, pixels = d.render(2, 2)[0]

        def row(y):
            return pixels[y * width:(y + 1) * width]

        def column(x):
            return pixels[x::width]

        # The straight wall: the longest line across the tile.
        lengths = [max((e - s for s, e in dark_runs(row(y))), default=0)
                   for y in range(height * 9 // 10)]
        longest = max(lengths)
        wall_rows = [y for y, n in enumerate(lengths) if n > longest - 5]
        wall = sum(wall_rows) / len(wall_rows) + 0.5
        # The marks at 0 and 100 mm, the only ones 6 mm long, 5 mm below it.
        marks = dark_runs(row(round(wall + 5 * PX_PER_MM)))
        at0, at100 = [(s + e) / 2 for s, e in marks[:2]]
        self.assertAlmostEqual(at100 - at0, 100 * PX_PER_MM, delta=2)
        # Between the marks every 10 mm, which would widen the wall's line,
        # past the note along the wall and the last steps' numbers and short
        # of the curve's own label.
        for u in (86, 93, 102):
            with self.subTest(u=u):
                x = round(at0 + u * (at100 - at0) / 100 - 0.5)
                # Up the column from the wall: the first line is the curved wall.
                pixels_x = column(x)
                runs = dark_runs(pixels_x)
                on_wall = [r for r in runs if r[0] <= wall <= r[1]]
                above = [r for r in runs if r[1] < wall - 2]
                self.assertEqual(len(on_wall), 1)
                measured = (centre(pixels_x, *on_wall[0]) - centre(pixels_x, *above[-1]))
                measured /= PX_PER_MM
                # The law where the middle of the pixel column stands.
                at = (x + 0.5 - at0) * 100 / (at100 - at0)
                self.assertAlmostEqual(measured, width_law(d.values, at), delta=0.2)

    def test_labels_found_as_text(self):
        d = self.drawings()
        plan = d.page_text(1)
        for label in ("CONDOTTO ESPONENZIALE", "Progetto: DEFAULT.CNX", "Data: " + DATE,
                      "Scala del disegno 1:2.5", "Vb = 50.00", "Fb = 30.00", "Fcal = 30.00",
                      "Lt = 300.00", "Lc = 1.00", "As = 100.00", "AMin = 41.50",
                      "AMax = 200.00", "Fc = %.2f Hz" % d.values["stack"]):
            self.assertIn(label, plan)
        rows = re.findall(r"^\s+(\d+)\s+(\d+)\s+(\d+\.\d)\b", plan, re.M)
        self.assertEqual([(n, l, t) for n, l, t in rows],
                         [(str(i), l, t) for i, (l, t) in enumerate(d.values["panels"], 1)])
        self.assertIn("pagina 1/2 - riga 1/1, colonna 1/2", d.page_text(2))
        self.assertIn("pagina 2/2 - riga 1/1, colonna 2/2", d.page_text(3))
        self.assertIn("sagoma del condotto in scala 1:1", d.page_text(2))
        # Every panel's label once, with its length and thickness.
        pages, _ = self.info(d)
        text = "\n".join(d.page_text(p) for p in range(4, pages + 1))
        for i, (length, thickness) in enumerate(d.values["panels"], 1):
            with self.subTest(panel=i):
                self.assertRegex(text, rf"pannello {i}(?!\d)(?! in scala)")
                self.assertIn(f"lunghezza {length} mm", text)
                self.assertIn(f"spessore {thickness} mm", text)

    def test_the_template_names_its_sides_mouths_centre_and_panel_ends(self):
        d = Drawings(self, WORKED)
        found = [w[4] for page in (2, 3) for w in words(d.pdf, page)]
        text = " ".join(found)
        for label in ("parete curva (lato aria)", "pannelli", "mezzeria",
                      "accordo della curva esponenziale: 30.00 Hz",
                      "accordo dei gradini dei pannelli: %.2f Hz" % d.values["stack"]):
            self.assertIn(label, text)
        self.assertEqual(found.count("bocca"), 2)
        # Each panel's number at each of its ends, one for the 1 mm panel
        # (a tile's overlap may show a number twice).
        for i in range(1, 16):
            self.assertGreaterEqual(found.count(str(i)), 2, f"panel {i}")
        self.assertGreaterEqual(found.count("16"), 1)

    def test_which_tuning_each_outline_gives_after_a_correction(self):
        # Corrected, the record's tuning is the stack's, and the smooth law
        # of the new AMin tunes lower: the note says which is which.
        d = Drawings(self, WORKED, "--correct")
        self.assertAlmostEqual(d.values["stack"], d.values["Fcal"], delta=1e-6)
        self.assertLess(d.values["law"], d.values["stack"] - 0.5)
        text = " ".join(w[4] for w in words(d.pdf, 2))
        self.assertIn("accordo della curva esponenziale: %.2f Hz" % d.values["law"], text)
        self.assertIn("accordo dei gradini dei pannelli: %.2f Hz" % d.values["stack"], text)

    def test_no_label_of_the_plan_meets_another(self):
        for inputs in (WORKED, FB15, BIG, LONGEST, LOW, SMALL):
            with self.subTest(Fb=inputs[1], Lt=inputs[2], As=inputs[4]):
                d = Drawings(self, inputs)
                boxes = words(d.pdf, 1)
                self.assertGreater(len(boxes), 40)
                self.assertEqual(overlapping(boxes), [])
                for x0, y0, x1, y1, text in boxes:
                    self.assertTrue(10 - 0.5 <= x0 and x1 <= 200 + 0.5 and 10 <= y0
                                    and y1 <= 287, f"{text} at {x0:.1f},{y0:.1f}")
                # Every panel numbered on the side view: in the table and once
                # more beside or in its band.
                for i in range(1, len(d.values["panels"]) + 1):
                    self.assertGreaterEqual([b[4] for b in boxes].count(str(i)), 2, f"panel {i}")

    def test_each_tile_names_its_page_row_and_column_in_its_foot(self):
        d = Drawings(self, BIG)
        pages = d.pages()
        self.assertEqual(pages, 1 + 8)
        places = []
        for page in range(2, pages + 1):
            boxes = words(d.pdf, page)
            line = " ".join(b[4] for b in boxes)
            found = re.search(r"pagina (\d+)/(\d+) - riga (\d+)/(\d+), colonna (\d+)/(\d+)", line)
            self.assertIsNotNone(found, line)
            places.append(tuple(int(g) for g in found.groups()))
            self.assertIn(f"foglio {page}/{pages}", line)
            # In the foot, below the tile and its overlap strip, and inside
            # the margins.
            for x0, y0, x1, y1, text in boxes:
                if text in ("pagina", "riga", "colonna", "foglio") or re.match(r"\d+/\d+,?$", text):
                    self.assertGreaterEqual(y0, 272, f"page {page}: {text}")
                    self.assertLessEqual(y1, 287, f"page {page}: {text}")
                    self.assertGreaterEqual(x0, 10, f"page {page}: {text}")
                    self.assertLessEqual(x1, 200, f"page {page}: {text}")
        # Numbered over the printed tiles, each keeping its place in the
        # grid of 4 rows and 3 columns: the middle rows' outer columns hold
        # nothing of the template.
        self.assertEqual([p[:2] for p in places], [(n, 8) for n in range(1, 9)])
        self.assertEqual([(p[2], p[4]) for p in places],
                         [(1, 1), (1, 2), (1, 3), (2, 1), (3, 1), (4, 1), (4, 2), (4, 3)])
        self.assertEqual({(p[3], p[5]) for p in places}, {(4, 3)})
        # The plan's map of them: each page's number once.
        plan = [b[4] for b in words(d.pdf, 1) if b[0] > 140 and b[1] < 48]
        self.assertIn("fogli", plan)
        for n in range(1, 9):
            self.assertEqual(plan.count(str(n)), 1, n)

    def test_a_template_on_one_sheet_has_no_page_label(self):
        d = Drawings(self, SMALL)
        self.assertEqual(d.pages(), 2)
        self.assertNotIn("pagina", d.page_text(2))
        self.assertNotIn("fogli della sagoma", d.page_text(1))

    def test_a_tiled_figure_is_drawn_once(self):
        # The template over its tiles and the long panels over theirs: each
        # figure drawn once, each sheet given what lies on it; the outline
        # curves, not thousands of segments.
        d = Drawings(self, LONGEST, "--panels")
        with open(d.pdf, "rb") as f:
            data = f.read()
        lines = curves = 0
        for m in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", data, re.S):
            try:
                content = zlib.decompress(m.group(1))
            except zlib.error:
                continue  # a font
            lines += len(re.findall(rb" l\n", content))
            curves += len(re.findall(rb" c\n", content))
        self.assertLess(lines, 4000)
        self.assertGreater(curves, 0)
        # 306 KB before the figures were drawn once.
        self.assertLess(len(data), 200_000)
        # A mark every 10 mm along the straight wall, on the tile it is on
        # (twice where the tiles overlap): far fewer than a metre's hundred
        # marks on each of the template's tiles.
        template = [p for p in range(2, d.pages() + 1) if "sagoma" in d.page_text(p)]
        self.assertGreater(len(template), 2)

    def test_the_date_on_the_plan_is_today(self):
        folder = tempfile.mkdtemp(prefix="tunedport-drawing-")
        self.addCleanup(shutil.rmtree, folder, True)
        before = datetime.date.today()
        run = subprocess.run([program("tunedport"), "--design", "exponential", "Vb=50", "Fb=30",
                              "Lt=300", "As=100", "AMax=200", "--drawing", folder],
                             capture_output=True, text=True, timeout=120)
        after = datetime.date.today()
        self.assertEqual(run.returncode, 0, run.stderr)
        plan = subprocess.run(["pdftotext", "-f", "1", "-l", "1",
                               os.path.join(folder, "DEFAULT.PDF"), "-"],
                              capture_output=True, text=True, check=True).stdout
        shown = re.search(r"Data: (\d\d/\d\d/\d{4})", plan).group(1)
        self.assertIn(shown, {day.strftime("%d/%m/%Y") for day in (before, after)})


if __name__ == "__main__":
    unittest.main()
