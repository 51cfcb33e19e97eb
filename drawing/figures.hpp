// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"

// The full-size figures, the template of the outline and a panel, drawn
// once for both outputs on a canvas in millimetres (y grows downwards):
// the PDF's canvas is cairo's, the SVG's writes elements.
namespace drawing {

enum class Stroke {
  Outline,  // what is cut: 0.3 mm
  Thin,     // marks and dimension lines: 0.15 mm
  Centre,   // centre lines, dash-dot
  Dashed,   // the edges of the strips that neighbouring tiles share
  Law,      // the smooth width law over the plan's stack, in colour
};

enum class Anchor { Start, Middle, End };

struct Point {
  double X, Y;
};

// A start and cubic Bézier segments from it, each two control points and
// its end.
struct Path {
  Point Start{0, 0};
  std::vector<std::array<Point, 3>> Segments;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // `id` names the element for programs that read the SVG; "" for none.
  virtual void line(Point a, Point b, Stroke s, std::string_view id = {}) = 0;
  virtual void polyline(const std::vector<Point>& points, Stroke s, std::string_view id = {}) = 0;
  virtual void path(const Path& path, Stroke s, std::string_view id = {}) = 0;
  virtual void circle(Point centre, double radius, Stroke s) = 0;
  virtual void rect(Point corner, double width, double height, Stroke s, bool shaded,
                    std::string_view id = {}) = 0;
  // Text of `size` mm whose baseline starts, centres or ends at `at`,
  // turned a quarter anticlockwise when `upright`.
  virtual void text(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
                    bool upright = false) = 0;
};

// About how long a text of `size` mm is in the drawings' font, for placing
// labels clear of one another; the PDF's own measure may be a little less.
double textLength(std::string_view text, double size);

// The smooth law as a path: (u, width) taken to the canvas by `at`, which
// must be affine (a scale and a shift), so that the pieces' control points
// go with their ends.
template <class At>
Path lawPath(const DuctDrawing& d, At at);

// The template in its own frame, templateLength x templateWidth mm: the
// straight wall, the curved wall at widthAt from it and the stepped inner
// face of the stack of panels, the mouths, the centre line across the
// middle of the length, a mark every 10 mm along the straight wall (longer
// every 50, numbered every 100), a tick and the number at each panel's end,
// the labels of each side and the note of which tuning each outline gives.
Point templatePoint(const DuctDrawing& d, double u, double width);
void drawTemplate(Canvas& c, const DuctDrawing& d);

// Panel `panel` (from 0) in its box, panelBoxLength x panelBoxWidth mm, its
// length across: the rectangle and its label (number, length, thickness),
// in its middle, or centred on each of `labelsAt` (distances along the box)
// for a panel tiled over several sheets, so that each tile has one whole.
void drawPanel(Canvas& c, const DuctDrawing& d, int panel,
               const std::vector<double>& labelsAt = {});

// The alignment marks of a tiling, in its frame: the edges of every strip
// that neighbouring tiles share, dashed, and two marks in the middle of
// each tile's part of it.
void drawAlignment(Canvas& c, const Tiling& t);

template <class At>
Path lawPath(const DuctDrawing& d, At at) {
  Path p;
  const std::vector<LawPiece> pieces = lawPieces(d);
  if (pieces.empty()) return p;
  p.Start = at(pieces.front().U0, pieces.front().W0);
  for (const LawPiece& piece : pieces) {
    const double h = piece.U1 - piece.U0;
    p.Segments.push_back({at(piece.U0 + h / 3, piece.W0 + piece.Slope0 * h / 3),
                          at(piece.U1 - h / 3, piece.W1 - piece.Slope1 * h / 3),
                          at(piece.U1, piece.W1)});
  }
  return p;
}

}  // namespace drawing
