// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/duct_layout.hpp"

namespace drawing {

namespace {

// Turns a duct's outline and its panels into lines, rectangles and text on a Canvas. drawTemplate
// takes its positions from templatePoint, so walls, mouths, centre line and marks share one frame,
// while drawPanel works in the frame of a single panel's box.
constexpr double LabelSize = 3;     // mm, the panels' labels
constexpr double NumberSize = 2.5;  // mm, the numbers of the template's marks
constexpr double LabelHalf = 20;    // mm, half the longest label line and a little

}  // namespace

double templateWallY(const DuctDrawing& d) {
  // The larger mouth or throat width is reserved above the wall, whichever of the two it is.
  return TemplateCurveRoom + std::max(d.AMax, d.AMin);
}

Point templatePoint(const DuctDrawing& d, double u, double width) {
  // Widths are subtracted because y grows downwards: the curved wall lies above the straight one.
  return {TemplateEndRoom + u, templateWallY(d) - width};
}

void drawTemplate(Canvas& c, const DuctDrawing& d) {
  const double lt = d.Lt, wall = templateWallY(d);
  c.line(templatePoint(d, 0, 0), templatePoint(d, lt, 0), Stroke::Outline, "parete-dritta");
  std::vector<Point> curve;
  // The mouths below end on the first and last of these points, so the stations must not be empty
  // and must run from 0 to lt.
  for (const double u : outlineStations(d)) curve.push_back(templatePoint(d, u, widthAt(d, u)));
  c.polyline(curve, Stroke::Outline, "parete-curva");
  c.line(templatePoint(d, 0, 0), curve.front(), Stroke::Thin, "bocca-1");
  c.line(templatePoint(d, lt, 0), curve.back(), Stroke::Thin, "bocca-2");
  // Across the middle of the length: the two flares are mirror images
  // about it.
  const double middle = templatePoint(d, lt / 2, 0).X;
  c.line({middle, 1}, {middle, wall + TemplateWallRoom - 1}, Stroke::Centre, "asse");
  // A mark every 10 mm on the outside of the straight wall.
  const int marks = static_cast<int>(std::floor(lt / 10 + 1e-9));
  // Both ends count: a 300 mm duct has 31 marks, k = 0 to 30.
  for (int k = 0; k <= marks; ++k) {
    const double x = templatePoint(d, 10.0 * k, 0).X;
    const double length = k % 10 == 0 ? 6 : k % 5 == 0 ? 4 : 2;
    c.line({x, wall}, {x, wall + length}, Stroke::Thin);
    if (k % 10 == 0)
      c.text({x, wall + 6 + NumberSize + 0.8}, NumberSize, std::to_string(10 * k), Anchor::Middle);
  }
}

void drawPanel(Canvas& c, const DuctDrawing& d, int panel, const std::vector<double>& labelsAt) {
  const Panel& p = d.Panels[static_cast<std::size_t>(panel)];
  const std::string index = std::to_string(panel + 1);
  c.rect({PanelRoom, PanelRoom}, p.Length, d.As, Stroke::Outline, false, "pannello-" + index);
  const std::string lines[] = {"pannello " + index, "lunghezza " + number(p.Length, 0) + " mm",
                               "spessore " + number(p.Thickness, 1) + " mm"};
  const double spacing = LabelSize * 1.35;
  // A box longer than the panel and its two margins has room beside the panel for the label; 1e-9
  // absorbs rounding.
  const bool inside = panelBoxLength(d, panel) <= p.Length + 2 * PanelRoom + 1e-9;
  if (inside) {
    std::vector<double> along = labelsAt;
    if (along.empty()) along.push_back(PanelRoom + p.Length / 2);
    // Each label whole inside the rectangle.
    const double lo = PanelRoom + LabelHalf, hi = PanelRoom + p.Length - LabelHalf;
    for (const double x : along) {
      // A 100 mm panel keeps label centres 20 to 80 mm from its left edge. Under 40 mm hi falls
      // below lo, and std::max keeps the bounds in the order std::clamp requires.
      const Point centre{std::clamp(x, lo, std::max(lo, hi)), PanelRoom + d.As / 2};
      // Baselines fall 4.05 mm apart; the half LabelSize lowers them so that the middle line looks
      // centred.
      for (int i = 0; i < 3; ++i)
        c.text({centre.X, centre.Y + (i - 1) * spacing + LabelSize / 2}, LabelSize, lines[i],
               Anchor::Middle);
    }
  } else {
    const double x = PanelRoom + p.Length + 3;
    for (int i = 0; i < 3; ++i)
      c.text({x, PanelRoom + LabelSize + i * spacing}, LabelSize, lines[i]);
  }
}

}  // namespace drawing
