# SPDX-License-Identifier: GPL-3.0-or-later
"""The drawings of a flared duct read back as the programs that print, cut
or plot them read them: the SVG parsed as XML, the PDF through poppler's
pdfinfo, pdftotext and pdftoppm (rendered at 10 pixels per millimetre and
measured), the CSV as text. drawing_probe designs the duct as "condotto
esponenziale..." does and writes the files as the D key writes them; it
prints the values they were made of."""

import csv
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

from tmux_harness import program

# Vb, Fb, Lt, Lc, As, AMax, SPan, EMax.
WORKED = ["50", "30", "300", "1", "100", "200", "10", "1"]
# Twenty panels on a duct of 1000 mm.
LONGEST = ["50", "12", "1000", "100", "100", "400", "10", "1"]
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


class Drawings:
    """The three files of one design in a folder of their own."""

    def __init__(self, test, inputs):
        self.dir = tempfile.mkdtemp(prefix="tunedport-drawing-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        run = subprocess.run([program("drawing_probe"), self.dir, *inputs, DATE],
                             capture_output=True, text=True, timeout=120)
        test.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.values = json.loads(run.stdout)
        self.pdf = os.path.join(self.dir, "DEFAULT.PDF")
        self.svg = os.path.join(self.dir, "DEFAULT.SVG")
        self.csv = os.path.join(self.dir, "DEFAULT.CSV")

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


class SvgTest(unittest.TestCase):
    def test_millimetre_size_outline_on_the_law_and_one_rectangle_per_panel(self):
        for inputs in (WORKED, LONGEST):
            with self.subTest(Lt=inputs[2]):
                d = Drawings(self, inputs)
                root = ET.parse(d.svg).getroot()
                self.assertEqual(root.tag, SVG + "svg")
                width, height = root.get("width"), root.get("height")
                self.assertRegex(width, r"^\d+(\.\d+)?mm$")
                self.assertRegex(height, r"^\d+(\.\d+)?mm$")
                box = [float(v) for v in root.get("viewBox").split()]
                self.assertEqual(box, [0, 0, float(width[:-2]), float(height[:-2])])

                elements = {e.get("id"): e for e in root.iter() if e.get("id")}
                wall = elements["parete-dritta"]
                x1, y1, x2, y2 = (float(wall.get(k)) for k in ("x1", "y1", "x2", "y2"))
                self.assertEqual(y1, y2)
                self.assertAlmostEqual(x2 - x1, d.values["Lt"], delta=0.001)
                points = [tuple(map(float, p.split(",")))
                          for p in elements["parete-curva"].get("points").split()]
                # From mouth to mouth, no gap wider than a millimetre.
                self.assertAlmostEqual(points[0][0], x1, delta=0.001)
                self.assertAlmostEqual(points[-1][0], x2, delta=0.001)
                self.assertLessEqual(max(b[0] - a[0] for a, b in zip(points, points[1:])), 1)
                worst = max(abs((y1 - y) - width_law(d.values, x - x1)) for x, y in points)
                self.assertLessEqual(worst, 0.01)
                # Everything inside the drawing.
                self.assertTrue(all(0 <= x <= box[2] and 0 <= y <= box[3] for x, y in points))

                rects = [e for e in root.iter(SVG + "rect")]
                self.assertEqual(len(rects), len(d.values["panels"]))
                for i, (length, _) in enumerate(d.values["panels"], 1):
                    r = elements[f"pannello-{i}"]
                    self.assertAlmostEqual(float(r.get("width")), float(length), delta=0.001)
                    self.assertAlmostEqual(float(r.get("height")), d.values["As"], delta=0.001)
                    self.assertLessEqual(float(r.get("x")) + float(r.get("width")), box[2])
                    self.assertLessEqual(float(r.get("y")) + float(r.get("height")), box[3])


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
        if PdfTest.worked is None or not os.path.exists(PdfTest.worked.pdf):
            PdfTest.worked = Drawings(self, WORKED)
        return PdfTest.worked

    def info(self, d):
        out = subprocess.run(["pdfinfo", "-f", "1", "-l", "999", d.pdf], capture_output=True,
                             text=True, check=True).stdout
        sizes = re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", out)
        pages = int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))
        return pages, [(round(float(w)), round(float(h))) for w, h in sizes]

    def test_a4_pages_as_many_as_the_tiling_takes(self):
        d = self.drawings()
        pages, sizes = self.info(d)
        self.assertEqual(set(sizes), {(595, 842)})
        # The template, 310 x 217 mm with its room, on 2 tiles side by side.
        # Panels of 259 mm and more (box 263 mm and more with its 2 mm room)
        # fit no tile either way: panels 1 to 8, on 2 tiles each. Panels 9
        # to 13 (201 to 251 mm) stand one to a sheet, 100 mm wide on 190,
        # panel 16 (1 mm) beside one of them; panels 14 and 15 share a
        # sheet.
        template = fewest_tiles(300 + 10, 200 + 17)
        self.assertEqual(template, 2)
        tiled = sum(fewest_tiles(int(length) + 4, 104)
                    for length, _ in d.values["panels"] if int(length) + 4 > 262)
        self.assertEqual(tiled, 16)
        self.assertEqual(pages, 1 + template + tiled + 5 + 1)

    def test_page_count_of_twenty_panels_on_a_metre(self):
        d = Drawings(self, LONGEST)
        self.assertEqual(len(d.values["panels"]), 20)
        pages, sizes = self.info(d)
        self.assertEqual(set(sizes), {(595, 842)})
        template = fewest_tiles(1000 + 10, d.values["AMax"] + 17)
        panels = [int(length) for length, _ in d.values["panels"]]
        tiled = sum(fewest_tiles(length + 4, 104) for length in panels if length + 4 > 262)
        packed = [length for length in panels if length + 4 <= 262]
        # Each packed panel takes a sheet's column of its own or shares one;
        # the sheets are at least their area over a sheet's.
        area = sum((length + 8) * 108 for length in packed) / (194 * 266)
        packed_sheets = pages - 1 - template - tiled
        self.assertGreaterEqual(packed_sheets, math.ceil(area))
        self.assertLessEqual(packed_sheets, len(packed))
        text = "\n".join(d.page_text(p) for p in range(2, 2 + template))
        self.assertEqual(re.findall(r"pagina (\d+)/(\d+)", text),
                         [(str(i), str(template)) for i in range(1, template + 1)])

    def test_calibration_bar_is_100_mm_on_every_page(self):
        d = self.drawings()
        pages, _ = self.info(d)
        # The foot of the sheets, 272 to 290 mm from the top.
        feet = d.render(1, pages, crop=(0, 2720, 2100, 180))
        self.assertEqual(len(feet), pages)
        for page, (width, height, pixels) in enumerate(feet, 1):
            longest = max((end - start for row in range(height)
                           for start, end in dark_runs(pixels[row * width:(row + 1) * width])),
                          default=0)
            self.assertLessEqual(abs(longest - 100 * PX_PER_MM), 2, f"page {page}")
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
        # Between the marks every 10 mm, which would widen the wall's line.
        for u in (93, 117, 146):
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
                      "AMax = 200.00"):
            self.assertIn(label, plan)
        rows = re.findall(r"^\s+(\d+)\s+(\d+)\s+(\d+\.\d)\b", plan, re.M)
        self.assertEqual([(n, l, t) for n, l, t in rows],
                         [(str(i), l, t) for i, (l, t) in enumerate(d.values["panels"], 1)])
        self.assertIn("pagina 1/2", d.page_text(2))
        self.assertIn("pagina 2/2", d.page_text(3))
        self.assertIn("sagoma del condotto in scala 1:1", d.page_text(2))
        # Every panel's label once, with its length and thickness.
        pages, _ = self.info(d)
        text = "\n".join(d.page_text(p) for p in range(4, pages + 1))
        for i, (length, thickness) in enumerate(d.values["panels"], 1):
            with self.subTest(panel=i):
                self.assertRegex(text, rf"pannello {i}(?!\d)(?! in scala)")
                self.assertIn(f"lunghezza {length} mm", text)
                self.assertIn(f"spessore {thickness} mm", text)


if __name__ == "__main__":
    unittest.main()
