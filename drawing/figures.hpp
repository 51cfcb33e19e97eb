// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "drawing/duct_drawing.hpp"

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

class Canvas {
 public:
  virtual ~Canvas() = default;
  // `id` names the element for programs that read the SVG; "" for none.
  virtual void line(Point a, Point b, Stroke s, std::string_view id = {}) = 0;
  virtual void polyline(const std::vector<Point>& points, Stroke s, std::string_view id = {}) = 0;
  virtual void rect(Point corner, double width, double height, Stroke s, bool shaded,
                    std::string_view id = {}) = 0;
  // Text of `size` mm whose baseline starts, centres or ends at `at`,
  // turned a quarter anticlockwise when `upright`.
  virtual void text(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
                    bool upright = false) = 0;
};

// The template in its own frame, templateLength x templateWidth mm: the
// straight wall, the curved wall at widthAt from it, the mouths, the centre
// line across the middle of the length, and a mark every 10 mm along the
// straight wall (longer every 50, numbered every 100).
double templateWallY(const DuctDrawing& d);
Point templatePoint(const DuctDrawing& d, double u, double width);
void drawTemplate(Canvas& c, const DuctDrawing& d);

// Panel `panel` (from 0) in its box, panelBoxLength x panelBoxWidth mm, its
// length across: the rectangle and its label (number, length, thickness),
// in its middle, or centred on each of `labelsAt` (distances along the box)
// for a panel tiled over several sheets, so that each tile has one whole.
void drawPanel(Canvas& c, const DuctDrawing& d, int panel,
               const std::vector<double>& labelsAt = {});

}  // namespace drawing
